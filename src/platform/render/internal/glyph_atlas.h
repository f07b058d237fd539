#pragma once
// Engine-internal: the glyphs of one font face packed into one coverage image, so that text
// which changes every second (a fight's clock, a combo count) is drawn from glyphs already on
// the graphics device instead of from a new image per string.
//
// A line is laid out glyph by glyph exactly as the font engine lays out a string it renders
// whole (the same advances and placement), so text from the atlas lands on the same pixels as
// the software canvas's. The image only grows: a glyph once placed keeps its texels.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace cc {

class GlyphAtlas {
 public:
  // One glyph of a laid-out line: the atlas texels [sx, sx + w) × [sy, sy + h) land with their
  // top-left at (dx, dy) from the line's top-left (pixels, y down).
  struct Piece {
    int sx = 0, sy = 0, w = 0, h = 0;
    int dx = 0, dy = 0;
  };
  struct Line {
    std::vector<Piece> pieces;
    int width = 0, height = 0;  // as the font engine would make the whole string's image
  };

  // maxSide: the largest image the device takes.
  GlyphAtlas(TTF_Font* font, int maxSide);

  // Lays out one line of UTF-8 text (no line breaks), adding the glyphs it lacks; false when
  // a glyph cannot be made or has no room left (the caller draws the line another way).
  bool Layout(std::string_view utf8, Line& out);
  // Adds printable ASCII when the face is small enough for it to fit comfortably, so that
  // later text rarely adds anything.
  void AddCommon();

  // Premultiplied white, side() × side(): the coverage is in every channel.
  const uint32_t* pixels() const { return px_.data(); }
  int side() const { return side_; }
  // Rows [dirtyFrom, dirtyTo) changed since the last MarkClean (empty when equal).
  int dirtyFrom() const { return dirtyFrom_; }
  int dirtyTo() const { return dirtyTo_; }
  void MarkClean() { dirtyFrom_ = dirtyTo_ = 0; }
  int64_t bytes() const { return static_cast<int64_t>(px_.size()) * 4; }

 private:
  struct Glyph {
    bool ok = false;
    int sx = 0, sy = 0, w = 0, h = 0;  // trimmed bitmap in the atlas (w = 0: blank)
    int bx = 0, by = 0;                // its top-left in the glyph's own line image
    int lineW = 0, lineH = 0;          // that image's size
    int minx = 0, advance = 0;         // font metrics
  };
  struct Shelf {
    int y = 0, h = 0, x = 0;
  };
  const Glyph& GlyphFor(uint32_t codepoint);
  bool Place(int w, int h, int& x, int& y);
  bool Grow();
  void Touch(int y0, int y1);

  TTF_Font* font_;
  int maxSide_;
  int side_ = 0;
  std::vector<uint32_t> px_;
  std::vector<Shelf> shelves_;
  int dirtyFrom_ = 0, dirtyTo_ = 0;
  std::unordered_map<uint32_t, Glyph> glyphs_;
};

}  // namespace cc
