#include "platform/render/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/log.h"
#include "platform/render/render_system.h"
#include "render_fixture.h"

namespace cc::test {
namespace {

// SDL picks its video driver from the environment when the video subsystem starts.
class VideoDriver {
 public:
  explicit VideoDriver(const char* name) {
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) old_ = old;
    setenv("SDL_VIDEODRIVER", name, 1);
  }
  ~VideoDriver() {
    if (old_.empty())
      unsetenv("SDL_VIDEODRIVER");
    else
      setenv("SDL_VIDEODRIVER", old_.c_str(), 1);
  }

 private:
  std::string old_;
};

TEST(WindowTest, WithoutADisplayItSaysSoOnceAndPointsToHeadless) {
  VideoDriver driver("no-such-display");
  LogCapture log;
  EXPECT_EQ(Window::Open({}), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("--headless"));
}

TEST(WindowTest, PumpsEventsToListenersTogglesFullscreenAndQuits) {
  VideoDriver driver("dummy");
  auto window = Window::Open({});
  ASSERT_NE(window, nullptr);
  EXPECT_GT(window->pixelWidth(), 0);
  EXPECT_GT(window->pixelHeight(), 0);
  int keys = 0;
  const int id = window->AddEventListener([&](const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) ++keys;
  });

  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&f11);
  EXPECT_TRUE(window->PumpEvents());
  EXPECT_EQ(keys, 1) << "listeners see the keys the window handles too";
  EXPECT_TRUE(window->fullscreen());
  window->ToggleFullscreen();
  EXPECT_FALSE(window->fullscreen());

  window->RemoveEventListener(id);
  SDL_PushEvent(&f11);
  window->PumpEvents();
  EXPECT_EQ(keys, 1);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->PumpEvents());
  EXPECT_TRUE(window->quitRequested());
}

TEST(WindowTest, ScreenPointsGrowUpwardFromTheBottomLeft) {
  VideoDriver driver("dummy");
  auto window = Window::Open({});
  ASSERT_NE(window, nullptr);
  const float h = static_cast<float>(window->pixelHeight());
  EXPECT_EQ(window->NormalizedToScreen(0, 1), Vec2(0, 0));
  EXPECT_EQ(window->NormalizedToScreen(0, 0), Vec2(0, h));
  EXPECT_EQ(window->WindowToScreen(0, 0).y, h);
}

TEST(WindowTest, WindowedRenderSystemDrawsAtTheWindowsPixelSize) {
  VideoDriver driver("dummy");
  auto window = Window::Open({});
  ASSERT_NE(window, nullptr);
  TestWorldOptions o;
  o.contentRoot = kRenderData;
  auto world = MakeWorld(o);
  RenderOptions ro;
  ro.headless = false;
  ro.window = window.get();
  RenderSystem& render = RenderSystem::Install(*world, ro);
  auto* cam = world->CreateObject("Cam")->AddComponent<Camera>();
  cam->backgroundColor = {0, 1, 0, 1};
  world->Frame(1.f / 60.f);
  const PixelBuffer px = render.pixels();
  EXPECT_EQ(px.width(), window->pixelWidth());
  EXPECT_EQ(px.height(), window->pixelHeight());
  EXPECT_TRUE(ColorNear(PixelBuffer::Unpack(px.at(3, 3)), {0, 1, 0, 1}));
}

}  // namespace
}  // namespace cc::test
