#include "platform/render/software_canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/log.h"
#include "platform/render/camera_effect.h"
#include "platform/render/font_library.h"
#include "platform/render/render_system.h"
#include "platform/render/row_workers.h"
#include "platform/render/sprite.h"
#include "platform/render/window.h"

namespace cc {
namespace {

constexpr int kMaxTextureSide = 4096;
// A shown SVG is rasterised again only when it grows past or shrinks below these factors of
// the size it was last rasterised at; in between the image is filtered (a zooming camera would
// otherwise rasterise every frame).
constexpr float kGrowFactor = 1.25f, kShrinkFactor = 0.5f;
// Within that band a sprite shown at a size more than this far from its image gets an image of
// its own size when the frame's rasterising budget allows (an exact size draws as a plain copy,
// a filtered one costs several times more); a zoom in progress spreads this over frames.
constexpr float kRefineFactor = 1.06f;
constexpr int kRefinesPerFrame = 6;
constexpr int64_t kTextIdleFrames = 120;
constexpr size_t kSizesPerSprite = 4;
// Art not shown for this many frames gives its images back: a finished fight's arena and
// fighters would otherwise stay in memory for the whole run.
constexpr int64_t kSpriteIdleFrames = 600;

// --- pixel arithmetic on 0xAARRGGBB words; sources are premultiplied ---
//
// Two channels share one 32-bit word (red and blue, or alpha and green) with 16 bits each, so
// one multiply weighs two channels; every sum below stays under 65536 per channel, so the
// channels never carry into each other. This runs as fast on a phone core as on a desktop.
constexpr uint32_t kLow = 0x00ff00ffu;

// Multipliers 0..256 for a tint; colour channels already carry the tint's alpha.
struct Tint {
  uint32_t r = 256, g = 256, b = 256, a = 256;
  bool identity = true;
};

Tint MakeTint(const Color& c) {
  auto k = [](float v) { return static_cast<uint32_t>(mathf::Clamp01(v) * 256.f + 0.5f); };
  Tint t;
  t.a = k(c.a);
  t.r = k(c.r * c.a);
  t.g = k(c.g * c.a);
  t.b = k(c.b * c.a);
  t.identity = t.a == 256 && t.r == 256 && t.g == 256 && t.b == 256;
  return t;
}

inline uint32_t Apply(uint32_t s, const Tint& t) {
  return ((((s >> 24) * t.a) >> 8) << 24) | (((((s >> 16) & 255) * t.r) >> 8) << 16) |
         (((((s >> 8) & 255) * t.g) >> 8) << 8) | (((s & 255) * t.b) >> 8);
}

// Premultiplied source over an opaque destination.
inline uint32_t Over(uint32_t d, uint32_t s) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  const uint32_t ia = 255 - a;
  uint32_t rb = (d & 0xff00ff) * ia + 0x800080;
  rb = ((rb + ((rb >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
  uint32_t g = ((d >> 8) & 0xff) * ia + 0x80;
  g = ((g + (g >> 8)) >> 8) & 0xff;
  return 0xff000000u | ((s & 0xffffff) + rb + (g << 8));
}

uint32_t Premultiplied(const Color& c) {
  const float a = mathf::Clamp01(c.a);
  auto ch = [a](float v) { return static_cast<uint32_t>(mathf::Clamp01(v) * a * 255.f + 0.5f); };
  return (static_cast<uint32_t>(a * 255.f + 0.5f) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) |
         ch(c.b);
}

// Bilinear blend of four texels with weights from the fractions fx, fy (0..255), each channel
// rounded down: the weights add up to 256.
inline uint32_t Bilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx,
                         uint32_t fy) {
  const uint32_t w11 = (fx * fy + 128) >> 8;
  const uint32_t w10 = fx - w11, w01 = fy - w11, w00 = 256 - fx - fy + w11;
  const uint32_t rb =
      (t00 & kLow) * w00 + (t10 & kLow) * w10 + (t01 & kLow) * w01 + (t11 & kLow) * w11;
  const uint32_t ag = ((t00 >> 8) & kLow) * w00 + ((t10 >> 8) & kLow) * w10 +
                      ((t01 >> 8) & kLow) * w01 + ((t11 >> 8) & kLow) * w11;
  return ((rb >> 8) & kLow) | (ag & ~kLow);
}

// A filtered sample over the destination pixel; each channel of the sum wraps at 8 bits.
inline uint32_t SampleOver(uint32_t d, uint32_t s) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a >= 255) return s | 0xff000000u;
  const uint32_t ia = 255 - a;
  uint32_t rb = (d & kLow) * ia + 0x800080u;
  rb = ((rb + ((rb >> 8) & kLow)) >> 8) & kLow;
  uint32_t g = ((d >> 8) & 0xff) * ia + 0x80;
  g = ((g + (g >> 8)) >> 8) & 0xff;
  return 0xff000000u | (((s & kLow) + rb) & kLow) | (((((s >> 8) & 0xff) + g) & 0xff) << 8);
}

// The same filtering and blending, four pixels at a time on 128-bit vectors (SSE2, NEON):
// 16-bit lanes hold a channel each, as in the scalar words above.
typedef uint32_t U32x4 __attribute__((vector_size(16)));
typedef uint16_t U16x8 __attribute__((vector_size(16)));

inline U16x8 Halves(U32x4 v) {
  return reinterpret_cast<U16x8>(v);
}
inline U32x4 Words(U16x8 v) {
  return reinterpret_cast<U32x4>(v);
}
// Each word's low 16 bits copied into its high 16 bits.
inline U16x8 Twice(U32x4 v) {
  return Halves(v | (v << 16));
}

// A tint's multipliers in the lanes of the red/blue words (blue, red in memory order) and of
// the alpha/green words (green, alpha).
struct TintLanes {
  U16x8 rb, ag;
  bool identity;
};

TintLanes LanesOf(const Tint& t) {
  const uint32_t rb = t.b | t.r << 16, ag = t.g | t.a << 16;
  return {Halves(U32x4{rb, rb, rb, rb}), Halves(U32x4{ag, ag, ag, ag}), t.identity};
}

// Four texels a[0], a[1], b[0], b[1]: a pixel's two taps of a row are neighbours, so one
// 64-bit load fetches both.
inline U32x4 Pairs(const uint32_t* a, const uint32_t* b) {
  typedef uint64_t U64x2 __attribute__((vector_size(16)));
  uint64_t lo, hi;
  std::memcpy(&lo, a, 8);
  std::memcpy(&hi, b, 8);
  return reinterpret_cast<U32x4>(U64x2{lo, hi});
}

// Bilinear, tint and SampleOver for the four pixels at dst, from the taps at top[k], top[k] + 1
// and bottom[k], bottom[k] + 1 and the 16.16 coordinates fu, fv.
__attribute__((always_inline)) inline void Filter4(uint32_t* dst, const uint32_t* const top[4],
                                                   const uint32_t* const bottom[4], U32x4 fu,
                                                   U32x4 fv, const TintLanes& tint) {
  const U32x4 low = {kLow, kLow, kLow, kLow};
  const U32x4 p0 = Pairs(top[0], top[1]), p1 = Pairs(top[2], top[3]);
  const U32x4 q0 = Pairs(bottom[0], bottom[1]), q1 = Pairs(bottom[2], bottom[3]);
  const U32x4 t00 = __builtin_shufflevector(p0, p1, 0, 2, 4, 6);
  const U32x4 t10 = __builtin_shufflevector(p0, p1, 1, 3, 5, 7);
  const U32x4 t01 = __builtin_shufflevector(q0, q1, 0, 2, 4, 6);
  const U32x4 t11 = __builtin_shufflevector(q0, q1, 1, 3, 5, 7);
  const U32x4 any = t00 | t10 | t01 | t11;
  if ((any[0] | any[1] | any[2] | any[3]) == 0) return;
  const U16x8 fx16 = Twice((fu >> 8) & 0xff), fy16 = Twice((fv >> 8) & 0xff);
  const U16x8 w11 = (fx16 * fy16 + 128) >> 8;
  const U16x8 w10 = fx16 - w11, w01 = fy16 - w11, w00 = 256 - fx16 - fy16 + w11;
  const U16x8 rb = Halves(t00 & low) * w00 + Halves(t10 & low) * w10 + Halves(t01 & low) * w01 +
                   Halves(t11 & low) * w11;
  const U16x8 ag = Halves((t00 >> 8) & low) * w00 + Halves((t10 >> 8) & low) * w10 +
                   Halves((t01 >> 8) & low) * w01 + Halves((t11 >> 8) & low) * w11;
  U16x8 srb = rb >> 8, sag = ag >> 8;  // the sample's channels, one per lane
  if (!tint.identity) {
    srb = (srb * tint.rb) >> 8;
    sag = (sag * tint.ag) >> 8;
  }
  U32x4 d;
  std::memcpy(&d, dst, sizeof d);
  const U32x4 alpha = Words(sag) >> 16;
  const U16x8 ia = Twice(255 - alpha);
  U16x8 mrb = Halves(d & low) * ia + 128;
  mrb = (mrb + (mrb >> 8)) >> 8;
  U16x8 mg = Halves((d >> 8) & low) * ia + 128;
  mg = (mg + (mg >> 8)) >> 8;
  const U32x4 orb = Words((srb + mrb) & 0xff);
  const U32x4 og = Words((sag + mg) & 0xff) & 0xff;
  const U32x4 out = orb | (og << 8) | 0xff000000u;
  // A sample with no alpha leaves the pixel as it was.
  const U32x4 keep = alpha == 0;
  const U32x4 result = (d & keep) | (out & ~keep);
  std::memcpy(dst, &result, sizeof result);
}

inline U32x4 Steps4(int32_t f, int32_t df) {
  return U32x4{static_cast<uint32_t>(f), static_cast<uint32_t>(f + df),
               static_cast<uint32_t>(f + 2 * df), static_cast<uint32_t>(f + 3 * df)};
}

// Pixels [a, a + 4·n) of an upright row whose four taps are all inside rows r0 and r1 (see
// BlitAffine); fu is the 16.16 column at a. Returns the first pixel left to do.
int UprightRun4(uint32_t* row, int a, int b, int32_t fu, int32_t du, const uint32_t* r0,
                const uint32_t* r1, int32_t fv, const TintLanes& tint) {
  const U32x4 fv4 = {static_cast<uint32_t>(fv), static_cast<uint32_t>(fv),
                     static_cast<uint32_t>(fv), static_cast<uint32_t>(fv)};
  int x = a;
  for (; x + 4 <= b; x += 4, fu += 4 * du) {
    const int i0 = fu >> 16, i1 = (fu + du) >> 16, i2 = (fu + 2 * du) >> 16,
              i3 = (fu + 3 * du) >> 16;
    const uint32_t* const top[4] = {r0 + i0, r0 + i1, r0 + i2, r0 + i3};
    const uint32_t* const bottom[4] = {r1 + i0, r1 + i1, r1 + i2, r1 + i3};
    Filter4(row + x, top, bottom, Steps4(fu, du), fv4, tint);
  }
  return x;
}

// Calls fn(a, b) for the parts of [a, b) outside the row's covered run (cover: 2 ints per
// frame row, or nullptr). Covered pixels are painted over later by an opaque layer.
template <class Fn>
inline void Uncovered(int a, int b, const int* cover, int y, Fn&& fn) {
  if (a >= b) return;
  if (cover) {
    const int c0 = cover[2 * y], c1 = cover[2 * y + 1];
    if (c0 < c1 && c0 < b && c1 > a) {
      if (a < c0) fn(a, c0);
      if (c1 < b) fn(c1, b);
      return;
    }
  }
  fn(a, b);
}

// A window of an image to sample: texels [x0, x1) × [y0, y1). Outside it a sprite fades to
// transparent (smooth edges); a 9-slice piece clamps instead, so pieces meet without seams.
struct Source {
  const uint32_t* px;
  const int* spans;
  int stride;
  int x0, y0, x1, y1;
  bool clamp;

  uint32_t At(int x, int y) const {
    if (clamp) {
      x = std::clamp(x, x0, x1 - 1);
      y = std::clamp(y, y0, y1 - 1);
    } else if (x < x0 || y < y0 || x >= x1 || y >= y1) {
      return 0;
    }
    return px[y * stride + x];
  }
};

// Narrows [lo, hi) to the x where lo < u0 + x·du < hi holds for the pixel-centre coordinate.
void Narrow(float u0, float du, float lo, float hi, float& xLo, float& xHi) {
  if (std::fabs(du) < 1e-9f) {
    if (u0 <= lo || u0 >= hi) xHi = xLo - 1;
    return;
  }
  float a = (lo - u0) / du, b = (hi - u0) / du;
  if (a > b) std::swap(a, b);
  xLo = std::max(xLo, a);
  xHi = std::min(xHi, b);
}

// The source window mapped so that its texel-space point (u, v) lands at origin + u·ex + v·ey
// (frame pixels, y down). Drawing and the occlusion plan both walk rows through this, so they
// agree on every pixel.
struct AffineMap {
  bool ok = false;
  int y0 = 0, y1 = 0, cx0 = 0, cx1 = 0;
  float w = 0, h = 0, dudx = 0, dudy = 0, dvdx = 0, dvdy = 0, margin = 0;
  Vec2 origin;
};

// One row of an affine draw: pixels [xa, xb), 16.16 texel coordinates at xa and their steps.
struct AffineRow {
  int xa, xb;
  int32_t fu, fv, du, dv;
};

AffineMap MapAffine(const SoftwareCanvas::Clip& clip, const Source& src, Vec2 origin, Vec2 ex,
                    Vec2 ey) {
  AffineMap m;
  const float det = ex.x * ey.y - ex.y * ey.x;
  if (std::fabs(det) < 1e-8f) return m;
  m.w = static_cast<float>(src.x1 - src.x0);
  m.h = static_cast<float>(src.y1 - src.y0);
  const Vec2 corners[4] = {origin, origin + ex * m.w, origin + ex * m.w + ey * m.h,
                           origin + ey * m.h};
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  m.y0 = std::max(clip.y0, static_cast<int>(std::floor(minY)));
  m.y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY)));
  m.cx0 = std::max(clip.x0, static_cast<int>(std::floor(minX)));
  m.cx1 = std::min(clip.x1, static_cast<int>(std::ceil(maxX)));
  if (m.y0 >= m.y1 || m.cx0 >= m.cx1) return m;
  m.dudx = ey.y / det;
  m.dudy = -ey.x / det;
  m.dvdx = -ex.y / det;
  m.dvdy = ex.x / det;
  // Half a texel of fade outside the window gives smooth, unjagged sprite edges.
  m.margin = src.clamp ? 0.f : 0.5f;
  m.origin = origin;
  m.ok = true;
  return m;
}

bool RowOf(const AffineMap& m, const Source& src, int y, AffineRow& r) {
  const float py = y + 0.5f - m.origin.y;
  const float px0 = -m.origin.x + 0.5f;  // pixel x = 0
  const float u0 = px0 * m.dudx + py * m.dudy;
  const float v0 = px0 * m.dvdx + py * m.dvdy;
  float xLo = static_cast<float>(m.cx0), xHi = static_cast<float>(m.cx1);
  Narrow(u0, m.dudx, -m.margin, m.w + m.margin, xLo, xHi);
  Narrow(v0, m.dvdx, -m.margin, m.h + m.margin, xLo, xHi);
  r.xa = std::max(m.cx0, static_cast<int>(std::floor(xLo)));
  r.xb = std::min(m.cx1, static_cast<int>(std::ceil(xHi)));
  if (r.xa >= r.xb) return false;
  // 16.16 fixed point, sampling at texel centres.
  const float su = u0 + r.xa * m.dudx - 0.5f + src.x0, sv = v0 + r.xa * m.dvdx - 0.5f + src.y0;
  r.fu = static_cast<int32_t>(std::lround(su * 65536.f));
  r.fv = static_cast<int32_t>(std::lround(sv * 65536.f));
  r.du = static_cast<int32_t>(std::lround(m.dudx * 65536.f));
  r.dv = std::fabs(m.dvdx) < 1e-6f ? 0 : static_cast<int32_t>(std::lround(m.dvdx * 65536.f));
  return true;
}

// Steps k >= 0 before fu + k·du (du > 0) reaches at least t.
inline int64_t StepsTo(int64_t fu, int64_t du, int64_t t) {
  return t <= fu ? 0 : (t - fu + du - 1) / du;
}
// How many steps k >= 0 keep fu + k·du (du > 0) at most t.
inline int64_t StepsWithin(int64_t fu, int64_t du, int64_t t) {
  return t < fu ? 0 : (t - fu) / du + 1;
}

// An upright row (source rows fixed for the whole span): the pixels [xa, xb) whose four taps
// are all inside the window, texel columns [lo, hi + 1], as [ia, ib). A mirrored row (du < 0)
// walks the columns backwards.
inline void InnerRun(int xa, int xb, int32_t fu, int32_t du, int lo, int hi, int& ia, int& ib) {
  ia = xb;
  ib = xb;
  if (du == 0 || lo > hi) return;
  const int64_t loFu = static_cast<int64_t>(lo) << 16;
  const int64_t hiFu = (static_cast<int64_t>(hi) << 16) + 0xffff;
  const int64_t first = du > 0 ? StepsTo(fu, du, loFu) : StepsTo(-int64_t{fu}, -int64_t{du}, -hiFu);
  const int64_t count =
      du > 0 ? StepsWithin(fu, du, hiFu) : StepsWithin(-int64_t{fu}, -int64_t{du}, -loFu);
  if (first >= count) return;
  ia = static_cast<int>(std::min<int64_t>(xb, xa + first));
  ib = static_cast<int>(std::min<int64_t>(xb, xa + count));
}

// Draws the source window mapped by m, bilinearly filtered, skipping covered pixels.
void BlitAffine(uint32_t* frame, int stride, int y0, int y1, const AffineMap& m, const Source& src,
                const Tint& tint, const int* cover) {
  if (!m.ok) return;
  const TintLanes lanes = LanesOf(tint);
  y0 = std::max(y0, m.y0);
  y1 = std::min(y1, m.y1);
  for (int y = y0; y < y1; ++y) {
    AffineRow r;
    if (!RowOf(m, src, y, r)) continue;
    uint32_t* row = frame + static_cast<ptrdiff_t>(y) * stride;
    if (r.dv == 0) {
      // Upright (scaled only): both source rows are fixed for the whole span.
      const int iy = r.fv >> 16;
      const uint32_t fy = (static_cast<uint32_t>(r.fv) >> 8) & 0xff;
      const int ry0 = src.clamp ? std::clamp(iy, src.y0, src.y1 - 1) : iy;
      const int ry1 = src.clamp ? std::clamp(iy + 1, src.y0, src.y1 - 1) : iy + 1;
      const bool has0 = ry0 >= src.y0 && ry0 < src.y1, has1 = ry1 >= src.y0 && ry1 < src.y1;
      const uint32_t* r0 = has0 ? src.px + ry0 * src.stride : nullptr;
      const uint32_t* r1 = has1 ? src.px + ry1 * src.stride : nullptr;
      // Texel columns whose four taps need no clamping or window test; outside the rows'
      // non-empty spans every tap is zero, so those pixels are skipped outright.
      int lo = src.x0, hi = src.x1 - 2;
      if (has0 && has1) {
        lo = std::max(lo, std::min(src.spans[2 * ry0], src.spans[2 * ry1]) - 1);
        hi = std::min(hi, std::max(src.spans[2 * ry0 + 1], src.spans[2 * ry1 + 1]) - 1);
      } else {
        hi = lo - 1;
      }
      // Pixels whose taps need the window test or clamping: the window's edge columns, and
      // whole rows at its top and bottom.
      auto edge = [&](int a, int b) {
        int32_t fu = r.fu + (a - r.xa) * r.du;
        for (int x = a; x < b; ++x, fu += r.du) {
          const int ix = fu >> 16;
          const uint32_t fx = (static_cast<uint32_t>(fu) >> 8) & 0xff;
          int xl = ix, xr = ix + 1;
          bool inL = true, inR = true;
          if (src.clamp) {
            xl = std::clamp(xl, src.x0, src.x1 - 1);
            xr = std::clamp(xr, src.x0, src.x1 - 1);
          } else {
            inL = xl >= src.x0 && xl < src.x1;
            inR = xr >= src.x0 && xr < src.x1;
          }
          const uint32_t t00 = r0 && inL ? r0[xl] : 0, t10 = r0 && inR ? r0[xr] : 0;
          const uint32_t t01 = r1 && inL ? r1[xl] : 0, t11 = r1 && inR ? r1[xr] : 0;
          if ((t00 | t10 | t01 | t11) == 0) continue;
          uint32_t s = Bilinear(t00, t10, t01, t11, fx, fy);
          if (!tint.identity) s = Apply(s, tint);
          row[x] = SampleOver(row[x], s);
        }
      };
      auto inner = [&](int a, int b) {
        int32_t fu = r.fu + (a - r.xa) * r.du;
        int x = UprightRun4(row, a, b, fu, r.du, r0, r1, r.fv, lanes);
        fu += (x - a) * r.du;
        for (; x < b; ++x, fu += r.du) {
          const int ix = fu >> 16;
          const uint32_t t00 = r0[ix], t10 = r0[ix + 1], t01 = r1[ix], t11 = r1[ix + 1];
          if ((t00 | t10 | t01 | t11) == 0) continue;
          uint32_t s = Bilinear(t00, t10, t01, t11, (static_cast<uint32_t>(fu) >> 8) & 0xff, fy);
          if (!tint.identity) s = Apply(s, tint);
          row[x] = SampleOver(row[x], s);
        }
      };
      Uncovered(r.xa, r.xb, cover, y, [&](int a, int b) {
        if (src.clamp) {
          // Clamped windows have no empty margins to skip: every column is drawn.
          int ia, ib;
          InnerRun(a, b, r.fu + (a - r.xa) * r.du, r.du, src.x0, src.x1 - 2, ia, ib);
          if (!(has0 && has1)) ia = ib = b;
          edge(a, ia);
          inner(ia, ib);
          edge(ib, b);
          return;
        }
        // Columns of the window left and right of lo..hi are either edge texels or empty.
        int wa, wb, ia, ib;
        InnerRun(a, b, r.fu + (a - r.xa) * r.du, r.du, src.x0, src.x1 - 2, wa, wb);
        InnerRun(a, b, r.fu + (a - r.xa) * r.du, r.du, lo, hi, ia, ib);
        if (!(has0 && has1) || wa >= wb) {
          edge(a, b);
          return;
        }
        edge(a, wa);
        edge(wb, b);
        inner(ia, ib);
      });
      continue;
    }
    // Turned: every pixel has its own source rows.
    auto one = [&](int x, int32_t fu, int32_t fv) {
      const int ix = fu >> 16, iy = fv >> 16;
      const uint32_t fx = (static_cast<uint32_t>(fu) >> 8) & 0xff;
      const uint32_t fy = (static_cast<uint32_t>(fv) >> 8) & 0xff;
      uint32_t t00, t10, t01, t11;
      if (ix >= src.x0 && iy >= src.y0 && ix + 1 < src.x1 && iy + 1 < src.y1) {
        const uint32_t* p = src.px + iy * src.stride + ix;
        t00 = p[0];
        t10 = p[1];
        t01 = p[src.stride];
        t11 = p[src.stride + 1];
      } else {
        t00 = src.At(ix, iy);
        t10 = src.At(ix + 1, iy);
        t01 = src.At(ix, iy + 1);
        t11 = src.At(ix + 1, iy + 1);
      }
      if ((t00 | t10 | t01 | t11) == 0) return;
      uint32_t s = Bilinear(t00, t10, t01, t11, fx, fy);
      if (!tint.identity) s = Apply(s, tint);
      row[x] = SampleOver(row[x], s);
    };
    Uncovered(r.xa, r.xb, cover, y, [&](int a, int b) {
      int32_t fu = r.fu + (a - r.xa) * r.du, fv = r.fv + (a - r.xa) * r.dv;
      int x = a;
      for (; x + 4 <= b; x += 4, fu += 4 * r.du, fv += 4 * r.dv) {
        int ix[4], iy[4];
        bool inside = true;
        for (int k = 0; k < 4; ++k) {
          ix[k] = (fu + k * r.du) >> 16;
          iy[k] = (fv + k * r.dv) >> 16;
          inside = inside && ix[k] >= src.x0 && iy[k] >= src.y0 && ix[k] + 1 < src.x1 &&
                   iy[k] + 1 < src.y1;
        }
        if (inside) {
          const uint32_t* top[4];
          const uint32_t* bottom[4];
          for (int k = 0; k < 4; ++k) {
            top[k] = src.px + iy[k] * src.stride + ix[k];
            bottom[k] = top[k] + src.stride;
          }
          Filter4(row + x, top, bottom, Steps4(fu, r.du), Steps4(fv, r.dv), lanes);
        } else {
          for (int k = 0; k < 4; ++k) one(x + k, fu + k * r.du, fv + k * r.dv);
        }
      }
      for (; x < b; ++x, fu += r.du, fv += r.dv) one(x, fu, fv);
    });
  }
}

// Unscaled copy of a whole image with its top-left at (ox, oy).
void BlitImage(uint32_t* frame, int stride, const SoftwareCanvas::Clip& clip,
               const SoftwareCanvas::ImageView& img, int ox, int oy, const Tint& tint,
               const int* cover) {
  const int x0 = std::max(clip.x0, ox), x1 = std::min(clip.x1, ox + img.w);
  const int y0 = std::max(clip.y0, oy), y1 = std::min(clip.y1, oy + img.h);
  for (int y = y0; y < y1; ++y) {
    uint32_t* d = frame + static_cast<ptrdiff_t>(y) * stride;
    const uint32_t* s = img.px + static_cast<ptrdiff_t>(y - oy) * img.w - ox;
    const int a = std::max(x0, ox + img.spans[2 * (y - oy)]);
    const int b = std::min(x1, ox + img.spans[2 * (y - oy) + 1]);
    if (tint.identity) {
      // Over an opaque run the source is the result: a plain copy.
      const int oa = ox + img.opaque[2 * (y - oy)], ob = ox + img.opaque[2 * (y - oy) + 1];
      Uncovered(a, b, cover, y, [&](int p, int q) {
        const int ca = std::clamp(oa, p, q), cb = std::clamp(ob, ca, q);
        for (int x = p; x < ca; ++x) d[x] = Over(d[x], s[x]);
        std::memcpy(d + ca, s + ca, sizeof(uint32_t) * (cb - ca));
        for (int x = cb; x < q; ++x) d[x] = Over(d[x], s[x]);
      });
    } else {
      Uncovered(a, b, cover, y, [&](int p, int q) {
        for (int x = p; x < q; ++x)
          if (s[x]) d[x] = Over(d[x], Apply(s[x], tint));
      });
    }
  }
}

// A coverage mask in one colour with its top-left at (ox, oy).
void BlitMask(uint32_t* frame, int stride, const SoftwareCanvas::Clip& clip,
              const SoftwareCanvas::MaskView& m, int ox, int oy, const Color& c, const int* cover) {
  if (c.a <= 0 || m.w == 0) return;
  uint32_t lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = Premultiplied({c.r, c.g, c.b, c.a * (i / 255.f)});
  const int x0 = std::max(clip.x0, ox), x1 = std::min(clip.x1, ox + m.w);
  const int y0 = std::max(clip.y0, oy), y1 = std::min(clip.y1, oy + m.h);
  for (int y = y0; y < y1; ++y) {
    uint32_t* d = frame + static_cast<ptrdiff_t>(y) * stride;
    const uint8_t* s = m.px + static_cast<ptrdiff_t>(y - oy) * m.w - ox;
    const int a = std::max(x0, ox + m.spans[2 * (y - oy)]);
    const int b = std::min(x1, ox + m.spans[2 * (y - oy) + 1]);
    Uncovered(a, b, cover, y, [&](int p, int q) {
      for (int x = p; x < q; ++x)
        if (s[x]) d[x] = Over(d[x], lut[s[x]]);
    });
  }
}

template <class T>
void ComputeSpans(const std::vector<T>& px, int w, int h, std::vector<int>& spans) {
  spans.assign(static_cast<size_t>(h) * 2, 0);
  for (int y = 0; y < h; ++y) {
    const T* row = px.data() + static_cast<size_t>(y) * w;
    int first = 0, end = w;
    while (first < w && row[first] == 0) ++first;
    while (end > first && row[end - 1] == 0) --end;
    spans[2 * y] = first;
    spans[2 * y + 1] = end;
  }
}

// Per row, the longest run [first, end) of fully opaque pixels (empty: 0, 0).
void ComputeOpaqueRuns(const std::vector<uint32_t>& px, int w, int h, std::vector<int>& runs) {
  runs.assign(static_cast<size_t>(h) * 2, 0);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = px.data() + static_cast<size_t>(y) * w;
    int best0 = 0, best1 = 0;
    for (int x = 0; x < w;) {
      if (row[x] < 0xff000000u) {
        ++x;
        continue;
      }
      int e = x;
      while (e < w && row[e] >= 0xff000000u) ++e;
      if (e - x > best1 - best0) {
        best0 = x;
        best1 = e;
      }
      x = e;
    }
    runs[2 * y] = best0;
    runs[2 * y + 1] = best1;
  }
}

bool ToImage(SDL_Surface* surface, SoftwareCanvas::Image& out) {
  SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return false;
  out.w = s->w;
  out.h = s->h;
  out.px.resize(static_cast<size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const uint32_t p = row[x], a = p >> 24;
      auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
      out.px[static_cast<size_t>(y) * s->w + x] =
          a == 0
              ? 0
              : (a << 24) | (pm((p >> 16) & 255) << 16) | (pm((p >> 8) & 255) << 8) | pm(p & 255);
    }
  }
  SDL_FreeSurface(s);
  ComputeSpans(out.px, out.w, out.h, out.spans);
  ComputeOpaqueRuns(out.px, out.w, out.h, out.opaque);
  return true;
}

uint64_t Hash(std::string_view s, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}
uint64_t MixHash(uint64_t h, uint64_t v) {
  return (h ^ (v + 0x9e3779b97f4a7c15ull)) * 1099511628211ull;
}

int WrapAlign(TextAlign a) {
  switch (a) {
    case TextAlign::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    default:
      return TTF_WRAPPED_ALIGN_CENTER;
  }
}

}  // namespace

SoftwareCanvas::SoftwareCanvas(FontLibrary& fonts, Window* window)
    : fonts_(fonts), window_(window) {
  static const bool pngReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  if (!pngReady)
    Log::Warning(std::string("render: PNG support failed to start: ") + IMG_GetError());
}

SoftwareCanvas::~SoftwareCanvas() = default;

bool SoftwareCanvas::Begin(int w, int h, const Viewport&) {
  Flush();
  w = std::max(1, w);
  h = std::max(1, h);
  if (w != width_ || h != height_) {
    frame_.assign(static_cast<size_t>(w) * h, 0xff000000u);
    width_ = w;
    height_ = h;
  }
  clips_.clear();
  clips_.push_back({0, 0, width_, height_});
  return true;
}

void SoftwareCanvas::End() {
  Flush();
  ++frameCount_;
  refinesThisFrame_ = 0;
  if (frameCount_ % kTextIdleFrames == 0) DropIdle();
}

void SoftwareCanvas::SkipFrame() {
  ++frameCount_;
  if (frameCount_ % kTextIdleFrames == 0) DropIdle();
}

void SoftwareCanvas::DropIdle() {
  std::erase_if(texts_, [&](const auto& kv) {
    if (kv.second.lastUsed + kTextIdleFrames >= frameCount_) return false;
    cacheBytes_ -= static_cast<int64_t>(kv.second.glyphs.px.size() + kv.second.outline.px.size());
    return true;
  });
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    std::erase_if(it->second.sizes, [&](const SpriteTexture& t) {
      if (t.lastUsed + kSpriteIdleFrames >= frameCount_) return false;
      cacheBytes_ -= static_cast<int64_t>(t.image.px.size() * 4);
      return true;
    });
    it = it->second.sizes.empty() && !it->second.failed ? sprites_.erase(it) : std::next(it);
  }
}

void SoftwareCanvas::DropCaches() {
  Flush();
  sprites_.clear();
  texts_.clear();
  cacheBytes_ = 0;
}

void SoftwareCanvas::Present() {
  if (!window_ || width_ == 0) return;
  Flush();
  window_->Present(frame_.data(), width_, height_, width_);
  ++uploads_;
}

void SoftwareCanvas::ApplyEffect(CameraEffect& effect, double time) {
  PixelBuffer px = pixels();
  if (px.width() > 0) effect.Apply(px, time);
}

RenderBackend::Stats SoftwareCanvas::stats() const {
  Stats s;
  s.spriteImagesMade = spriteImagesMade_;
  s.textImagesMade = textImagesMade_;
  s.drawCalls = commandsRun_;
  s.uploads = uploads_;
  s.cacheBytes = cacheBytes_;
  return s;
}

void SoftwareCanvas::Clear(const Color& c) {
  if (width_ == 0) return;
  Command cmd;
  cmd.kind = Command::Kind::Clear;
  cmd.clip = {0, 0, width_, height_};
  cmd.color = c;
  commands_.push_back(cmd);
}

SoftwareCanvas::SpriteTexture* SoftwareCanvas::TextureFor(const Sprite& sprite, float scale) {
  SpriteTextures& all = sprites_[&sprite];
  if (all.serial != sprite.serial()) {
    for (const SpriteTexture& t : all.sizes)
      cacheBytes_ -= static_cast<int64_t>(t.image.px.size() * 4);
    all = {};
    all.serial = sprite.serial();
  }
  if (all.failed) return nullptr;
  const bool svg = sprite.format() == Sprite::Format::Svg;
  if (svg) {
    const float side = std::max(sprite.size().x, sprite.size().y);
    scale = std::clamp(scale, 1.f / side, kMaxTextureSide / side);
  } else {
    scale = 1;  // a PNG has one size; it is filtered to the others
  }
  // The closest rasterised size within the tolerance, else a new one.
  SpriteTexture* best = nullptr;
  float bestOff = 1e30f;
  for (SpriteTexture& t : all.sizes) {
    if (scale > t.scale * kGrowFactor || scale < t.scale * kShrinkFactor) continue;
    const float off = std::fabs(std::log(scale / t.scale));
    if (off < bestOff) {
      bestOff = off;
      best = &t;
    }
  }
  const bool refine =
      best && bestOff > std::log(kRefineFactor) && refinesThisFrame_ < kRefinesPerFrame;
  if (best && !refine) {
    best->lastUsed = frameCount_;
    return best;
  }
  if (refine) ++refinesThisFrame_;

  SDL_RWops* rw =
      SDL_RWFromConstMem(sprite.bytes().data(), static_cast<int>(sprite.bytes().size()));
  SDL_Surface* img = nullptr;
  if (svg) {
    const int w = std::max(1, static_cast<int>(std::ceil(sprite.size().x * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(sprite.size().y * scale)));
    img = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
  } else {
    img = IMG_Load_RW(rw, 1);
  }
  Image image;
  if (!img || !ToImage(img, image) || image.w == 0 || image.h == 0) {
    Log::Error("sprite " + sprite.filePath() + ": cannot be drawn (" + IMG_GetError() +
               "); it is left out");
    if (img) SDL_FreeSurface(img);
    for (const SpriteTexture& t : all.sizes)
      cacheBytes_ -= static_cast<int64_t>(t.image.px.size() * 4);
    all.sizes.clear();
    all.failed = true;
    return nullptr;
  }
  SDL_FreeSurface(img);
  if (all.sizes.size() >= kSizesPerSprite) {
    // Drop the size shown least recently; queued drawing may still read it.
    Flush();
    auto oldest = std::min_element(
        all.sizes.begin(), all.sizes.end(),
        [](const SpriteTexture& a, const SpriteTexture& b) { return a.lastUsed < b.lastUsed; });
    cacheBytes_ -= static_cast<int64_t>(oldest->image.px.size() * 4);
    all.sizes.erase(oldest);
  }
  ++spriteImagesMade_;
  cacheBytes_ += static_cast<int64_t>(image.px.size() * 4);
  SpriteTexture t;
  t.image = std::move(image);
  t.scale = static_cast<float>(t.image.w) / sprite.size().x;
  t.lastUsed = frameCount_;
  all.sizes.push_back(std::move(t));
  return &all.sizes.back();
}

void SoftwareCanvas::DrawQuad(const Sprite& sprite, const Vec2 corners[4], const Color& tint) {
  if (width_ == 0 || tint.a <= 0) return;
  Vec2 p[4];
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (int i = 0; i < 4; ++i) {
    p[i] = {corners[i].x, FlipY(corners[i].y)};
    minX = std::min(minX, p[i].x);
    maxX = std::max(maxX, p[i].x);
    minY = std::min(minY, p[i].y);
    maxY = std::max(maxY, p[i].y);
  }
  if (maxX < 0 || maxY < 0 || minX > width_ || minY > height_) return;
  const Vec2 ex = p[2] - p[3];  // the image's top edge, left to right
  const Vec2 ey = p[0] - p[3];  // its left edge, top to bottom
  const float w = ex.Length(), h = ey.Length();
  if (w < 0.01f || h < 0.01f) return;
  SpriteTexture* t = TextureFor(sprite, std::max(w / sprite.size().x, h / sprite.size().y));
  if (!t) return;
  const Image& img = t->image;
  // Upright, unmirrored and within a pixel of the image's own size: a plain copy, which is
  // both much faster than filtering and sharper.
  if (std::fabs(ex.y) < 1e-3f && std::fabs(ey.x) < 1e-3f && ex.x > 0 && ey.y > 0 &&
      std::fabs(w - img.w) < 1.5f && std::fabs(h - img.h) < 1.5f) {
    const float cx = (p[0].x + p[2].x) * 0.5f, cy = (p[0].y + p[2].y) * 0.5f;
    Command cmd;
    cmd.kind = Command::Kind::Image;
    cmd.clip = clip();
    cmd.image = {img.px.data(), img.spans.data(), img.opaque.data(), img.w, img.h};
    cmd.ox = static_cast<int>(std::lround(cx - img.w * 0.5f));
    cmd.oy = static_cast<int>(std::lround(cy - img.h * 0.5f));
    cmd.color = tint;
    commands_.push_back(cmd);
    return;
  }
  Command cmd;
  cmd.kind = Command::Kind::Affine;
  cmd.clip = clip();
  cmd.image = {img.px.data(), img.spans.data(), img.opaque.data(), img.w, img.h};
  cmd.window = {0, 0, img.w, img.h};
  cmd.origin = p[3];
  cmd.ex = ex / static_cast<float>(img.w);
  cmd.ey = ey / static_cast<float>(img.h);
  cmd.color = tint;
  commands_.push_back(cmd);
}

void SoftwareCanvas::DrawSprite(const Sprite& sprite, const Rect& r, const SpriteDrawOptions& o) {
  if (width_ == 0 || o.tint.a <= 0 || r.width <= 0 || r.height <= 0) return;
  Rect box = r;
  const Vec2 natural = sprite.size();
  if (o.preserveAspect && natural.x > 0 && natural.y > 0) {
    const float s = std::min(r.width / natural.x, r.height / natural.y);
    box.width = natural.x * s;
    box.height = natural.y * s;
    box.x = r.x + (r.width - box.width) * 0.5f;
    box.y = r.y + (r.height - box.height) * 0.5f;
  }
  const bool sliced =
      o.borderLeft > 0 || o.borderRight > 0 || o.borderTop > 0 || o.borderBottom > 0;
  if (!sliced) {
    const Vec2 pivot{box.x + o.pivot.x * box.width, box.y + o.pivot.y * box.height};
    const float rad = o.rotation * mathf::kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    auto turn = [&](Vec2 q) {
      const Vec2 d = q - pivot;
      return Vec2{pivot.x + d.x * cs - d.y * sn, pivot.y + d.x * sn + d.y * cs};
    };
    const float x0 = box.x, x1 = box.x + box.width, y0 = box.y, y1 = box.y + box.height;
    Vec2 c[4] = {turn({x0, y0}), turn({x1, y0}), turn({x1, y1}), turn({x0, y1})};
    if (o.flipX) {
      std::swap(c[0], c[1]);
      std::swap(c[2], c[3]);
    }
    DrawQuad(sprite, c, o.tint);
    return;
  }
  // 9-slice: corners keep their size, edges stretch one way, the middle both.
  SpriteTexture* t = TextureFor(sprite, o.borderScale);
  if (!t) return;
  const Image& img = t->image;
  const float ts = static_cast<float>(img.w) / natural.x;  // image pixels per sprite pixel
  const int sx[4] = {0, static_cast<int>(std::lround(o.borderLeft * ts)),
                     img.w - static_cast<int>(std::lround(o.borderRight * ts)), img.w};
  const int sy[4] = {0, static_cast<int>(std::lround(o.borderTop * ts)),
                     img.h - static_cast<int>(std::lround(o.borderBottom * ts)), img.h};
  float l = o.borderLeft * o.borderScale, rr = o.borderRight * o.borderScale;
  float tp = o.borderTop * o.borderScale, bt = o.borderBottom * o.borderScale;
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
  const float top = FlipY(box.y + box.height);
  const float dx[4] = {box.x, box.x + l, box.x + box.width - rr, box.x + box.width};
  const float dy[4] = {top, top + tp, top + box.height - bt, top + box.height};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const int sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
      const float dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      // Snap each piece to whole pixels so neighbours share their edges exactly.
      const float ax = std::round(dx[i]), bx = std::round(dx[i + 1]);
      const float ay = std::round(dy[j]), by = std::round(dy[j + 1]);
      if (bx <= ax || by <= ay) continue;
      Command cmd;
      cmd.kind = Command::Kind::Affine;
      cmd.clip = clip();
      cmd.image = {img.px.data(), img.spans.data(), img.opaque.data(), img.w, img.h};
      cmd.window = {sx[i], sy[j], sx[i + 1], sy[j + 1]};
      cmd.clampWindow = true;
      cmd.origin = {ax, ay};
      cmd.ex = {(bx - ax) / sw, 0};
      cmd.ey = {0, (by - ay) / sh};
      cmd.color = o.tint;
      commands_.push_back(cmd);
    }
}

void SoftwareCanvas::FillRect(const Rect& r, const Color& c) {
  if (width_ == 0 || c.a <= 0) return;
  const Clip& cl = clip();
  Command cmd;
  cmd.kind = Command::Kind::Fill;
  cmd.clip = {std::max(cl.x0, static_cast<int>(std::lround(r.x))),
              std::max(cl.y0, static_cast<int>(std::lround(FlipY(r.y + r.height)))),
              std::min(cl.x1, static_cast<int>(std::lround(r.x + r.width))),
              std::min(cl.y1, static_cast<int>(std::lround(FlipY(r.y))))};
  if (cmd.clip.x0 >= cmd.clip.x1 || cmd.clip.y0 >= cmd.clip.y1) return;
  cmd.color = c;
  commands_.push_back(cmd);
}

void SoftwareCanvas::DrawTriangles(const Vec2* positions, const Color* colors, int vertexCount,
                                   const int* indices, int indexCount) {
  if (width_ == 0 || vertexCount < 3) return;
  Command cmd;
  cmd.kind = Command::Kind::Triangles;
  cmd.clip = clip();
  cmd.first = static_cast<int>(triIndices_.size());
  const int base = static_cast<int>(triPositions_.size());
  for (int i = 0; i < vertexCount; ++i) {
    triPositions_.push_back({positions[i].x, FlipY(positions[i].y)});
    triColors_.push_back(colors[i]);
  }
  for (int t = 0; t + 2 < indexCount; t += 3) {
    const int ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
    if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount || ib >= vertexCount || ic >= vertexCount)
      continue;
    triIndices_.push_back(base + ia);
    triIndices_.push_back(base + ib);
    triIndices_.push_back(base + ic);
  }
  cmd.count = static_cast<int>(triIndices_.size()) - cmd.first;
  if (cmd.count > 0) commands_.push_back(cmd);
}

void SoftwareCanvas::FillTriangles(const Command& cmd, const Clip& cl, const int* cover) {
  for (int t = cmd.first; t + 2 < cmd.first + cmd.count; t += 3) {
    int ia = triIndices_[t], ib = triIndices_[t + 1], ic = triIndices_[t + 2];
    Vec2 a = triPositions_[ia], b = triPositions_[ib], c = triPositions_[ic];
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-6f) continue;
    if (area < 0) {
      std::swap(b, c);
      std::swap(ib, ic);
      area = -area;
    }
    const Color &ca = triColors_[ia], &cb = triColors_[ib], &cc = triColors_[ic];
    const int x0 = std::max(cl.x0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(cl.x1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(cl.y0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(cl.y1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    const float inv = 1.f / area;
    for (int y = y0; y < y1; ++y) {
      uint32_t* row = frame_.data() + static_cast<ptrdiff_t>(y) * width_;
      const float py = y + 0.5f;
      Uncovered(x0, x1, cover, y, [&](int xa, int xb) {
        for (int x = xa; x < xb; ++x) {
          const float px = x + 0.5f;
          // Half-open on two edges so triangles that share an edge do not blend it twice.
          const float w0 = (c.x - b.x) * (py - b.y) - (c.y - b.y) * (px - b.x);
          const float w1 = (a.x - c.x) * (py - c.y) - (a.y - c.y) * (px - c.x);
          const float w2 = area - w0 - w1;
          if (w0 < 0 || w1 < 0 || w2 <= 0) continue;
          const float l0 = w0 * inv, l1 = w1 * inv, l2 = w2 * inv;
          const Color col{ca.r * l0 + cb.r * l1 + cc.r * l2, ca.g * l0 + cb.g * l1 + cc.g * l2,
                          ca.b * l0 + cb.b * l1 + cc.b * l2, ca.a * l0 + cb.a * l1 + cc.a * l2};
          row[x] = Over(row[x], Premultiplied(col));
        }
      });
    }
  }
}

namespace {

Source SourceOf(const SoftwareCanvas::ImageView& img, const SoftwareCanvas::Clip& window,
                bool clamp) {
  return {img.px, img.spans, img.w, window.x0, window.y0, window.x1, window.y1, clamp};
}

// Layers narrower than this are not worth planning cover for.
constexpr int kMinCoverWidth = 128;
// At most this many opaque layers per flush hide what is under them.
constexpr int kMaxCoverLayers = 12;

}  // namespace

void SoftwareCanvas::Execute(const Command& cmd, int y0, int y1) {
  Clip cl = cmd.clip;
  cl.y0 = std::max(cl.y0, y0);
  cl.y1 = std::min(cl.y1, y1);
  if (cl.y0 >= cl.y1 || cl.x0 >= cl.x1) return;
  const int* cover = cmd.cover >= 0 ? cover_.data() + cmd.cover : nullptr;
  switch (cmd.kind) {
    case Command::Kind::Clear:
    case Command::Kind::Fill: {
      const uint32_t s = cmd.kind == Command::Kind::Clear
                             ? Premultiplied({cmd.color.r, cmd.color.g, cmd.color.b, 1})
                             : Premultiplied(cmd.color);
      for (int y = cl.y0; y < cl.y1; ++y) {
        uint32_t* d = frame_.data() + static_cast<ptrdiff_t>(y) * width_;
        Uncovered(cl.x0, cl.x1, cover, y, [&](int a, int b) {
          if ((s >> 24) == 255)
            std::fill(d + a, d + b, s);
          else
            for (int x = a; x < b; ++x) d[x] = Over(d[x], s);
        });
      }
      break;
    }
    case Command::Kind::Image:
      BlitImage(frame_.data(), width_, cl, cmd.image, cmd.ox, cmd.oy, MakeTint(cmd.color), cover);
      break;
    case Command::Kind::Affine: {
      const Source src = SourceOf(cmd.image, cmd.window, cmd.clampWindow);
      const AffineMap m = MapAffine(cmd.clip, src, cmd.origin, cmd.ex, cmd.ey);
      BlitAffine(frame_.data(), width_, cl.y0, cl.y1, m, src, MakeTint(cmd.color), cover);
      break;
    }
    case Command::Kind::Mask:
      BlitMask(frame_.data(), width_, cl, cmd.mask, cmd.ox, cmd.oy, cmd.color, cover);
      break;
    case Command::Kind::Triangles:
      FillTriangles(cmd, cl, cover);
      break;
  }
}

bool SoftwareCanvas::MayCover(const Command& cmd) {
  const Clip& cl = cmd.clip;
  if (cl.x1 - cl.x0 < kMinCoverWidth || cl.y0 >= cl.y1) return false;
  switch (cmd.kind) {
    case Command::Kind::Fill:
      return (Premultiplied(cmd.color) >> 24) == 255;
    case Command::Kind::Image:
      // A tint keeps opaque texels opaque as long as it does not fade them.
      return MakeTint(cmd.color).a == 256 && cmd.image.opaque && cmd.image.w >= kMinCoverWidth;
    case Command::Kind::Affine:
      return MakeTint(cmd.color).a == 256 && cmd.image.opaque &&
             std::fabs(cmd.ex.x) * (cmd.window.x1 - cmd.window.x0) >= kMinCoverWidth;
    default:
      return false;
  }
}

bool SoftwareCanvas::OpaqueRows(const Command& cmd, int* rows) const {
  const Clip& cl = cmd.clip;
  bool any = false;
  auto mark = [&](int y, int a, int b) {
    a = std::max(a, cl.x0);
    b = std::min(b, cl.x1);
    if (a >= b) return;
    rows[2 * y] = a;
    rows[2 * y + 1] = b;
    any = true;
  };
  switch (cmd.kind) {
    case Command::Kind::Fill:
      for (int y = cl.y0; y < cl.y1; ++y) mark(y, cl.x0, cl.x1);
      return any;
    case Command::Kind::Image: {
      const int y0 = std::max(cl.y0, cmd.oy), y1 = std::min(cl.y1, cmd.oy + cmd.image.h);
      for (int y = y0; y < y1; ++y) {
        const int* run = cmd.image.opaque + 2 * (y - cmd.oy);
        mark(y, cmd.ox + run[0], cmd.ox + run[1]);
      }
      return any;
    }
    case Command::Kind::Affine: {
      const Source src = SourceOf(cmd.image, cmd.window, cmd.clampWindow);
      const AffineMap m = MapAffine(cl, src, cmd.origin, cmd.ex, cmd.ey);
      if (!m.ok || m.cx1 - m.cx0 < kMinCoverWidth) return false;
      for (int y = m.y0; y < m.y1; ++y) {
        AffineRow r;
        if (!RowOf(m, src, y, r) || r.dv != 0) continue;
        // As BlitAffine's upright rows: a pixel whose four taps are opaque texels of the
        // window's interior is drawn opaque.
        const int iy = r.fv >> 16;
        const int ry0 = src.clamp ? std::clamp(iy, src.y0, src.y1 - 1) : iy;
        const int ry1 = src.clamp ? std::clamp(iy + 1, src.y0, src.y1 - 1) : iy + 1;
        if (ry0 < src.y0 || ry0 >= src.y1 || ry1 < src.y0 || ry1 >= src.y1) continue;
        const int* o0 = cmd.image.opaque + 2 * ry0;
        const int* o1 = cmd.image.opaque + 2 * ry1;
        const int lo = std::max({src.x0, o0[0], o1[0]});
        const int hi = std::min({src.x1, o0[1], o1[1]}) - 2;
        int ia, ib;
        InnerRun(r.xa, r.xb, r.fu, r.du, lo, hi, ia, ib);
        mark(y, ia, ib);
      }
      return any;
    }
    default:
      return false;
  }
}

void SoftwareCanvas::PlanCover() {
  cover_.clear();
  const size_t rowInts = static_cast<size_t>(height_) * 2;
  int layers = 0;
  int below = -1;  // cover of the commands after the one looked at
  for (size_t i = commands_.size(); i-- > 0;) {
    Command& c = commands_[i];
    c.cover = below;
    if (layers >= kMaxCoverLayers || !MayCover(c)) continue;
    const size_t at = cover_.size();
    cover_.resize(at + rowInts, 0);
    int* rows = cover_.data() + at;
    if (!OpaqueRows(c, rows)) {
      cover_.resize(at);
      continue;
    }
    if (below >= 0) {
      // Joins the runs of the layers above: one run per row, the union where they touch,
      // else the wider.
      const int* up = cover_.data() + below;
      for (int y = 0; y < height_; ++y) {
        const int ua = up[2 * y], ub = up[2 * y + 1];
        if (ua >= ub) continue;
        int a = rows[2 * y], b = rows[2 * y + 1];
        if (a < b && ua <= b && ub >= a) {
          a = std::min(a, ua);
          b = std::max(b, ub);
        } else if (a >= b || ub - ua > b - a) {
          a = ua;
          b = ub;
        }
        rows[2 * y] = a;
        rows[2 * y + 1] = b;
      }
    }
    below = static_cast<int>(at);
    ++layers;
  }
}

void SoftwareCanvas::Flush() {
  if (commands_.empty()) return;
  PlanCover();
  commandsRun_ += static_cast<int64_t>(commands_.size());
  RowWorkers::Run(height_, [this](int y0, int y1) {
    for (const Command& c : commands_) Execute(c, y0, y1);
  });
  commands_.clear();
  triPositions_.clear();
  triColors_.clear();
  triIndices_.clear();
}

bool SoftwareCanvas::MakeMask(std::string_view utf8, const TextStyle& style, int outline, int wrap,
                              Mask& out) {
  TTF_Font* font = fonts_.Get(style.font, FontLibrary::PixelSize(style.size), style.bold, outline);
  if (!font) return false;
  scratch_.assign(utf8);
  TTF_SetFontWrappedAlign(font, WrapAlign(style.align));
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, scratch_.c_str(), {255, 255, 255, 255},
                                                  static_cast<Uint32>(wrap));
  if (!s) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return false;
  out.w = argb->w;
  out.h = argb->h;
  out.px.resize(static_cast<size_t>(out.w) * out.h);
  for (int y = 0; y < out.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        y * argb->pitch);
    for (int x = 0; x < out.w; ++x) out.px[static_cast<size_t>(y) * out.w + x] = row[x] >> 24;
  }
  SDL_FreeSurface(argb);
  ComputeSpans(out.px, out.w, out.h, out.spans);
  return true;
}

SoftwareCanvas::TextTexture* SoftwareCanvas::TextFor(std::string_view utf8, const TextStyle& style,
                                                     float width) {
  const int px = FontLibrary::PixelSize(style.size);
  const int outlinePx = FontLibrary::OutlinePixels(style);
  const int wrap = style.wrap ? std::max(1, static_cast<int>(width)) : 0;
  const int align = static_cast<int>(style.align);
  uint64_t key = MixHash(MixHash(MixHash(Hash(style.font, Hash(utf8)), px), outlinePx), wrap);
  key = MixHash(MixHash(key, align), style.bold);
  TextTexture& e = texts_[key];
  const bool same = e.glyphs.w > 0 && e.text == utf8 && e.px == px && e.outlinePx == outlinePx &&
                    e.wrap == wrap && e.align == align && e.bold == style.bold &&
                    e.font == style.font;
  if (!same) {
    if (e.glyphs.w > 0) Flush();  // queued drawing may still read the old masks
    cacheBytes_ -= static_cast<int64_t>(e.glyphs.px.size() + e.outline.px.size());
    e = {};
    if (!MakeMask(utf8, style, 0, wrap, e.glyphs)) return nullptr;
    ++textImagesMade_;
    if (outlinePx > 0) MakeMask(utf8, style, outlinePx, wrap, e.outline);
    cacheBytes_ += static_cast<int64_t>(e.glyphs.px.size() + e.outline.px.size());
    e.text.assign(utf8);
    e.px = px;
    e.outlinePx = outlinePx;
    e.wrap = wrap;
    e.align = align;
    e.bold = style.bold;
    e.font = style.font;
  }
  e.lastUsed = frameCount_;
  return &e;
}

void SoftwareCanvas::DrawText(std::string_view utf8, const Rect& r, const TextStyle& style) {
  if (width_ == 0 || utf8.empty()) return;
  TextTexture* e = TextFor(utf8, style, r.width);
  if (!e) return;
  const int w = e->glyphs.w, h = e->glyphs.h;
  float x = r.x;
  if (style.align == TextAlign::Center) x = r.x + (r.width - w) * 0.5f;
  if (style.align == TextAlign::Right) x = r.x + r.width - w;
  float topUp = r.y + r.height;  // top edge of the text block, y up
  if (style.verticalAlign == TextVerticalAlign::Middle) topUp = r.y + (r.height + h) * 0.5f;
  if (style.verticalAlign == TextVerticalAlign::Bottom) topUp = r.y + h;
  const int ix = static_cast<int>(std::lround(x));
  const int iy = static_cast<int>(std::lround(FlipY(topUp)));
  const bool outlined = e->outline.w > 0;
  const int o = outlined ? e->outlinePx : 0;
  if (style.shadow) {
    const int sx = static_cast<int>(std::lround(style.shadowOffset.x));
    const int sy = static_cast<int>(std::lround(-style.shadowOffset.y));
    AddMask(outlined ? e->outline : e->glyphs, ix - o + sx, iy - o + sy, style.shadowColor);
  }
  if (outlined) AddMask(e->outline, ix - o, iy - o, style.outlineColor);
  AddMask(e->glyphs, ix, iy, style.color);
}

void SoftwareCanvas::AddMask(const Mask& m, int ox, int oy, const Color& c) {
  if (m.w == 0 || c.a <= 0) return;
  Command cmd;
  cmd.kind = Command::Kind::Mask;
  cmd.clip = clip();
  cmd.mask = {m.px.data(), m.spans.data(), m.w, m.h};
  cmd.ox = ox;
  cmd.oy = oy;
  cmd.color = c;
  commands_.push_back(cmd);
}

void SoftwareCanvas::PushClip(const Rect& r) {
  if (width_ == 0) return;
  const Clip& o = clip();
  Clip c{std::max(o.x0, static_cast<int>(std::floor(r.x))),
         std::max(o.y0, static_cast<int>(std::floor(FlipY(r.y + r.height)))),
         std::min(o.x1, static_cast<int>(std::ceil(r.x + r.width))),
         std::min(o.y1, static_cast<int>(std::ceil(FlipY(r.y))))};
  c.x1 = std::max(c.x0, c.x1);
  c.y1 = std::max(c.y0, c.y1);
  clips_.push_back(c);
}

void SoftwareCanvas::PopClip() {
  if (clips_.size() > 1) clips_.pop_back();
}

PixelBuffer SoftwareCanvas::pixels() {
  if (width_ == 0) return {};
  Flush();
  return PixelBuffer(frame_.data(), width_, height_, width_);
}

bool SoftwareCanvas::SavePng(const std::string& path) {
  if (width_ == 0) return false;
  Flush();
  // RGB888 ignores the top byte, so passes that leave alpha untouched or not both save opaque.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(frame_.data(), width_, height_, 32,
                                                      width_ * 4, SDL_PIXELFORMAT_RGB888);
  if (!s) {
    Log::Error("screenshot " + path + ": cannot wrap the frame (" + SDL_GetError() + ")");
    return false;
  }
  // Through a file of our own: the image library does not report a failed flush or close, so
  // a PNG that a full disk (or /dev/full) cut short would pass for written.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    Log::Error("screenshot " + path + ": cannot write (" + std::strerror(errno) + ")");
    SDL_FreeSurface(s);
    return false;
  }
  SDL_RWops* out = SDL_RWFromFP(file, SDL_FALSE);
  bool ok = out && IMG_SavePNG_RW(s, out, 1) == 0;
  std::string why = ok ? "" : IMG_GetError();
  SDL_FreeSurface(s);
  if (std::fflush(file) != 0 || std::ferror(file)) {
    if (ok) why = std::strerror(errno);
    ok = false;
  }
  if (std::fclose(file) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  if (!ok) Log::Error("screenshot " + path + ": cannot write (" + why + ")");
  // A scene opens under a fade, so a picture taken at its first moments is one flat colour:
  // saved as asked, but worth a word to whoever chose the moment.
  if (ok && std::all_of(frame_.begin(), frame_.end(), [first = frame_[0] & 0xFFFFFFu](uint32_t p) {
        return (p & 0xFFFFFFu) == first;
      }))
    Log::Warning("screenshot " + path +
                 ": the whole frame is one colour (a scene opens under a fade of about a "
                 "second; take the picture later with --at)");
  return ok;
}

}  // namespace cc
