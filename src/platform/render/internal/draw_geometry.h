#pragma once
// Engine-internal: where a backend's drawing lands in the frame. The software canvas and the
// GPU backend place every sprite, 9-slice piece, rectangle, clip and line of text through
// these, so both cover the same pixels and differ only in how they fill them.
// Inputs are screen pixels with the origin at the bottom-left, y up; results are frame pixels
// with rows top-down (y down), as both backends draw.
#include "platform/math.h"

namespace cc {

struct SpriteDrawOptions;
struct TextStyle;

class DrawGeometry {
 public:
  struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1/y1 exclusive
    bool empty() const { return x0 >= x1 || y0 >= y1; }
  };
  // An image mapped onto a parallelogram, in frame pixels.
  struct Quad {
    Vec2 p[4];           // where its bottom-left, bottom-right, top-right, top-left land
    Vec2 ex, ey;         // its top edge (left to right) and its left edge (top to bottom)
    float w = 0, h = 0;  // their lengths
  };
  // One piece of a 9-slice: source texels [sx0, sx1) × [sy0, sy1) onto whole frame pixels.
  struct SlicePiece {
    int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // One layer of a line of text, back to front: shadow, outline, glyphs.
  struct TextLayer {
    bool outline = false;  // the outline's mask (else the glyphs')
    int x = 0, y = 0;      // the mask's top-left
    Color color;
  };

  // False when the quad is off a width×height frame or too thin to draw.
  static bool MapQuad(const Vec2 corners[4], int width, int height, Quad& q);
  // Whether the quad is upright, unmirrored and within a pixel of an imageW×imageH image, so
  // the image is copied texel for pixel; then (x, y) is its top-left on whole pixels.
  static bool Unscaled(const Quad& q, int imageW, int imageH, int& x, int& y);

  // The sprite's rect after fitting its natural size into r when asked.
  static Rect Fitted(Vec2 natural, const Rect& r, const SpriteDrawOptions& o);
  static bool Sliced(const SpriteDrawOptions& o);
  // Corners (screen pixels, y up) of a sprite drawn into box: turned about its pivot, mirrored.
  static void Corners(const Rect& box, const SpriteDrawOptions& o, Vec2 out[4]);
  // The pieces of a 9-slice drawn into box from an imageW×imageH image of a sprite of the
  // natural size: corners keep their size, edges stretch one way, the middle both. Returns
  // how many of out's 9 are used.
  static int NineSlice(Vec2 natural, int imageW, int imageH, const Rect& box,
                       const SpriteDrawOptions& o, int height, SlicePiece out[9]);

  // A filled rectangle on whole pixels, within clip.
  static PixelRect Fill(const Rect& r, int height, const PixelRect& clip);
  // A clip rectangle: every pixel r touches, within the enclosing clip.
  static PixelRect Clip(const Rect& r, int height, const PixelRect& enclosing);
  // The layers of a w×h line of text aligned in r (outlinePx > 0: it has an outline mask,
  // that much larger on every side). Returns how many of out's 3 are used.
  static int TextLayers(const Rect& r, const TextStyle& style, int w, int h, int outlinePx,
                        int height, TextLayer out[3]);
};

}  // namespace cc
