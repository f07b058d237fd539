/*
 * Tests text measuring and drawing through the render system. Measuring is called directly, while
 * drawing goes through a hook that runs during a frame, after which pixels of a given colour are
 * counted in parts of the 400 by 300 screen. Counts are compared with loose minimums, so small
 * changes in glyph shapes don't matter.
 */
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/render/render_system.h"
#include "render_fixture.h"

namespace cc::test {
namespace {

class TextTest : public RenderFixture {
 protected:
  // The base set-up must come first, as the camera needs its world. The black background means
  // that lit pixels can only come from the text.
  void SetUp() override {
    RenderFixture::SetUp();
    AddCamera(Color::Black());
  }
  // Pixels inside r (screen, y up) for which pred holds.
  template <class Pred>
  int Count(const Rect& r, Pred pred) {
    // Covers whole pixels from the lower edge up to, but not including, the upper one. Nothing is
    // clipped, so r must lie within the screen.
    int n = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
      for (int x = int(r.x); x < int(r.x + r.width); ++x)
        if (pred(PixelAt(x, y))) ++n;
    return n;
  }
  // The hook copies its arguments because it runs later, inside Frame, and stays installed:
  // further frames draw the text again.
  void Draw(std::string text, Rect r, TextStyle style) {
    render->AddHook(0, [=](RenderSystem& rs) { rs.DrawText(text, r, style); });
    Frame();
  }
};

TEST_F(TextTest, MeasuresWiderForLongerTextAndTallerForMoreLines) {
  TextStyle s;
  s.size = 40;
  const Vec2 hi = render->MeasureText("Hi", s);
  const Vec2 hello = render->MeasureText("Hello there", s);
  const Vec2 twoLines = render->MeasureText("Hello\nthere", s);
  EXPECT_GT(hi.x, 10);
  EXPECT_GT(hello.x, 3 * hi.x);
  // Accepts 38.4 to 54.4 pixels.
  EXPECT_NEAR(hi.y, 40 * 1.16f, 8);  // DejaVu's line height at 40 px
  EXPECT_GT(twoLines.y, 1.8f * hi.y);
  EXPECT_LT(twoLines.x, hello.x);
  s.wrap = true;
  const Vec2 wrapped = render->MeasureText("Hello there general", s, 150);
  EXPECT_LE(wrapped.x, 150);
  EXPECT_GT(wrapped.y, 1.8f * hi.y);
}

TEST_F(TextTest, DrawsInItsRectWithItsAlignment) {
  TextStyle s;
  s.size = 30;
  s.color = {1, 1, 1, 1};
  s.align = TextAlign::Left;
  s.verticalAlign = TextVerticalAlign::Top;
  const Rect r{20, 200, 300, 80};  // upper part of the screen
  Draw("Cretaclash", r, s);
  auto white = [](const Color& c) { return c.r > 0.5f && c.g > 0.5f && c.b > 0.5f; };
  // The rect's top edge is at 200 + 80 = 280, so this area is its upper 40 rows.
  EXPECT_GT(Count({20, 240, 100, 40}, white), 50) << "top-left corner of the rect";
  EXPECT_EQ(Count({0, 0, 400, 200}, white), 0) << "nothing below the rect";
  EXPECT_EQ(Count({250, 200, 150, 100}, white), 0) << "left-aligned: the right end is empty";
  EXPECT_EQ(render->drawn().back().text, "Cretaclash");
}

TEST_F(TextTest, OutlineAndShadowDrawAroundTheLetters) {
  TextStyle s;
  s.size = 48;
  s.color = {1, 1, 1, 1};
  s.outline = true;
  s.outlineColor = {0, 0, 1, 1};
  s.outlineWidth = 3;
  s.shadow = true;
  s.shadowColor = {1, 0, 0, 1};
  s.shadowOffset = {6, -6};
  Draw("OX", {100, 100, 200, 100}, s);
  const Rect all{0, 0, 400, 300};
  // White letters are bright in blue too, so the limit on red keeps them out of the count.
  EXPECT_GT(Count(all, [](const Color& c) { return c.b > 0.8f && c.r < 0.2f; }), 50) << "outline";
  EXPECT_GT(Count(all, [](const Color& c) { return c.r > 0.8f && c.b < 0.2f; }), 30) << "shadow";
  EXPECT_GT(Count(all, [](const Color& c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; }), 50)
      << "letters";
}

TEST_F(TextTest, UnknownFontFallsBackWithOneLogLine) {
  LogCapture log;
  TextStyle s;
  s.font = "fonts/nope.ttf";
  s.color = {1, 1, 1, 1};
  Draw("Still here", {0, 100, 400, 100}, s);
  Frame();
  EXPECT_EQ(log.Count("fonts/nope.ttf"), 1);
  EXPECT_GT(Count({0, 100, 400, 100}, [](const Color& c) { return c.r > 0.5f; }), 50);
}

}  // namespace
}  // namespace cc::test
