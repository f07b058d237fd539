// Where both backends place 9-slice pieces and the layers of outlined, shadowed text.
#include "platform/render/internal/draw_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/render_system.h"

namespace cc {
namespace {

struct SliceCase {
  const char* name;
  Rect box;  // screen pixels, y up
  float border, scale;
};

class NineSlicePieces : public ::testing::TestWithParam<SliceCase> {};

// The pieces tile the box's whole pixels exactly: no gap, no overlap, whatever its size.
TEST_P(NineSlicePieces, TileTheBoxWithoutGapsOrOverlaps) {
  const SliceCase& c = GetParam();
  constexpr int kHeight = 400;
  SpriteDrawOptions o;
  o.borderLeft = o.borderRight = o.borderTop = o.borderBottom = c.border;
  o.borderScale = c.scale;
  DrawGeometry::SlicePiece pieces[9];
  const int n = DrawGeometry::NineSlice({64, 64}, 128, 128, c.box, o, kHeight, pieces);
  ASSERT_GT(n, 0);
  const int x0 = static_cast<int>(std::round(c.box.x));
  const int x1 = static_cast<int>(std::round(c.box.x + c.box.width));
  const int y0 = static_cast<int>(std::round(kHeight - c.box.y - c.box.height));
  const int y1 = static_cast<int>(std::round(kHeight - c.box.y));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      int covering = 0;
      for (int i = 0; i < n; ++i)
        covering += x >= pieces[i].x0 && x < pieces[i].x1 && y >= pieces[i].y0 && y < pieces[i].y1;
      ASSERT_EQ(covering, 1) << "pixel " << x << "," << y;
    }
  for (int i = 0; i < n; ++i) {
    EXPECT_LT(pieces[i].sx0, pieces[i].sx1);
    EXPECT_LE(pieces[i].sx1, 128);
    EXPECT_LE(pieces[i].sy1, 128);
  }
}

INSTANTIATE_TEST_SUITE_P(Boxes, NineSlicePieces,
                         ::testing::Values(SliceCase{"Wide", {10.3f, 20.6f, 200.4f, 50.2f}, 16, 1},
                                           SliceCase{"Scaled", {0, 0, 120, 90}, 16, 1.5f},
                                           // Borders wider than the box shrink to share it.
                                           SliceCase{
                                               "SmallerThanItsBorders", {5, 5, 20, 12}, 16, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayers, ShadowThenOutlineThenGlyphsWithTheShadowInTheOutlinesShape) {
  TextStyle s;
  s.align = TextAlign::Left;
  s.verticalAlign = TextVerticalAlign::Top;
  s.outline = true;
  s.shadow = true;
  s.shadowOffset = {3, -2};
  s.color = Color::White();
  s.outlineColor = Color::Black();
  DrawGeometry::TextLayer l[3];
  // A 50x20 line at the top-left of a rect whose top edge is 100 pixels below the frame's top.
  ASSERT_EQ(DrawGeometry::TextLayers({10, 200, 300, 100}, s, 50, 20, 2, 400, l), 3);
  EXPECT_TRUE(l[0].outline);
  EXPECT_EQ(l[0].x, 10 - 2 + 3);
  EXPECT_EQ(l[0].y, 100 - 2 + 2);
  EXPECT_TRUE(l[1].outline);
  EXPECT_EQ(l[1].x, 8);
  EXPECT_EQ(l[1].y, 98);
  EXPECT_FALSE(l[2].outline);
  EXPECT_EQ(l[2].x, 10);
  EXPECT_EQ(l[2].y, 100);
  s.outline = false;
  ASSERT_EQ(DrawGeometry::TextLayers({10, 200, 300, 100}, s, 50, 20, 0, 400, l), 2);
  EXPECT_FALSE(l[0].outline) << "without an outline the shadow has the glyphs' shape";
  EXPECT_EQ(l[0].x, 13);
}

}  // namespace
}  // namespace cc
