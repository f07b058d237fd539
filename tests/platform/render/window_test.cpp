#include "platform/render/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#if CC_HAVE_X11
#include <SDL_syswm.h>
#endif

#include "platform/asset_store.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/internal/art_rasteriser.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "render_fixture.h"
#include "support/virtual_display.h"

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
  WindowedWorld w = OpenWindowedWorld();
  ASSERT_NE(w.window, nullptr);
  auto* cam = w.world->CreateObject("Cam")->AddComponent<Camera>();
  cam->backgroundColor = {0, 1, 0, 1};
  w.world->Frame(1.f / 60.f);
  const PixelBuffer px = w.render->pixels();
  EXPECT_EQ(px.width(), w.window->pixelWidth());
  EXPECT_EQ(px.height(), w.window->pixelHeight());
  EXPECT_TRUE(ColorNear(PixelBuffer::Unpack(px.at(3, 3)), {0, 1, 0, 1}));
}

// A window may leave its renderer until the first frame needs it (the game loads its scene
// meanwhile), and a window whose frames are drawn on the CPU is shown by SDL's software
// renderer, paced by the game, as no device waits for vsync.
TEST(WindowTest, TheRendererIsMadeWhenTheFirstFrameNeedsIt) {
  VideoDriver driver("dummy");
  struct Case {
    const char* name;
    bool later, software;
  } cases[] = {
      {"with the window", false, false},
      {"later", true, false},
      {"later, software", true, true},
      {"with the window, software", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowOptions wo;
    wo.width = 640;
    wo.height = 360;
    wo.rendererLater = c.later;
    wo.softwareRenderer = c.software;
    WindowedWorld ww =
        OpenWindowedWorld(wo, c.software ? RendererKind::Software : RendererKind::Gpu);
    Window* window = ww.window.get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->hasRenderer(), !c.later) << "installing the render system makes none";
    const int w = window->pixelWidth(), h = window->pixelHeight();
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    ww.world->CreateObject("Cam")->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
    ww.world->Frame(1.f / 60.f);
    EXPECT_TRUE(window->hasRenderer());
    EXPECT_EQ(window->pixelWidth(), w) << "the size the scene was laid out at";
    EXPECT_EQ(window->pixelHeight(), h);
    EXPECT_GT(ww.render->framesRendered(), 0);
    EXPECT_TRUE(ColorNear(PixelBuffer::Unpack(ww.render->pixels().at(3, 3)), {0, 0, 1, 1}));
    if (c.software) {
      EXPECT_FALSE(window->accelerated());
      EXPECT_FALSE(window->vsync()) << "the game paces a software window itself";
    }
  }
}

// The first frames of an opening fade let almost nothing through: art still being made is left
// out of them rather than waited for, a frame missing art is drawn again even when nothing in
// it changed, and once the fade lets more through the art is drawn, made there and then if
// need be.
TEST(WindowTest, ArtStillBeingMadeIsLeftOutOnlyUnderANearlyOpaqueFade) {
  VideoDriver driver("dummy");
  WindowOptions wo;
  wo.pace = false;
  auto window = Window::Open(wo);
  ASSERT_NE(window, nullptr);
  TestWorldOptions o;
  o.contentRoot = kRenderData;
  auto world = MakeWorld(o);
  RenderOptions ro;
  ro.headless = false;
  ro.window = window.get();
  RenderSystem& render = RenderSystem::Install(*world, ro);
  world->CreateObject("Cam")->AddComponent<Camera>()->backgroundColor = Color::Black();
  const Sprite* red = world->assets().Get<Sprite>("red.svg");
  ASSERT_NE(red, nullptr);
  // A worker that starts nothing: the art stays "being made" until a frame needs it drawn.
  struct HeldWorker {
    HeldWorker() {
      ArtRasteriser::SetWorkers(1);
      ArtRasteriser::HoldWorkers(true);
    }
    ~HeldWorker() {
      ArtRasteriser::HoldWorkers(false);
      ArtRasteriser::SetWorkers(0);
    }
  } held;
  float fade = 0;
  render.AddHook(0, [&](RenderSystem& r) {
    r.DrawSprite(red, {40, 40, 100, 100});
    r.FillRect({0, 0, static_cast<float>(r.width()), static_cast<float>(r.height())},
               {0, 0, 0, fade});
  });
  struct Step {
    const char* what;
    float fade;
    bool leftOut;
  } steps[] = {
      {"the fade's first frame", 0.95f, true},
      {"the same frame, the art still not there", 0.95f, true},
      {"the fade lets half through", 0.5f, false},
      {"back under a dark fade, the art made", 0.95f, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    fade = step.fade;
    world->Frame(1.f / 60.f);
    EXPECT_TRUE(render.lastFrameTimes().drawn);
    EXPECT_EQ(render.lastFrameTimes().artLeftOut, step.leftOut ? 1 : 0);
    // The middle of the art (pixel rows run down from the top).
    const Color c = PixelBuffer::Unpack(render.pixels().at(90, render.height() - 90));
    if (step.leftOut)
      EXPECT_LT(c.r, 0.01f);
    else
      EXPECT_GT(c.r, 0.04f);
  }
}

// A window that keeps showing its last frame (nothing changed) shows it again when the window
// system uncovers it, as the picture on screen may be gone, without drawing it again.
TEST(WindowTest, AnUnchangedFrameIsShownAgainWhenTheWindowIsUncovered) {
  VideoDriver driver("dummy");
  WindowedWorld w = OpenWindowedWorld();
  ASSERT_NE(w.window, nullptr);
  Window* window = w.window.get();
  World* world = w.world.get();
  RenderSystem& render = *w.render;
  world->CreateObject("Cam")->AddComponent<Camera>();
  world->Frame(1.f / 60.f);
  window->PumpEvents();  // the window's own first events
  world->Frame(1.f / 60.f);
  const int64_t shown = render.stats().uploads;  // the canvas sends each shown frame up
  world->Frame(1.f / 60.f);
  EXPECT_FALSE(render.lastFrameTimes().drawn);
  EXPECT_EQ(render.stats().uploads, shown) << "an unchanged frame is not shown again";

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  e.window.windowID = SDL_GetWindowID(window->sdlWindow());
  SDL_PushEvent(&e);
  window->PumpEvents();
  world->Frame(1.f / 60.f);
  EXPECT_FALSE(render.lastFrameTimes().drawn);
  EXPECT_EQ(render.stats().uploads, shown + 1) << "shown again once uncovered";
  world->Frame(1.f / 60.f);
  EXPECT_EQ(render.stats().uploads, shown + 1);
}

// A high-DPI window has more pixels than points: a pointer at a point lands on the pixel drawn
// there (y up from the bottom).
TEST(WindowTest, PointerPointsMapToPixelsAtTwiceTheScale) {
  struct Case {
    float x, y;
    Vec2 screen;
  };
  for (const Case& c : {Case{0, 0, {0, 1080}}, Case{480, 270, {960, 540}},
                        Case{960, 540, {1920, 0}}, Case{100.5f, 10, {201, 1060}}})
    EXPECT_EQ(Window::PointsToScreen(c.x, c.y, 960, 540, 1920, 1080), c.screen)
        << c.x << "," << c.y;
  // At 1:1 the point is the pixel.
  EXPECT_EQ(Window::PointsToScreen(480, 270, 960, 540, 960, 540), Vec2(480, 270));
}

// Whatever size the window is given, the next frame is drawn at it and pointers map onto it.
TEST(WindowTest, AResizedWindowIsDrawnAtItsNewSize) {
  VideoDriver driver("dummy");
  WindowedWorld ww = OpenWindowedWorld();
  ASSERT_NE(ww.window, nullptr);
  Window* window = ww.window.get();
  World* world = ww.world.get();
  RenderSystem& render = *ww.render;
  world->CreateObject("Cam")->AddComponent<Camera>();
  world->Frame(1.f / 60.f);
  for (const auto& [w, h] : {std::pair{800, 450}, std::pair{1000, 800}, std::pair{640, 360}}) {
    SDL_SetWindowSize(window->sdlWindow(), w, h);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.windowID = SDL_GetWindowID(window->sdlWindow());
    e.window.data1 = w;
    e.window.data2 = h;
    SDL_PushEvent(&e);
    window->PumpEvents();
    world->Frame(1.f / 60.f);
    EXPECT_EQ(render.width(), w);
    EXPECT_EQ(render.height(), h);
    EXPECT_EQ(render.pixels().width(), w);
    EXPECT_EQ(render.pixels().height(), h);
    EXPECT_EQ(window->WindowToScreen(w / 2.f, 0), Vec2(w / 2.f, static_cast<float>(h)));
  }
}

// A window showing a picture that does not change is not drawn again every frame (a still
// title screen would otherwise keep the rasteriser busy); the first change is drawn at once.
TEST(WindowTest, AnUnchangedFrameIsNotDrawnAgain) {
  VideoDriver driver("dummy");
  WindowOptions wo;
  wo.pace = false;
  WindowedWorld w = OpenWindowedWorld(wo);
  ASSERT_NE(w.window, nullptr);
  Window* window = w.window.get();
  World* world = w.world.get();
  RenderSystem& render = *w.render;
  auto* cam = world->CreateObject("Cam")->AddComponent<Camera>();
  cam->gameObject().tag = "MainCamera";
  GameObject* art = world->CreateObject("Art");
  art->AddComponent<SpriteRenderer>()->sprite.path = "red.svg";
  Rect box{10, 10, 40, 40};
  render.AddHook(0, [&](RenderSystem& r) { r.FillRect(box, {0, 0, 1, 1}); });
  struct Step {
    const char* what;
    std::function<void()> change;
    bool drawn;
  };
  const Step steps[] = {
      {"first frame", [] {}, true},
      {"nothing changed", [] {}, false},
      {"still nothing", [] {}, false},
      {"the sprite moved",
       [&] {
         art->transform().localPosition = {0.25f, 0};
       },
       true},
      {"it stays", [] {}, false},
      {"the interface changed", [&] { box.width = 60; }, true},
      {"its colour changed",
       [&] {
         art->GetComponent<SpriteRenderer>()->color = {1, 1, 1, 0.5f};
       },
       true},
      {"the window changed size",
       [&] {
         SDL_SetWindowSize(window->sdlWindow(), 640, 360);
         window->PumpEvents();
       },
       true},
      {"then nothing", [] {}, false},
  };
  for (const Step& s : steps) {
    s.change();
    world->Frame(1.f / 60.f);
    EXPECT_EQ(render.lastFrameTimes().drawn, s.drawn) << s.what;
  }
  EXPECT_TRUE(
      ColorNear(PixelBuffer::Unpack(render.pixels().at(20, render.height() - 20)), {0, 0, 1, 1}))
      << "the last frame drawn is still the one shown";
}

#if CC_HAVE_X11
// The size the X server gives the window, asked directly.
bool XSize(SDL_Window* w, int& width, int& height) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XSync(info.info.x11.display, False);
  XWindowAttributes a;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return false;
  width = a.width;
  height = a.height;
  return true;
}

// A bare X server has no window manager to carry out a fullscreen request; the window must
// still end up the size that is drawn, both ways.
TEST(WindowTest, FullscreenWithoutAWindowManagerDrawsAtTheRealSize) {
  if (!VirtualDisplay::Ready()) GTEST_SKIP() << "no display: " << VirtualDisplay::why();
  WindowOptions wo;
  wo.width = 960;
  wo.height = 540;
  wo.vsync = false;
  wo.pace = false;
  auto window = Window::Open(wo);
  ASSERT_NE(window, nullptr);
  int rw = 0, rh = 0;
  ASSERT_TRUE(XSize(window->sdlWindow(), rw, rh));
  const int windowedW = rw, windowedH = rh;
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  for (bool full : {true, false}) {
    SDL_PushEvent(&f11);
    window->PumpEvents();
    ASSERT_EQ(window->fullscreen(), full);
    ASSERT_TRUE(XSize(window->sdlWindow(), rw, rh));
    if (full) {
      EXPECT_GT(rw, windowedW) << "the window grew to the screen";
    } else {
      EXPECT_EQ(rw, windowedW);
      EXPECT_EQ(rh, windowedH);
    }
    EXPECT_EQ(window->pixelWidth(), rw);
    EXPECT_EQ(window->pixelHeight(), rh);
    // A click at the window's top-right corner is the drawn frame's top-right corner.
    EXPECT_EQ(window->WindowToScreen(static_cast<float>(rw), 0),
              Vec2(static_cast<float>(rw), static_cast<float>(rh)));
  }
}
#endif

}  // namespace
}  // namespace cc::test
