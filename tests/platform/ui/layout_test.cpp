// Layout: anchors, pivots and sizes in reference pixels, scaled to the screen, kept in the
// widgets' Transforms so their positions compare with touches.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/transform.h"
#include "ui_fixture.h"

namespace cc::test {
namespace {

// Sets anchors, pivots, sizes and canvas settings on RectTransforms, then compares the resulting
// screen rectangles and Transform positions with values worked out by hand. screenRect() is read
// straight after a field changes, while Transform positions and the canvas scale are mostly read
// after Frame() has run a layout pass. Both directions of the link are covered: fields drive the
// Transform, and a Transform moved by code is written back to the fields. The last test compares
// what a frame left with the result of one more ApplyLayout(). ExpectRect allows 0.01 pixel per
// component and labels each failure with the case name.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.width, w, 0.01f) << what;
  EXPECT_NEAR(r.height, h, 0.01f) << what;
}

using LayoutTest = UiFixture;

// The anchors pick a point or span of the 1920×1080 parent, sizeDelta is added to the span, and
// the pivot is the point of the widget placed at the anchored position. For the top-right corner
// the pivot lands at (1920 - 20, 1080 - 20) = (1900, 1060), and taking off the full 300×100 gives
// (1600, 960). For the stretched case the width is 1920 - 40 = 1880, which leaves 20 on each side.
TEST_F(LayoutTest, AnchorsPivotAndSizeAtTheReferenceResolution) {
  const struct {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;
  } cases[] = {
      {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {200, 80}, {100, 50, 200, 80}},
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {910, 490, 100, 100}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 100}, {1600, 960, 300, 100}},
      {"stretched with a margin",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-40, -40},
       {20, 20, 1880, 1040}},
      {"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 100}, {0, 970, 1920, 100}},
  };
  // Objects from earlier cases stay on the canvas, which does no harm because each rectangle
  // depends on the parent and the widget's own fields, not on siblings.
  for (const auto& c : cases) {
    GameObject* g = world->CreateObject(c.name, canvas);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.sizeDelta;
    const Rect& e = c.expected;
    ExpectRect(rt->screenRect(), e.x, e.y, e.width, e.height, c.name);
    // The Transform holds the pivot's position and not the rectangle's corner, so the expected
    // point is the corner plus pivot times size: (910 + 50, 490 + 50) = (960, 540) for the centred
    // case.
    const Vec3 p = g->transform().position();
    EXPECT_NEAR(p.x, e.x + c.pivot.x * e.width, 0.01f) << c.name << ": Transform at the pivot";
    EXPECT_NEAR(p.y, e.y + c.pivot.y * e.height, 0.01f) << c.name;
  }
}

// The default match mode takes the square root of the width ratio times the height ratio. At
// 2340×1080 that is sqrt(1.21875 × 1), about 1.104, and at 1024×768 it is sqrt(0.5333 × 0.7111),
// about 0.616. When both ratios agree, as at 1280×720, the scale is simply that ratio.
TEST_F(LayoutTest, TheCanvasScalesWithTheScreen) {
  GameObject* box = world->CreateObject("Box", canvas);
  auto* rt = box->AddComponent<RectTransform>();  // centred, 100×100
  GameObject* corner = world->CreateObject("Corner", canvas);
  auto* ct = corner->AddComponent<RectTransform>();
  ct->anchorMin = ct->anchorMax = ct->pivot = {1, 1};
  ct->sizeDelta = {50, 50};
  const struct {
    Vec2 screen;
    float scale;
  } cases[] = {
      {{1920, 1080}, 1},
      {{1280, 720}, 2.f / 3},
      {{3840, 2160}, 2},
      // A wide phone: width and height count evenly, on a log scale.
      {{2340, 1080}, std::sqrt(2340.f / 1920.f)},
      {{1024, 768}, std::sqrt((1024.f / 1920.f) * (768.f / 1080.f))},
  };
  // One canvas goes through every size in turn, so each case also checks that nothing of the
  // previous scale lingers. The frame after SetScreenSize comes before the scale is read.
  for (const auto& c : cases) {
    ui.SetScreenSize(c.screen);
    Frame();
    const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-4f) << what;
    // The box is 100 reference pixels wide, so its screen size is 100 times the scale, and half of
    // that is taken from the screen's middle to reach its lower left corner.
    const float s = 100 * c.scale;
    ExpectRect(rt->screenRect(), c.screen.x / 2 - s / 2, c.screen.y / 2 - s / 2, s, s, what);
    const Rect cr = ct->screenRect();
    EXPECT_NEAR(cr.x + cr.width, c.screen.x, 0.01f) << what << ": stays in the corner";
    EXPECT_NEAR(cr.y + cr.height, c.screen.y, 0.01f) << what;
  }
}

// Expand fits the whole reference area inside any screen: a layout authored at 16:9 keeps every
// widget on screen and apart, the canvas growing on the longer side.
TEST_F(LayoutTest, AnExpandingCanvasKeepsTheReferenceAreaInside) {
  // Expand takes the smaller of the two ratios, so neither reference side is cut. At 540×960 the
  // ratios are 0.28125 and about 0.889; the first wins, and the canvas becomes 1920 wide and about
  // 3413 high in reference pixels.
  canvas->GetComponent<Canvas>()->screenMatchMode = ScreenMatchMode::Expand;
  GameObject* corner = world->CreateObject("Corner", canvas);
  auto* ct = corner->AddComponent<RectTransform>();
  ct->anchorMin = ct->anchorMax = ct->pivot = {1, 1};
  ct->sizeDelta = {50, 50};
  const struct {
    Vec2 screen;
    float scale;
  } cases[] = {
      {{1920, 1080}, 1},
      {{540, 960}, 540.f / 1920},    // a phone held upright: the width decides
      {{2560, 1080}, 1},             // ultra-wide: the height decides
      {{1024, 768}, 1024.f / 1920},  // 4:3
  };
  for (const auto& c : cases) {
    ui.SetScreenSize(c.screen);
    Frame();
    const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
    auto* cv = canvas->GetComponent<Canvas>();
    EXPECT_NEAR(cv->scaleFactor(), c.scale, 1e-4f) << what;
    // size() is in reference pixels, that is, the screen divided by the scale. At 2560×1080 it is
    // 2560×1080, and at 1024×768 it is 1920×1440, so neither side drops below the reference.
    EXPECT_GE(cv->size().x, 1920 - 0.01f) << what;
    EXPECT_GE(cv->size().y, 1080 - 0.01f) << what;
    const Rect cr = ct->screenRect();
    EXPECT_NEAR(cr.x + cr.width, c.screen.x, 0.01f) << what << ": stays in the corner";
    EXPECT_NEAR(cr.y + cr.height, c.screen.y, 0.01f) << what;
    EXPECT_NEAR(cr.width, 50 * c.scale, 0.01f) << what;
  }
}

// The anchor point is the middle of the panel's top edge: (200 + 300, 100 + 400) = (500, 500).
// With the pivot at the widget's own top centre, half the width and the full height come off,
// giving (450, 450).
TEST_F(LayoutTest, NestedWidgetsFollowTheirParent) {
  GameObject* panel = Widget("Panel", canvas, {200, 100}, {600, 400});
  GameObject* inner = world->CreateObject("Inner", panel);
  auto* rt = inner->AddComponent<RectTransform>();
  rt->anchorMin = {0.5f, 1};
  rt->anchorMax = {0.5f, 1};
  rt->pivot = {0.5f, 1};
  rt->sizeDelta = {100, 50};
  ExpectRect(rt->screenRect(), 450, 450, 100, 50, "top centre of the panel");
  // No frame runs between this write and the next check, so screenRect() has to work from the
  // parent's current fields. Moving the panel by (-200, -100) moves the inner widget by the same
  // amount.
  panel->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
  ExpectRect(rt->screenRect(), 250, 350, 100, 50, "after the panel moved");
  Frame();
  EXPECT_NEAR(inner->transform().position().x, 300, 0.01f);
  EXPECT_NEAR(inner->transform().position().y, 400, 0.01f);
}

// Layout has to tell which side changed since its last pass. A moved Transform is copied into
// anchoredPosition, and a field written afterwards is copied into the Transform. If the fields
// always won, code moving a widget through its Transform would see it jump back a frame later.
TEST_F(LayoutTest, CodeMovingTheTransformIsKeptAndFieldsChangedLaterWin) {
  GameObject* knob = Widget("Knob", canvas, {100, 100}, {80, 80});
  auto* rt = knob->GetComponent<RectTransform>();
  // This frame gives layout a settled position to compare with, so the SetPosition that follows
  // counts as a change made by code.
  Frame();
  knob->transform().SetPosition({640, 360, 0});
  Frame();
  EXPECT_EQ(rt->anchoredPosition, Vec2(640, 360));
  EXPECT_EQ(knob->transform().position().xy(), Vec2(640, 360));
  ExpectRect(rt->screenRect(), 640, 360, 80, 80, "moved by code");
  rt->anchoredPosition = {10, 20};
  Frame();
  EXPECT_EQ(knob->transform().position().xy(), Vec2(10, 20));
}

// The pivot is on the left edge at mid height, so x scale 0.25 turns 400 pixels into 100 while x
// stays at 100. The anchored y of 1010 is the vertical middle, which puts the lower edge at 1000
// for a height of 20.
TEST_F(LayoutTest, TransformScaleShrinksTheRectAboutItsPivot) {
  GameObject* bar = Widget("Bar", canvas, {100, 1000}, {400, 20});
  auto* rt = bar->GetComponent<RectTransform>();
  rt->pivot = {0, 0.5f};
  rt->anchoredPosition = {100, 1010};
  bar->transform().localScale = {0.25f, 1, 0};
  ExpectRect(rt->screenRect(), 100, 1000, 100, 20, "a quarter-full health bar keeps its left end");
}

// SetSize solves for sizeDelta from the wanted size. Horizontally the anchors span all 1920
// pixels, so the delta is 1000 - 1920 = -920; vertically they coincide, so the delta is the height
// itself.
TEST_F(LayoutTest, SetSizeKeepsTheAnchors) {
  GameObject* g = world->CreateObject("Strip", canvas);
  auto* rt = g->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 0};
  rt->SetSize({1000, 60});
  EXPECT_EQ(rt->sizeDelta, Vec2(-920, 60));
  EXPECT_NEAR(rt->size().x, 1000, 0.01f);
}

// A frame whose widgets are all where the last pass left them skips its first pass; any change
// made between frames must still be laid out by that frame, as a pass of its own would.
TEST_F(LayoutTest, AFrameStartsLaidOutWhateverChangedSinceTheLastOne) {
  // The widgets cover the different ways a rectangle can depend on something else: a child tied to
  // its parent's far corner, a plain sibling, and a child under an object that is inactive when
  // the steps begin.
  GameObject* panel = Widget("Panel", canvas, {100, 100}, {400, 300});
  GameObject* corner = Widget("Corner", panel, {-10, -10}, {50, 50});
  auto* cornerRt = corner->GetComponent<RectTransform>();
  cornerRt->anchorMin = cornerRt->anchorMax = {1, 1};  // follows the panel's top-right
  GameObject* other = Widget("Other", canvas, {1000, 500}, {200, 200});
  GameObject* hidden = Widget("Hidden", canvas, {0, 0}, {300, 300});
  GameObject* inner = Widget("Inner", hidden, {10, 10}, {20, 20});
  Frame();
  hidden->SetActive(false);
  auto rt = [](GameObject* g) { return g->GetComponent<RectTransform>(); };
  // The steps run in order on the same widgets and each change stays in place for the next one.
  // The step that destroys the sibling must come after those that edit it or hang the corner on
  // it.
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"nothing", [] {}},
      {"a position",
       [&] {
         rt(other)->anchoredPosition = {900, 400};
       }},
      {"a parent's size",
       [&] {
         rt(panel)->sizeDelta = {500, 350};
       }},
      {"anchors",
       [&] {
         cornerRt->anchorMin = cornerRt->anchorMax = {0.5f, 1};
       }},
      {"a pivot",
       [&] {
         rt(other)->pivot = {1, 1};
       }},
      {"the Transform moved by code", [&] { other->transform().localPosition.x += 30; }},
      {"a new parent", [&] { corner->transform().SetParent(&other->transform(), false); }},
      {"a hidden panel changed and shown",
       [&] {
         rt(inner)->anchoredPosition = {40, 40};
         hidden->SetActive(true);
       }},
      {"the screen",
       [&] {
         ui.SetScreenSize({1280, 720});
       }},
      {"the canvas's reference",
       [&] {
         canvas->GetComponent<Canvas>()->referenceResolution = {1600, 900};
       }},
      {"a widget made",
       [&] {
         Widget("New", panel, {5, 5}, {10, 10});
       }},
      {"a widget destroyed", [&] { world->Destroy(other); }},
      {"a change undone",
       [&] {
         rt(panel)->sizeDelta.x += 1;
         rt(panel)->sizeDelta.x -= 1;
       }},
  };
  for (const Step& step : steps) {
    step.change();
    Frame();
    // What the frame's first pass left: another pass must change nothing.
    std::vector<Vec3> placed;
    std::vector<Vec2> fields;
    auto snapshot = [&] {
      placed.clear();
      fields.clear();
      // Inactive widgets are left out of the comparison. Both snapshots of a step are taken around
      // one ApplyLayout() with no activation change between them, so their entries line up by
      // index.
      for (const Component* c : world->liveComponents())
        if (const auto* r = ComponentAs<RectTransform>(c);
            r && r->gameObject().activeInHierarchy()) {
          placed.push_back(r->transform().localPosition);
          placed.push_back(r->transform().localScale);
          fields.push_back(r->anchoredPosition);
        }
    };
    snapshot();
    // The copies are needed because the second snapshot() clears and refills the same two vectors.
    const std::vector<Vec3> framePlaced = placed;
    const std::vector<Vec2> frameFields = fields;
    ui.ApplyLayout();
    snapshot();
    // The comparison is exact, without a tolerance: a second pass over an already settled layout
    // must give the very same floats, or widgets would drift from frame to frame.
    EXPECT_EQ(framePlaced, placed) << step.what;
    EXPECT_EQ(frameFields, fields) << step.what;
  }
}

}  // namespace
}  // namespace cc::test
