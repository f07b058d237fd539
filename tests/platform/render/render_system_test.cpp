#include "platform/render/render_system.h"
#include "platform/asset_store.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/render/camera_effect.h"
#include "platform/render/sprite.h"
#include "platform/type_registry.h"
#include "render_fixture.h"
#include "support/scratch_path.h"

namespace cc {

// Turns every pixel into its complement: easy to recognise in a test.
class InvertEffect : public CameraEffect {
 public:
  void Apply(PixelBuffer& image, double time) override {
    lastTime = time;
    ForEachRowBand(image.height(), [&](int y0, int y1) {
      for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width(); ++x) image.at(x, y) ^= 0x00ffffffu;
    });
  }
  double lastTime = -1;
};

CC_TEST_COMPONENT(InvertEffect) {
  r.Base<CameraEffect>();
}

namespace test {
namespace {

const Color kBackground{0x20 / 255.f, 0x20 / 255.f, 0x20 / 255.f, 1};
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Pixel (x, y), y up, of a PNG file.
Color PngPixel(SDL_Surface* s, int x, int y) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  const auto* row = static_cast<const uint8_t*>(argb->pixels) + (argb->h - 1 - y) * argb->pitch;
  const Color c = PixelBuffer::Unpack(reinterpret_cast<const uint32_t*>(row)[x]);
  SDL_FreeSurface(argb);
  return c;
}

class ScreenshotTest : public RenderFixture {
 protected:
  void SetUp() override {
    // A plain headless run: nothing rasterised until the screenshot asks for it.
    TestWorldOptions o;
    o.contentRoot = kRenderData;
    world = MakeWorld(o);
    RenderOptions ro;
    ro.width = kWidth;
    ro.height = kHeight;
    render = &RenderSystem::Install(*world, ro);
  }
};

// The scene: red square at x -1..0 under a blue-tinted white square at -0.5..0.5 (higher
// order), a half-transparent white square around (1.2, 0.8), and a 4×2 PNG scaled up at the
// bottom-left.
TEST_F(ScreenshotTest, SceneScreenshotHasTheExpectedColoursAtKnownPixels) {
  ASSERT_TRUE(world->LoadSceneNow("Screenshot"));
  Frame();
  EXPECT_EQ(render->pixels().width(), 0) << "a headless run rasterises only on demand";

  const std::string file = ScratchPath("render_screenshot.png");
  std::remove(file.c_str());
  ASSERT_TRUE(render->SaveScreenshot(file));
  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  EXPECT_EQ(png->w, kWidth);
  EXPECT_EQ(png->h, kHeight);
  struct Probe {
    int x, y;
    Color expected;
    const char* what;
  };
  const Color glass{(0x20 + 0xff) / 510.f, (0x20 + 0xff) / 510.f, (0x20 + 0xff) / 510.f, 1};
  for (const Probe& p : {Probe{300, 50, kBackground, "background"},
                         Probe{125, 150, kRed, "red square, uncovered part"},
                         Probe{175, 150, kBlue, "overlap: the higher order is on top"},
                         Probe{225, 190, kBlue, "tinted square"},
                         Probe{320, 230, glass, "half-transparent square over the background"},
                         Probe{75, 62, kGreen, "PNG scaled up with its own pixels per unit"},
                         Probe{75, 80, kBackground, "above the PNG"}}) {
    EXPECT_TRUE(ColorNear(PngPixel(png, p.x, p.y), p.expected, 0.03f)) << p.what;
    EXPECT_TRUE(ColorNear(PixelAt(p.x, p.y), p.expected, 0.03f)) << p.what << " (frame)";
  }
  SDL_FreeSurface(png);
  std::remove(file.c_str());
}

// A frame of one flat colour (a scene's opening fade) is saved as asked, with a warning that
// names the file; a frame with anything on it saves without one.
TEST_F(ScreenshotTest, AFlatFrameIsSavedWithAWarning) {
  const std::string file = ScratchPath("render_flat_screenshot.png");
  {
    AddCamera();
    LogCapture log;
    ASSERT_TRUE(render->SaveScreenshot(file));
    EXPECT_EQ(log.Count("one colour", LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(file));
  }
  ASSERT_TRUE(world->LoadSceneNow("Screenshot"));
  Frame();
  LogCapture log;
  ASSERT_TRUE(render->SaveScreenshot(file));
  EXPECT_FALSE(log.Contains("one colour"));
  std::remove(file.c_str());
}

TEST_F(ScreenshotTest, FailsCleanlyWhenTheFileCannotBeWritten) {
  AddCamera();
  LogCapture log;
  EXPECT_FALSE(render->SaveScreenshot("/nonexistent-folder/shot.png"));
  EXPECT_TRUE(log.Contains("/nonexistent-folder/shot.png"));
}

TEST_F(RenderFixture, DrawsByOrderThenCreationWithTheCameraBackgroundFirst) {
  AddCamera(kGreen);
  AddSprite("A", "red.svg", {0, 0}, 5);
  AddSprite("B", "red.svg", {0, 0}, -1);
  AddSprite("C", "red.svg", {0, 0}, 5);
  AddSprite("D", "red.svg", {0, 0}, 0);
  SpriteRenderer* hidden = AddSprite("Hidden", "red.svg", {0, 0}, 0);
  hidden->gameObject().SetActive(false);
  SpriteRenderer* off = AddSprite("Off", "red.svg", {0, 0}, 0);
  off->enabled = false;
  Frame();
  const auto& drawn = render->drawn();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0].kind, DrawRecord::Kind::Background);
  EXPECT_EQ(drawn[0].color, kGreen);
  std::vector<int> orders;
  for (const DrawRecord& r : drawn)
    if (r.kind == DrawRecord::Kind::Sprite) orders.push_back(r.sortingOrder);
  EXPECT_EQ(orders, (std::vector<int>{-1, 0, 5, 5}));
  // Creation order among equal orders: A before C.
  std::vector<uint32_t> fives;
  for (const DrawRecord& r : drawn)
    if (r.kind == DrawRecord::Kind::Sprite && r.sortingOrder == 5) fives.push_back(r.objectIndex);
  ASSERT_EQ(fives.size(), 2u);
  EXPECT_EQ(fives[0], world->Find("A")->id().index);
  EXPECT_EQ(fives[1], world->Find("C")->id().index);
}

// The renderers found once are kept from frame to frame: whatever changes between frames, each
// frame draws what a fresh look at the world's parts would, in sortingOrder then creation order.
TEST_F(RenderFixture, DrawOrderFollowsChangesBetweenFrames) {
  AddCamera();
  std::map<std::string, SpriteRenderer*> s;
  for (const char* name : {"A", "B", "C", "D", "Off"}) s[name] = AddSprite(name, "red.svg", {0, 0});
  s["A"]->sortingOrder = 5;
  s["B"]->sortingOrder = -1;
  s["C"]->sortingOrder = 5;
  s["Off"]->enabled = false;
  // Inactive from the start, so its renderer is only made when first shown.
  GameObject* lateRoot = world->CreateObject("LateRoot");
  lateRoot->SetActive(false);
  GameObject* late = world->CreateObject("Late", lateRoot);
  s["Late"] = late->AddComponent<SpriteRenderer>();
  s["Late"]->sprite.path = "red.svg";
  auto expected = [&] {
    std::vector<const SpriteRenderer*> live;
    for (const Component* c : world->liveComponents())
      if (auto* r = ComponentAs<SpriteRenderer>(c); r && r->isActiveAndEnabled()) live.push_back(r);
    std::stable_sort(live.begin(), live.end(),
                     [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<uint32_t> ids;
    for (const SpriteRenderer* r : live) ids.push_back(r->gameObject().id().index);
    return ids;
  };
  auto drawnIds = [&] {
    std::vector<uint32_t> ids;
    for (const DrawRecord& r : render->drawn())
      if (r.kind == DrawRecord::Kind::Sprite) ids.push_back(r.objectIndex);
    return ids;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"as made", [] {}},
      {"an order raised to a tie", [&] { s["B"]->sortingOrder = 5; }},
      {"a part shown for the first time", [&] { lateRoot->SetActive(true); }},
      {"a renderer switched on", [&] { s["Off"]->enabled = true; }},
      {"a part destroyed", [&] { world->Destroy(&s["A"]->gameObject()); }},
      {"a part made and an order raised",
       [&] {
         AddSprite("E", "red.svg", {0, 0}, -3);
         s["D"]->sortingOrder = 10;
       }},
      {"an order lowered past all, a part hidden",
       [&] {
         s["C"]->sortingOrder = -10;
         lateRoot->SetActive(false);
       }},
      {"shown again, all orders equal",
       [&] {
         lateRoot->SetActive(true);
         for (const char* name : {"B", "C", "D", "Late", "Off"}) s[name]->sortingOrder = 1;
       }},
  };
  for (const Step& step : steps) {
    step.change();
    Frame();
    EXPECT_EQ(drawnIds(), expected()) << step.what;
  }
  EXPECT_EQ(drawnIds().size(), 6u) << "B, C, D, Late, Off and E are drawn at the end";
}

TEST_F(RenderFixture, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
  GameObject* a = world->CreateObject("A");
  auto* first = a->AddComponent<Camera>();
  GameObject* b = world->CreateObject("B");
  auto* second = b->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(*world), first);
  b->tag = "MainCamera";
  EXPECT_EQ(Camera::main(*world), second);
  second->enabled = false;
  EXPECT_EQ(Camera::main(*world), first);
  first->enabled = false;
  EXPECT_EQ(Camera::main(*world), nullptr);
  Frame();  // no camera: the screen is cleared, nothing else
  EXPECT_TRUE(ColorNear(PixelAt(10, 10), Color::Black()));
}

TEST_F(RenderFixture, CameraEffectsRunAfterTheWorldAndBeforeTheInterface) {
  Camera* cam = AddCamera(kRed);
  auto* effect = cam->gameObject().AddComponent<InvertEffect>();
  // An effect on another object is not the camera's and does nothing.
  auto* stray = world->CreateObject("Stray")->AddComponent<InvertEffect>();
  render->AddHook(0, [](RenderSystem& r) { r.FillRect({0, 0, 20, 20}, Color{0, 0, 1, 1}); });
  world->RunFor(0.5);
  for (int y : {0, 150, 299}) EXPECT_TRUE(ColorNear(PixelAt(200, y), Color{0, 1, 1, 1})) << y;
  EXPECT_TRUE(ColorNear(PixelAt(10, 10), kBlue)) << "interface drawn after the effect";
  EXPECT_NEAR(effect->lastTime, world->time(), 1e-9);
  EXPECT_EQ(stray->lastTime, -1);
  effect->enabled = false;
  Frame();
  EXPECT_TRUE(ColorNear(PixelAt(200, 150), kRed));
}

TEST_F(RenderFixture, HooksDrawByOrderThenAdditionAndCanBeRemoved) {
  AddCamera();
  std::vector<int> calls;
  const Rect box{100, 100, 50, 50};
  render->AddHook(2, [&](RenderSystem& r) {
    calls.push_back(2);
    r.FillRect(box, kGreen);
  });
  const int red = render->AddHook(1, [&](RenderSystem& r) {
    calls.push_back(1);
    r.FillRect(box, kRed);
  });
  render->AddHook(2, [&](RenderSystem& r) {
    calls.push_back(3);
    r.FillRect({0, 0, 10, 10}, kBlue);
  });
  Frame();
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(ColorNear(PixelAt(120, 120), kGreen));
  EXPECT_TRUE(ColorNear(PixelAt(5, 5), kBlue));
  calls.clear();
  render->RemoveHook(red);
  Frame();
  EXPECT_EQ(calls, (std::vector<int>{2, 3}));
  // Outside a frame the draw API draws nothing and does not crash.
  render->FillRect(box, kRed);
}

TEST_F(RenderFixture, ClipKeepsDrawingInsideTheRectAndUnwindsAtTheEndOfTheFrame) {
  AddCamera(Color::Black());
  render->AddHook(0, [](RenderSystem& r) {
    r.PushClip({50, 50, 100, 100});
    r.FillRect({0, 0, 400, 300}, kRed);  // no PopClip: the system unwinds it
  });
  Frame();
  EXPECT_TRUE(ColorNear(PixelAt(100, 100), kRed));
  EXPECT_TRUE(ColorNear(PixelAt(160, 100), Color::Black()));
  EXPECT_TRUE(ColorNear(PixelAt(100, 40), Color::Black()));
}

TEST_F(RenderFixture, InterfaceSpritesRotateTintAndNineSlice) {
  AddCamera(Color::Black());
  const Sprite* arrow = world->assets().Get<Sprite>("arrow.svg");
  const Sprite* white = world->assets().Get<Sprite>("white.svg");
  ASSERT_TRUE(arrow && white);
  render->AddHook(0, [&](RenderSystem& r) {
    SpriteDrawOptions turned;
    turned.rotation = 90;  // counter-clockwise: the red (left) half ends at the bottom
    r.DrawSprite(arrow, {20, 20, 100, 50}, turned);
    SpriteDrawOptions tinted;
    tinted.tint = kBlue;
    r.DrawSprite(white, {200, 200, 50, 50}, tinted);
    SpriteDrawOptions sliced;
    sliced.borderLeft = sliced.borderRight = sliced.borderTop = sliced.borderBottom = 10;
    sliced.tint = kGreen;
    r.DrawSprite(white, {250, 20, 140, 60}, sliced);
  });
  Frame();
  EXPECT_TRUE(ColorNear(PixelAt(70, 20), kRed));
  EXPECT_TRUE(ColorNear(PixelAt(70, 70), kGreen));
  EXPECT_TRUE(ColorNear(PixelAt(225, 225), kBlue));
  EXPECT_TRUE(ColorNear(PixelAt(252, 22), kGreen));
  EXPECT_TRUE(ColorNear(PixelAt(320, 50), kGreen));
  EXPECT_TRUE(ColorNear(PixelAt(388, 78), kGreen));
  EXPECT_TRUE(ColorNear(PixelAt(392, 50), Color::Black()));
  const auto& drawn = render->drawn();
  ASSERT_EQ(std::count_if(drawn.begin(), drawn.end(),
                          [](const DrawRecord& d) { return d.kind == DrawRecord::Kind::Image; }),
            3);
}

std::unique_ptr<Sprite> SvgRect(const std::string& name, const std::string& paint) {
  const std::string text =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"60\">"
      "<rect width=\"100\" height=\"60\" " +
      paint + "/></svg>";
  return Sprite::FromBytes(name, std::vector<unsigned char>(text.begin(), text.end()));
}

// The renderer leaves out pixels that a later opaque layer paints over. What shows must still be
// the whole picture: a pixel left out but not painted would keep the previous frame's colour.
TEST_F(RenderFixture, OpaqueLayersHideWhatIsUnderThemWithoutLeavingOldPixels) {
  AddCamera(Color::Black());
  std::unique_ptr<Sprite> solid = SvgRect("solid.svg", "fill=\"#00ff00\"");
  std::unique_ptr<Sprite> glass = SvgRect("glass.svg", "fill=\"#0000ff\" fill-opacity=\"0.5\"");
  ASSERT_TRUE(solid && glass);
  Color under = kRed;
  float width = 130, rotation = 0;
  bool flip = false;
  render->AddHook(0, [&](RenderSystem& r) {
    r.FillRect({0, 0, 400, 300}, under);
    r.DrawSprite(glass.get(), {40, 40, 320, 220});
    SpriteDrawOptions o;
    o.flipX = flip;
    o.rotation = rotation;
    r.DrawSprite(solid.get(), {200 - width / 2, 150 - width * 0.3f, width, width * 0.6f}, o);
  });
  Frame();  // the solid rectangle is rasterised 130 pixels wide
  struct Case {
    const char* name;
    float width, rotation;
    bool flip;
  };
  // Shown 134 wide, the rectangle is filtered from its 130-pixel image.
  const Case cases[] = {{"copied 1:1", 130, 0, false},
                        {"filtered", 134, 0, false},
                        {"filtered, mirrored", 134, 0, true},
                        {"turned", 134, 20, false}};
  for (const Case& c : cases) {
    width = c.width;
    rotation = c.rotation;
    flip = c.flip;
    under = kRed;
    Frame();
    std::vector<uint32_t> first;
    render->pixels().CopyInto(first);
    under = Color::White();  // a different picture in between
    Frame();
    under = kRed;
    Frame();
    std::vector<uint32_t> again;
    render->pixels().CopyInto(again);
    ASSERT_EQ(first.size(), again.size());
    int differing = 0;
    for (size_t i = 0; i < first.size(); ++i) differing += first[i] != again[i];
    EXPECT_EQ(differing, 0) << c.name;
    EXPECT_TRUE(ColorNear(PixelAt(200, 150), kGreen)) << c.name;
    EXPECT_TRUE(ColorNear(PixelAt(60, 60), {0.5f, 0, 0.5f, 1})) << c.name;  // glass over red
    EXPECT_TRUE(ColorNear(PixelAt(20, 20), kRed)) << c.name;
  }
}

TEST_F(RenderFixture, ScaleFactorFitsTheReferenceLayout) {
  EXPECT_FLOAT_EQ(render->scaleFactor(), 400.f / 1920.f);  // 4:3 is narrower than 16:9
}

}  // namespace
}  // namespace test
}  // namespace cc

namespace cc::test {
namespace {

// A scene opens under a fade at full strength: nothing under it is rasterised or drawn while
// it hides everything, and the art is drawn as soon as the fade lets it through.
TEST_F(RenderFixture, ArtUnderAnOpaqueFullFrameFadeIsNotDrawnUntilItShows) {
  AddCamera(Color::Black());
  AddSprite("Art", "red.svg", {0, 0}, 0);
  float fade = 1;
  render->AddHook(100, [&](RenderSystem& rs) {
    rs.FillRect({0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)}, {0, 0, 1, fade});
  });
  Frame();
  EXPECT_TRUE(render->lastFrameTimes().veiled);
  EXPECT_EQ(render->stats().spriteImagesMade, 0);
  EXPECT_NEAR(PixelAt(200, 150).b, 1.f, 0.01f) << "the fade's colour";
  EXPECT_NEAR(PixelAt(200, 150).r, 0.f, 0.01f);

  fade = 0.5f;  // the fade lifts
  Frame();
  EXPECT_FALSE(render->lastFrameTimes().veiled);
  EXPECT_EQ(render->stats().spriteImagesMade, 1);
  EXPECT_GT(PixelAt(200, 150).r, 0.3f) << "the art shows through";
}

// Every picture of a scene is read as it opens, a hidden panel's too: showing the panel later
// (at a knock-out, in the middle of a fight) reads nothing from the disk.
TEST_F(RenderFixture, AHiddenPanelsPicturesAreReadAsTheSceneOpens) {
  ASSERT_TRUE(world->LoadSceneNow("HiddenPanel"));
  const size_t read = world->assets().loadedCount();
  ASSERT_NE(world->assets().Get<Sprite>("blue_wide.svg"), nullptr);
  EXPECT_EQ(world->assets().loadedCount(), read) << "the hidden badge's picture was not read";

  GameObject* panel = nullptr;
  for (GameObject* root : world->roots())
    if (root->name == "Panel") panel = root;
  ASSERT_NE(panel, nullptr);
  panel->SetActive(true);
  Frame();
  EXPECT_EQ(world->assets().loadedCount(), read);
  EXPECT_TRUE(ColorNear(PixelAt(300, 150), kBlue)) << "the badge shows once its panel does";
}

}  // namespace
}  // namespace cc::test
