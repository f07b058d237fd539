#pragma once
// A headless world over tests/data/render with the render system drawing small frames, and
// helpers to read its pixels in screen coordinates (origin bottom-left); and the same world
// drawing into a window instead.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/render/camera.h"
#include "platform/render/pixel_buffer.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/window.h"
#include "platform/world.h"
#include "support/test_world.h"
#include "support/virtual_display.h"

namespace cc::test {

inline const std::string kRenderData = std::string(CC_TEST_DATA_DIR) + "/render";

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400, kHeight = 300;

  // Orthographic size 1.5 on a 300-pixel-high frame: 100 pixels per world unit, and the world
  // origin at screen (200, 150).
  void SetUp() override {
    TestWorldOptions o;
    o.contentRoot = kRenderData;
    world = MakeWorld(o);
    RenderOptions ro;
    ro.headless = true;
    ro.drawPixels = true;
    ro.width = kWidth;
    ro.height = kHeight;
    render = &RenderSystem::Install(*world, ro);
  }

  Camera* AddCamera(Color background = {0.125f, 0.125f, 0.125f, 1}, float size = 1.5f) {
    GameObject* g = world->CreateObject("Main Camera");
    g->tag = "MainCamera";
    auto* cam = g->AddComponent<Camera>();
    cam->orthographicSize = size;
    cam->backgroundColor = background;
    return cam;
  }

  SpriteRenderer* AddSprite(const std::string& name, const std::string& sprite, Vec2 position,
                            int order = 0) {
    GameObject* g = world->CreateObject(name);
    g->transform().localPosition = position;
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite.path = sprite;
    sr->sortingOrder = order;
    return sr;
  }

  void Frame() { world->Frame(1.f / 60.f); }

  // Colour of the pixel at screen point (x, y), y up.
  Color PixelAt(int x, int y) {
    PixelBuffer px = render->pixels();
    return PixelBuffer::Unpack(px.at(x, px.height() - 1 - y));
  }

  std::unique_ptr<World> world;
  RenderSystem* render = nullptr;
};

// A world over tests/data/render whose render system draws into a window of its own.
struct WindowedWorld {
  std::unique_ptr<Window> window;  // declared first, so the world goes before its window
  std::unique_ptr<World> world;
  RenderSystem* render = nullptr;
};

// Opens a window with `wo` and such a world drawing into it with `renderer`; the window is
// null (and there is no world) when none opens.
inline WindowedWorld OpenWindowedWorld(const WindowOptions& wo = {},
                                       RendererKind renderer = RendererKind::Gpu) {
  WindowedWorld w;
  w.window = Window::Open(wo);
  if (!w.window) return w;
  TestWorldOptions o;
  o.contentRoot = kRenderData;
  w.world = MakeWorld(o);
  RenderOptions ro;
  ro.headless = false;
  ro.window = w.window.get();
  ro.renderer = renderer;
  w.render = &RenderSystem::Install(*w.world, ro);
  return w;
}

// A 400 x 300 window on the virtual display, unpaced, drawn through the graphics device. Returns
// why there is none to be had here (no display, no accelerated renderer), or "" with `out` set.
inline std::string OpenGpuWorld(WindowedWorld& out) {
  if (!VirtualDisplay::Ready()) return "no display: " + VirtualDisplay::why();
  WindowOptions wo;
  wo.width = 400;
  wo.height = 300;
  wo.vsync = false;
  wo.pace = false;
  out = OpenWindowedWorld(wo);
  if (!out.window || !out.window->accelerated()) return "no accelerated renderer";
  return "";
}

// Channels within `tol` (0..1) of each other.
inline ::testing::AssertionResult ColorNear(const Color& actual, const Color& expected,
                                            float tol = 0.02f) {
  auto off = [&](float a, float b) { return std::fabs(a - b) > tol; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
      off(actual.a, expected.a))
    return ::testing::AssertionFailure()
           << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
           << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
           << expected.a << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace cc::test
