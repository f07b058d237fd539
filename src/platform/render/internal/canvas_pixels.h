#pragma once
// Engine-internal: the software canvas's pixel arithmetic, shared by its drawing loops.
#include <cstdint>

#include "platform/math.h"

namespace cc::canvas {

// Pixel arithmetic on 0xAARRGGBB words; sources are premultiplied.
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

inline Tint MakeTint(const Color& c) {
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

inline uint32_t Premultiplied(const Color& c) {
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

}  // namespace cc::canvas
