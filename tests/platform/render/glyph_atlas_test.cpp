// A line drawn glyph by glyph from the atlas covers the same pixels as the font engine's own
// rendering of the whole string, and glyphs already placed keep their texels as the atlas grows.
#include "platform/render/internal/glyph_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/internal/font_library.h"

namespace cc::test {
namespace {

// One alpha byte per pixel, row by row from the top with no padding, so pixel (x, y) is a[y * w +
// x]. Both sides of the comparison are brought into this form.
struct Coverage {
  std::vector<uint8_t> a;
  int w = 0, h = 0;
};

// Gives an empty 0 x 0 result when the engine renders nothing, so the caller's size checks see a
// mismatch with any line that has an extent.
Coverage Rendered(TTF_Font* font, const std::string& text, int wrap) {
  Coverage c;
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255},
                                                  static_cast<Uint32>(wrap));
  if (!s) return c;
  // In ARGB8888 alpha is the top byte of each 32-bit pixel, which is what the shift by 24 below
  // relies on.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  c.w = argb->w;
  c.h = argb->h;
  c.a.resize(static_cast<size_t>(c.w) * c.h);
  // Surface rows lie pitch bytes apart, which may be more than w * 4, so the row is found in bytes
  // before the cast to 32-bit pixels.
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      c.a[y * c.w + x] = reinterpret_cast<const uint32_t*>(
                             static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch)[x] >>
                         24;
  SDL_FreeSurface(argb);
  return c;
}

// The font engine joins the coverage of overlapping glyphs by OR; so does this.
Coverage Composed(const GlyphAtlas& atlas, const GlyphAtlas::Line& line) {
  Coverage c;
  c.w = line.width;
  c.h = line.height;
  // Starts from zero, since the pieces are ORed in: 0x80 over 0x41 gives 0xC1.
  c.a.assign(static_cast<size_t>(c.w) * c.h, 0);
  for (const GlyphAtlas::Piece& p : line.pieces)
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        const int X = p.dx + x, Y = p.dy + y;
        // Checked before the write, so a misplaced piece fails the test instead of writing into
        // another row or past the buffer.
        if (X < 0 || Y < 0 || X >= c.w || Y >= c.h) {
          ADD_FAILURE() << "a glyph lies outside its line at " << X << "," << Y;
          return c;
        }
        // The atlas is square, so its side is also its row stride; coverage is read from the low
        // byte of a texel.
        c.a[Y * c.w + X] |= atlas.pixels()[(p.sy + y) * atlas.side() + p.sx + x] & 255;
      }
  return c;
}

struct LineCase {
  const char* text;
  int size;
  bool bold;
  int outline;
  int wrap;  // a box wide enough for the line: it stays one line
};

class GlyphAtlasLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(GlyphAtlasLines, MatchWholeStringRendering) {
  const LineCase& c = GetParam();
  FontLibrary fonts("");
  TTF_Font* font = fonts.Get("", c.size, c.bold, c.outline);
  ASSERT_NE(font, nullptr);
  GlyphAtlas atlas(font, 4096);
  atlas.AddCommon();
  GlyphAtlas::Line line;
  ASSERT_TRUE(atlas.Layout(c.text, line));
  const Coverage want = Rendered(font, c.text, c.wrap);
  const Coverage got = Composed(atlas, line);
  // The sizes must agree first: the loop below indexes both buffers by the length of one.
  ASSERT_EQ(got.w, want.w);
  ASSERT_EQ(got.h, want.h);
  int differing = 0;
  for (size_t i = 0; i < want.a.size(); ++i) differing += got.a[i] != want.a[i];
  EXPECT_EQ(differing, 0) << "of " << want.a.size() << " pixels";
}

// With a wrap of 0 only newlines break a line, and no text here has one. The spaces at both ends
// of the last text have to count towards the width.
INSTANTIATE_TEST_SUITE_P(Text, GlyphAtlasLines,
                         ::testing::Values(LineCase{"99", 64, true, 0, 0},
                                           LineCase{"12 HITS", 64, true, 4, 0},
                                           LineCase{"AVAWAY Tyrannosaur", 50, true, 0, 0},
                                           LineCase{"0:59 x3", 17, false, 1, 0},
                                           LineCase{"Round 1!", 30, true, 2, 400},
                                           LineCase{"Wär jüngst", 40, false, 0, 0},
                                           LineCase{"  spaced  out ", 30, false, 0, 0}));

TEST(GlyphAtlas, PlacedGlyphsKeepTheirTexelsAsTheAtlasGrows) {
  FontLibrary fonts("");
  TTF_Font* font = fonts.Get("", 120, true, 0);
  ASSERT_NE(font, nullptr);
  GlyphAtlas atlas(font, 4096);
  GlyphAtlas::Line first;
  ASSERT_TRUE(atlas.Layout("A", first));
  ASSERT_EQ(first.pieces.size(), 1u);
  // The stride the texels below are read with; it is out of date once the atlas grows.
  const int side = atlas.side();
  std::vector<uint32_t> before;
  const GlyphAtlas::Piece p = first.pieces[0];
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) before.push_back(atlas.pixels()[(p.sy + y) * side + p.sx + x]);
  // Leaves the dirty range to report only what the next Layout changes.
  atlas.MarkClean();

  GlyphAtlas::Line more;
  ASSERT_TRUE(atlas.Layout("BCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", more));
  ASSERT_GT(atlas.side(), side) << "120-pixel glyphs outgrow the first image";
  EXPECT_EQ(atlas.dirtyFrom(), 0);
  EXPECT_EQ(atlas.dirtyTo(), atlas.side()) << "a grown image goes up whole";
  size_t i = 0;
  // Same sx and sy, new stride: a texel at (2, 3) moves from index 770 to 1538 if the side goes
  // from 256 to 512.
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x, ++i)
      ASSERT_EQ(atlas.pixels()[(p.sy + y) * atlas.side() + p.sx + x], before[i]);

  // Drawing again what is already there changes nothing.
  atlas.MarkClean();
  // These letters are all placed by now, and the spaces must not touch the image either.
  ASSERT_TRUE(atlas.Layout("A B C", more));
  // Equal ends mean an empty range, whatever their value.
  EXPECT_EQ(atlas.dirtyFrom(), atlas.dirtyTo());
}

TEST(GlyphAtlas, AFullAtlasRefusesTheLineInsteadOfDrawingPartOfIt) {
  FontLibrary fonts("");
  TTF_Font* font = fonts.Get("", 200, true, 0);
  ASSERT_NE(font, nullptr);
  GlyphAtlas atlas(font, 256);  // room for a handful of 200-pixel glyphs
  GlyphAtlas::Line line;
  EXPECT_FALSE(atlas.Layout("ABCDEFGHIJKLMNOPQRSTUVWXYZ", line));
  EXPECT_LE(atlas.side(), 256);
  // Uses the atlas that has just refused a line, so a failed Layout must leave it usable.
  EXPECT_TRUE(atlas.Layout("A", line)) << "glyphs that did fit still lay out";
}

}  // namespace
}  // namespace cc::test
