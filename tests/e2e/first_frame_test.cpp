// A GPU window's first frame is drawn on the CPU and shown before the graphics driver starts
// (starting it takes longer than the frame), then the same frame is drawn through the device
// unseen, so the next one is drawn there with its drawing states ready. Runs under a virtual X
// display with Mesa's GL driver; skipped, saying why, where the window system cannot show a
// frame before the renderer or no accelerated renderer can be made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string_view>

#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/world.h"
#include "support/test_world.h"
#include "support/virtual_display.h"

namespace cc {
namespace {

// The window's own pixels (what the window system was last given to show) at (x, y), row 0
// at the top.
Color WindowPixel(Window& window, int x, int y) {
  SDL_Surface* s = SDL_GetWindowSurface(window.sdlWindow());
  if (!s || x >= s->w || y >= s->h) return {-1, -1, -1, -1};
  uint32_t p = 0;
  SDL_LockSurface(s);
  SDL_memcpy(&p, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
  SDL_UnlockSurface(s);
  Uint8 r, g, b;
  SDL_GetRGB(p, s->format, &r, &g, &b);
  return {r / 255.f, g / 255.f, b / 255.f, 1};
}

bool Near(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

TEST(FirstFrame, AGpuWindowShowsItsFirstFrameBeforeTheDriverStarts) {
  if (!test::VirtualDisplay::Ready()) GTEST_SKIP() << "no display: " << test::VirtualDisplay::why();
  WindowOptions wo;
  wo.width = 320;
  wo.height = 180;
  wo.vsync = false;
  wo.pace = false;
  wo.rendererLater = true;
  auto window = Window::Open(wo);
  ASSERT_NE(window, nullptr);
  if (!window->showsFramesBeforeRenderer())
    GTEST_SKIP() << "the window system shows no frame before the renderer";
  auto world = test::MakeWorld();
  RenderOptions ro;
  ro.headless = false;
  ro.window = window.get();
  RenderSystem& render = RenderSystem::Install(*world, ro);
  Camera* cam = world->CreateObject("Cam")->AddComponent<Camera>();
  cam->backgroundColor = {0, 0, 1, 1};
  const int w = window->pixelWidth(), h = window->pixelHeight();
  render.AddHook(0, [&](RenderSystem& r) {
    r.FillRect({0, 0, static_cast<float>(w / 2), static_cast<float>(h)}, {1, 0, 0, 1});
  });

  world->Frame(1.f / 60.f);
  ASSERT_TRUE(render.lastFrameTimes().drawn);
  EXPECT_TRUE(Near(WindowPixel(*window, w / 4, h / 2), {1, 0, 0, 1})) << "the fill, shown";
  EXPECT_TRUE(Near(WindowPixel(*window, 3 * w / 4, h / 2), {0, 0, 1, 1})) << "the background";
  ASSERT_TRUE(window->hasRenderer()) << "the driver starts behind the first frame";
  EXPECT_GE(window->openTimes().rendererStartMs, render.lastFrameTimes().shownClockMs);
  if (std::string_view(render.backendName()) != "gpu")
    GTEST_SKIP() << "no accelerated renderer on the display";
  // The device holds the same picture: it is what the window shows again when uncovered.
  PixelBuffer px = render.pixels();
  EXPECT_TRUE(Near(PixelBuffer::Unpack(px.at(w / 4, h / 2)), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(PixelBuffer::Unpack(px.at(3 * w / 4, h / 2)), {0, 0, 1, 1}));

  // From the next frame on, the device draws.
  cam->backgroundColor = {0, 1, 0, 1};
  world->Frame(1.f / 60.f);
  ASSERT_TRUE(render.lastFrameTimes().drawn);
  px = render.pixels();
  EXPECT_TRUE(Near(PixelBuffer::Unpack(px.at(w / 4, h / 2)), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(PixelBuffer::Unpack(px.at(3 * w / 4, h / 2)), {0, 1, 0, 1}));
}

}  // namespace
}  // namespace cc
