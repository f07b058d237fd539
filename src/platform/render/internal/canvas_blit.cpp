#include "platform/render/internal/canvas_blit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/internal/canvas_pixels.h"

namespace cc::canvas {
namespace {

// The same filtering and blending, four pixels at a time on 128-bit vectors (SSE2, NEON):
// 16-bit lanes hold a channel each, as in the scalar words of canvas_pixels.h.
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

inline TintLanes LanesOf(const Tint& t) {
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
inline int UprightRun4(uint32_t* row, int a, int b, int32_t fu, int32_t du, const uint32_t* r0,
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

// Steps k >= 0 before fu + k·du (du > 0) reaches at least t.
inline int64_t StepsTo(int64_t fu, int64_t du, int64_t t) {
  return t <= fu ? 0 : (t - fu + du - 1) / du;
}
// How many steps k >= 0 keep fu + k·du (du > 0) at most t.
inline int64_t StepsWithin(int64_t fu, int64_t du, int64_t t) {
  return t < fu ? 0 : (t - fu) / du + 1;
}

}  // namespace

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

void InnerRun(int xa, int xb, int32_t fu, int32_t du, int lo, int hi, int& ia, int& ib) {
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
}  // namespace cc::canvas
