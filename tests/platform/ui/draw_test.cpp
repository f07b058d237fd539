// Drawing through the render service: what each widget draws, in which order, and the pixels
// of fills, clipping and the overlay.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/asset_store.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/overlay.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace cc::test {
namespace {

class DrawTest : public UiFixture {
 protected:
  explicit DrawTest(bool pixels = false) : render(RenderSystem::Install(*world, Options(pixels))) {}
  RenderSystem& render;

  static RenderOptions Options(bool pixels) {
    RenderOptions o;
    o.headless = true;
    o.drawPixels = pixels;
    return o;
  }
  Image* Box(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, Color c) {
    auto* img = Widget(name, parent, at, size)->AddComponent<Image>();
    img->color = c;
    return img;
  }
  std::vector<DrawRecord> Interface() const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : render.drawn())
      if (r.kind == DrawRecord::Kind::Rect || r.kind == DrawRecord::Kind::Image ||
          r.kind == DrawRecord::Kind::Text)
        out.push_back(r);
    return out;
  }
};

TEST_F(DrawTest, WidgetsDrawInCanvasAndHierarchyOrder) {
  GameObject* top = MakeCanvas("Top", 1);
  Box("OnTop", top, {0, 0}, {10, 10}, {0, 0, 1, 1});
  Box("Panel", canvas, {100, 100}, {300, 200}, {1, 0, 0, 1});
  GameObject* text =
      Widget("Combo", &canvas->transform().Find("Panel")->gameObject(), {0, 0}, {300, 200});
  auto* t = text->AddComponent<Text>();
  t->text = "X3";
  t->color = {1, 1, 0, 1};
  t->fontSize = 40;
  auto* o = text->AddComponent<Outline>();
  o->effectColor = Color::Black();
  Frame();
  const auto drawn = Interface();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].kind, DrawRecord::Kind::Rect);
  EXPECT_EQ(drawn[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(drawn[0].screenRect.x, 100);
  EXPECT_EQ(drawn[0].screenRect.width, 300);
  EXPECT_EQ(drawn[1].kind, DrawRecord::Kind::Text);
  EXPECT_EQ(drawn[1].text, "X3");
  EXPECT_EQ(drawn[1].color, Color(1, 1, 0, 1));
  EXPECT_EQ(drawn[2].color, Color(0, 0, 1, 1)) << "the higher canvas last";
  EXPECT_EQ(ui.graphicsDrawn(), 3);
}

// The records' texts live in one buffer per frame that grows as texts are drawn: every record
// still reads its own text, the next frame's too, when they change length.
TEST_F(DrawTest, TextRecordsReadTheirOwnTextsFrameAfterFrame) {
  std::vector<Text*> labels;
  for (int i = 0; i < 40; ++i) {
    auto* t =
        Widget("Label" + std::to_string(i), canvas, {0, i * 10.f}, {400, 10})->AddComponent<Text>();
    t->fontSize = 10;
    labels.push_back(t);
  }
  for (const char* pattern : {"a label long enough to leave the small-string buffer %d", "%d"}) {
    for (size_t i = 0; i < labels.size(); ++i) {
      char text[96];
      std::snprintf(text, sizeof text, pattern, static_cast<int>(i));
      labels[i]->text = text;
    }
    Frame();
    const auto drawn = Interface();
    ASSERT_EQ(drawn.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(drawn[i].text, labels[i]->text);
      EXPECT_EQ(drawn[i].path, drawn[0].path);  // one font, interned once
    }
  }
}

TEST_F(DrawTest, HiddenAndClearWidgetsDrawNothing) {
  Box("Hidden", canvas, {0, 0}, {10, 10}, {1, 0, 0, 1})->gameObject().SetActive(false);
  Box("Clear", canvas, {0, 0}, {10, 10}, Color::Clear());
  Box("Empty", canvas, {0, 0}, {0, 10}, {1, 0, 0, 1});
  Widget("NoText", canvas, {0, 0}, {10, 10})->AddComponent<Text>();
  Frame();
  EXPECT_TRUE(Interface().empty());
}

TEST_F(DrawTest, AButtonTintReachesTheDrawing) {
  Image* img = Box("Button", canvas, {0, 0}, {100, 100}, {1, 1, 1, 1});
  auto* b = img->gameObject().AddComponent<Button>();
  b->pressedColor = {0.5f, 0.5f, 0.5f, 1};
  b->fadeDuration = 0;
  Down(0, {50, 50});
  Frame();
  ASSERT_EQ(Interface().size(), 1u);
  EXPECT_EQ(Interface()[0].color, Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(DrawTest, TheOverlayCoversTheScreenAtItsOpacity) {
  Box("Under", canvas, {0, 0}, {10, 10}, {1, 0, 0, 1});
  auto* fader = world->CreateObject("Fader", canvas)->AddComponent<Overlay>();
  fader->opacity = 0.25f;
  Frame();
  auto drawn = Interface();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].color, Color(0, 0, 0, 0.25f));
  EXPECT_EQ(drawn[1].screenRect.width, 1920);
  EXPECT_EQ(drawn[1].screenRect.height, 1080);
  fader->SetOpacity(0);
  Frame();
  EXPECT_EQ(Interface().size(), 1u) << "fully clear: nothing drawn";
}

// The focus ring: drawn right after the focused button (so what lies above the button covers
// it too), around the button and outside it, and only while the focus shows.
TEST_F(DrawTest, TheFocusRingDrawsJustAboveTheFocusedWidgetWhileItShows) {
  Image* first = Box("First", canvas, {100, 100}, {200, 100}, {1, 1, 1, 1});
  first->gameObject().AddComponent<Button>();
  Image* second = Box("Second", canvas, {100, 400}, {200, 100}, {0, 0, 1, 1});
  second->gameObject().AddComponent<Button>();
  Box("Later", canvas, {1000, 1000}, {10, 10}, {0, 1, 0, 1});
  // The ring's bars (its edge line, then its band) that follow record i.
  auto ringAfter = [&](const std::vector<DrawRecord>& drawn, size_t i) {
    std::vector<Rect> ring;
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      if (drawn[j].color == ui.focusRingColor)
        ring.push_back(drawn[j].screenRect);
      else if (!(drawn[j].color == ui.focusRingEdgeColor))
        break;
    }
    return ring;
  };
  Frame();
  for (size_t i = 0; i < Interface().size(); ++i) EXPECT_TRUE(ringAfter(Interface(), i).empty());

  ui.Focus(&second->gameObject());
  Frame();
  auto drawn = Interface();
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_EQ(drawn[1].screenRect.y, 400) << "the focused button";
  const auto ring = ringAfter(drawn, 1);
  ASSERT_EQ(ring.size(), 4u) << "four sides, right after the button";
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Rect& r : ring) {
    x0 = std::min(x0, r.x);
    y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.x + r.width);
    y1 = std::max(y1, r.y + r.height);
  }
  EXPECT_LT(x0, 100);
  EXPECT_LT(y0, 400);
  EXPECT_GT(x1, 300);
  EXPECT_GT(y1, 500);
  EXPECT_EQ(drawn.back().color, Color(0, 1, 0, 1)) << "later widgets still draw over it";

  Tap(0, {150, 150});
  drawn = Interface();
  for (size_t i = 0; i < drawn.size(); ++i)
    EXPECT_TRUE(ringAfter(drawn, i).empty()) << "a tap hides the ring";
}

// Each widget is drawn where its rect is once the frame's game code ran: through parents moved
// by code, and a slider whose value the game code changed, which moves its fill only when the
// layout before drawing reaches the slider, after it placed the fill (the fill comes first).
TEST_F(DrawTest, WidgetsAreDrawnWhereTheirRectIsAfterTheLayout) {
  GameObject* panel = Widget("Panel", canvas, {200, 100}, {800, 400});
  Image* fill = Box("Fill", panel, {0, 0}, {0, 40}, {1, 0, 0, 1});
  RectTransform* fillRect = fill->GetComponent<RectTransform>();
  fillRect->anchorMax = {0, 0};
  Image* icon = Box("Icon", panel, {50, 60}, {40, 40}, {0, 1, 0, 1});
  GameObject* volume = Widget("Volume", panel, {0, 300}, {800, 40});
  auto* slider = volume->AddComponent<Slider>();
  slider->fillRect = fillRect;
  const struct {
    float value;
    Vec2 panelMovedBy;
  } cases[] = {{0.25f, {0, 0}}, {0.75f, {0, 0}}, {0.5f, {30, -20}}, {1, {-100, 5}}};
  auto* game = world->CreateObject("Game")->AddComponent<UiProbe>();
  for (const auto& k : cases) {
    game->everyUpdate = [&] {
      slider->value = k.value;  // a plain write: the visuals follow at the next layout
      Vec3& p = panel->transform().localPosition;
      p = {p.x + k.panelMovedBy.x, p.y + k.panelMovedBy.y, p.z};
    };
    Frame();
    const auto drawn = Interface();
    ASSERT_EQ(drawn.size(), 2u);
    for (const auto& [record, widget] : {std::pair{drawn[0], fill}, {drawn[1], icon}}) {
      const Rect want = widget->GetComponent<RectTransform>()->screenRect();
      EXPECT_EQ(record.screenRect.x, want.x) << widget->gameObject().name << " at " << k.value;
      EXPECT_EQ(record.screenRect.width, want.width) << widget->gameObject().name;
    }
    EXPECT_FLOAT_EQ(drawn[0].screenRect.width, 800 * k.value) << "the fill follows the value";
  }
  game->everyUpdate = nullptr;
}

class PixelTest : public DrawTest {
 protected:
  PixelTest() : DrawTest(true) {}
  // The colour at a screen point (y up); magenta when there is no frame.
  Color At(int x, int y) {
    PixelBuffer p = render.pixels();
    if (p.width() <= x || p.height() <= y) return {1, 0, 1, 1};
    return PixelBuffer::Unpack(p.at(x, p.height() - 1 - y));
  }
  bool Red(int x, int y) {
    const Color c = At(x, y);
    return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f;
  }
};

TEST_F(PixelTest, FillsShowTheirShare) {
  Image* h = Box("Horizontal", canvas, {100, 100}, {200, 100}, {1, 0, 0, 1});
  h->fillMethod = FillMethod::Horizontal;
  h->fillAmount = 0.5f;
  Image* v = Box("VerticalFromTop", canvas, {400, 100}, {100, 200}, {1, 0, 0, 1});
  v->fillMethod = FillMethod::Vertical;
  v->fillOrigin = 1;
  v->fillAmount = 0.25f;
  Image* r = Box("Radial", canvas, {700, 100}, {200, 200}, {1, 0, 0, 1});
  r->fillMethod = FillMethod::Radial360;
  r->fillOrigin = 2;  // from the top, clockwise: a quarter is the top-right quadrant
  r->fillAmount = 0.25f;
  Frame();
  EXPECT_TRUE(Red(150, 150));
  EXPECT_FALSE(Red(250, 150));
  EXPECT_TRUE(Red(450, 280));
  EXPECT_FALSE(Red(450, 200));
  EXPECT_TRUE(Red(850, 250));
  EXPECT_FALSE(Red(750, 250));
  EXPECT_FALSE(Red(850, 150));
}

TEST_F(PixelTest, AScrollViewShowsItsContentOnlyInsideItsViewport) {
  GameObject* view = Widget("Scroll", canvas, {100, 100}, {400, 400});
  auto* sv = view->AddComponent<ScrollView>();
  GameObject* content = Widget("Content", view, {0, -300}, {400, 1000});
  sv->content = content->GetComponent<RectTransform>();
  content->AddComponent<Image>()->color = {1, 0, 0, 1};
  Frame();
  EXPECT_TRUE(Red(300, 300));
  EXPECT_FALSE(Red(300, 50)) << "below the view";
  EXPECT_FALSE(Red(300, 600)) << "above the view";
}

// Every image of a scene is read as the scene opens, a hidden banner's too: showing it later
// (at a knock-out, in the middle of a fight) reads nothing from the disk.
TEST(SceneImagesTest, AHiddenBannersPictureIsReadAsTheSceneOpens) {
  TestWorldOptions o;
  o.contentRoot = std::string(CC_TEST_DATA_DIR) + "/ui";
  std::unique_ptr<World> world = MakeWorld(o);
  Input::Install(*world);
  UiSystem::Install(*world);
  ASSERT_TRUE(world->LoadSceneNow("HiddenBanner"));
  const size_t read = world->assets().loadedCount();
  ASSERT_NE(world->assets().Get<Sprite>("banner.svg"), nullptr);
  EXPECT_EQ(world->assets().loadedCount(), read) << "the hidden banner's picture was not read";
}

}  // namespace
}  // namespace cc::test
