/*
 * Works out where quads, fitted and nine-sliced sprites, solid rectangles and text land in a
 * frame, before any pixel is touched. Input rectangles and corners have y up; the frame's pixels
 * have y down, so most methods take the frame height and flip. Fitted and Corners still work with
 * y up: the box from one can go to the other, and the four corners then to MapQuad, whose quad
 * Unscaled tests for a plain copy. No state is kept between calls.
 */
#include "platform/render/internal/draw_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_system.h"

namespace cc {

// Expects the corner order of Corners: after the flip p[3] is the top-left of an unturned quad, so
// ex runs along its top edge and ey down its left side. The bounding box is tested first, so when
// that fails ex, ey, w and h are left unset.
bool DrawGeometry::MapQuad(const Vec2 corners[4], int width, int height, Quad& q) {
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (int i = 0; i < 4; ++i) {
    q.p[i] = {corners[i].x, static_cast<float>(height) - corners[i].y};
    minX = std::min(minX, q.p[i].x);
    maxX = std::max(maxX, q.p[i].x);
    minY = std::min(minY, q.p[i].y);
    maxY = std::max(maxY, q.p[i].y);
  }
  if (maxX < 0 || maxY < 0 || minX > width || minY > height) return false;
  q.ex = q.p[2] - q.p[3];
  q.ey = q.p[0] - q.p[3];
  q.w = q.ex.Length();
  q.h = q.ey.Length();
  return q.w >= 0.01f && q.h >= 0.01f;
}

// A mirrored or half-turned quad fails because ex.x or ey.y is negative, and a NaN fails every
// comparison, so it is refused too.
bool DrawGeometry::Unscaled(const Quad& q, int imageW, int imageH, int& x, int& y) {
  if (!(std::fabs(q.ex.y) < 1e-3f && std::fabs(q.ey.x) < 1e-3f && q.ex.x > 0 && q.ey.y > 0 &&
        std::fabs(q.w - imageW) < 1.5f && std::fabs(q.h - imageH) < 1.5f))
    return false;
  // Rounding from the centre spreads a small size difference over both sides: a 64-pixel image
  // centred at 100.3 starts at 68.
  const float cx = (q.p[0].x + q.p[2].x) * 0.5f, cy = (q.p[0].y + q.p[2].y) * 0.5f;
  x = static_cast<int>(std::lround(cx - imageW * 0.5f));
  y = static_cast<int>(std::lround(cy - imageH * 0.5f));
  return true;
}

Rect DrawGeometry::Fitted(Vec2 natural, const Rect& r, const SpriteDrawOptions& o) {
  Rect box = r;
  if (o.preserveAspect && natural.x > 0 && natural.y > 0) {
    // The smaller ratio wins, so the whole sprite fits: 200×100 in a 100×100 rectangle gives s =
    // 0.5 and a 100×50 box, moved 25 up to centre it.
    const float s = std::min(r.width / natural.x, r.height / natural.y);
    box.width = natural.x * s;
    box.height = natural.y * s;
    box.x = r.x + (r.width - box.width) * 0.5f;
    box.y = r.y + (r.height - box.height) * 0.5f;
  }
  return box;
}

bool DrawGeometry::Sliced(const SpriteDrawOptions& o) {
  return o.borderLeft > 0 || o.borderRight > 0 || o.borderTop > 0 || o.borderBottom > 0;
}

void DrawGeometry::Corners(const Rect& box, const SpriteDrawOptions& o, Vec2 out[4]) {
  const Vec2 pivot{box.x + o.pivot.x * box.width, box.y + o.pivot.y * box.height};
  const float rad = o.rotation * mathf::kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
  auto turn = [&](Vec2 q) {
    const Vec2 d = q - pivot;
    return Vec2{pivot.x + d.x * cs - d.y * sn, pivot.y + d.x * sn + d.y * cs};
  };
  const float x0 = box.x, x1 = box.x + box.width, y0 = box.y, y1 = box.y + box.height;
  out[0] = turn({x0, y0});
  out[1] = turn({x1, y0});
  out[2] = turn({x1, y1});
  out[3] = turn({x0, y1});
  // Swapping after the turn mirrors the sprite along its own x axis and leaves the area it covers
  // unchanged.
  if (o.flipX) {
    std::swap(out[0], out[1]);
    std::swap(out[2], out[3]);
  }
}

// Cuts run top-down in both image and frame. natural.x must not be zero, and the horizontal scale
// also serves the top and bottom borders. Only the first n entries of out are written.
int DrawGeometry::NineSlice(Vec2 natural, int imageW, int imageH, const Rect& box,
                            const SpriteDrawOptions& o, int height, SlicePiece out[9]) {
  const float ts = static_cast<float>(imageW) / natural.x;  // image pixels per sprite pixel
  const int sx[4] = {0, static_cast<int>(std::lround(o.borderLeft * ts)),
                     imageW - static_cast<int>(std::lround(o.borderRight * ts)), imageW};
  const int sy[4] = {0, static_cast<int>(std::lround(o.borderTop * ts)),
                     imageH - static_cast<int>(std::lround(o.borderBottom * ts)), imageH};
  float l = o.borderLeft * o.borderScale, rr = o.borderRight * o.borderScale;
  float tp = o.borderTop * o.borderScale, bt = o.borderBottom * o.borderScale;
  // Borders too wide for the box shrink in proportion: 30 and 10 in a width of 20 become 15 and 5,
  // leaving no middle column.
  if (l + rr > box.width) {
    const float k = box.width / (l + rr);
    l *= k;
    rr *= k;
  }
  if (tp + bt > box.height) {
    const float k = box.height / (tp + bt);
    tp *= k;
    bt *= k;
  }
  const float top = static_cast<float>(height) - (box.y + box.height);
  const float dx[4] = {box.x, box.x + l, box.x + box.width - rr, box.x + box.width};
  const float dy[4] = {top, top + tp, top + box.height - bt, top + box.height};
  int n = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const int sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
      const float dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      // Each piece on whole pixels, so neighbours share their edges exactly.
      const float ax = std::round(dx[i]), bx = std::round(dx[i + 1]);
      const float ay = std::round(dy[j]), by = std::round(dy[j + 1]);
      if (bx <= ax || by <= ay) continue;
      out[n++] = {sx[i], sy[j], sx[i + 1], sy[j + 1], ax, ay, bx, by};
    }
  return n;
}

// Edges are rounded to the nearest pixel, so rectangles sharing an edge neither overlap nor leave
// a gap. Outside the clip the result can have x1 below x0.
DrawGeometry::PixelRect DrawGeometry::Fill(const Rect& r, int height, const PixelRect& clip) {
  const float h = static_cast<float>(height);
  return {std::max(clip.x0, static_cast<int>(std::lround(r.x))),
          std::max(clip.y0, static_cast<int>(std::lround(h - (r.y + r.height)))),
          std::min(clip.x1, static_cast<int>(std::lround(r.x + r.width))),
          std::min(clip.y1, static_cast<int>(std::lround(h - r.y)))};
}

// Rounds outwards, unlike Fill, so partly covered pixels stay inside: 10.2 to 19.5 becomes 10 to
// 20.
DrawGeometry::PixelRect DrawGeometry::Clip(const Rect& r, int height, const PixelRect& o) {
  const float h = static_cast<float>(height);
  PixelRect c{std::max(o.x0, static_cast<int>(std::floor(r.x))),
              std::max(o.y0, static_cast<int>(std::floor(h - (r.y + r.height)))),
              std::min(o.x1, static_cast<int>(std::ceil(r.x + r.width))),
              std::min(o.y1, static_cast<int>(std::ceil(h - r.y)))};
  // Disjoint rectangles give an empty clip, never an inverted one.
  c.x1 = std::max(c.x0, c.x1);
  c.y1 = std::max(c.y0, c.y1);
  return c;
}

// Layers are written back to front: shadow, outline, glyphs. They must be drawn in that order.
int DrawGeometry::TextLayers(const Rect& r, const TextStyle& style, int w, int h, int outlinePx,
                             int height, TextLayer out[3]) {
  float x = r.x;
  if (style.align == TextAlign::Center) x = r.x + (r.width - w) * 0.5f;
  if (style.align == TextAlign::Right) x = r.x + r.width - w;
  float topUp = r.y + r.height;  // top edge of the text block, y up
  if (style.verticalAlign == TextVerticalAlign::Middle) topUp = r.y + (r.height + h) * 0.5f;
  if (style.verticalAlign == TextVerticalAlign::Bottom) topUp = r.y + h;
  const int ix = static_cast<int>(std::lround(x));
  const int iy = static_cast<int>(std::lround(static_cast<float>(height) - topUp));
  const bool outlined = outlinePx > 0;
  const int o = outlined ? outlinePx : 0;
  int n = 0;
  // The shadow is the outline's shape where there is one, else the glyphs'.
  if (style.shadow) {
    const int sx = static_cast<int>(std::lround(style.shadowOffset.x));
    const int sy = static_cast<int>(std::lround(-style.shadowOffset.y));
    out[n++] = {outlined, ix - o + sx, iy - o + sy, style.shadowColor};
  }
  // Starting o pixels further up and left leaves room for the outline around glyphs that stay at
  // ix, iy.
  if (outlined) out[n++] = {true, ix - o, iy - o, style.outlineColor};
  out[n++] = {false, ix, iy, style.color};
  return n;
}

}  // namespace cc
