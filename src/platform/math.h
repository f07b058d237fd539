/*
 * Plain value types with inline arithmetic, and scalar helpers in mathf on which the vector Lerp
 * overloads build. The defaulted == operators compare members exactly, while mathf::Approximately
 * allows for rounding. Bounds is held as a centre and half size, Rect as a corner and full size,
 * so their numbers cannot be swapped directly.
 */
#pragma once
// Small value types shared by the engine and the game: vectors, colours, rectangles, bounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace cc {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  // Skips the square root; compare it with a squared limit.
  float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float l = Length();
    // A length of 1e-6 or less, or NaN, gives the zero vector instead of a wild division, so
    // callers cannot count on a unit result. (3, 4) gives (0.6, 0.8).
    return l > 1e-6f ? Vec2{x / l, y / l} : Vec2{};
  }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};
constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like a 2D engine's
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // z counts too: points with equal x and y can still be apart. Take xy() first for a flat
  // distance.
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};

// Colour with every channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Multiplies alpha as well and does not clamp; White() leaves the other colour unchanged.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static Color Lerp(const Color& x, const Color& y, float t);
  // Standard hexcone model, every component 0..1. Hue wraps to [0, 1).
  static void RGBToHSV(const Color& c, float& h, float& s, float& v);
  static Color HSVToRGB(float h, float s, float v, float a = 1);
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Axis-aligned box in world units.
struct Bounds {
  Vec2 center;
  Vec2 extents;  // half size
  Vec2 min() const { return center - extents; }
  Vec2 max() const { return center + extents; }
  Vec2 size() const { return extents * 2; }
  // Edges count as inside; a negative extent on either axis contains nothing.
  bool Contains(Vec2 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x &&
           p.y >= center.y - extents.y && p.y <= center.y + extents.y;
  }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
};

// 32 layers, one bit each.
struct LayerMask {
  uint32_t bits = 0;
  constexpr bool Contains(int layer) const {
    // The range test must come first, since shifting by a negative count or by 32 or more is
    // undefined.
    return layer >= 0 && layer < 32 && (bits & (1u << layer)) != 0;
  }
  constexpr void Add(int layer) {
    // Layers out of range are ignored. Adding 0 and 3 to an empty mask gives bits 9.
    if (layer >= 0 && layer < 32) bits |= 1u << layer;
  }
  constexpr bool operator==(const LayerMask&) const = default;
};

namespace mathf {
constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;
inline float Clamp(float v, float lo, float hi) {
  // The upper limit is applied last, so it wins if lo is above hi. A NaN v comes back as NaN.
  return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.f, 1.f);
}
inline float Lerp(float a, float b, float t) {
  // t is clamped, so Lerp(10, 20, 1.5) stays at 20. Rounding in b - a means t = 1 need not return
  // b bit for bit.
  return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
  // Extrapolates outside 0..1: (10, 20, 1.5) gives 25.
  return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
  // Equal ends would divide by zero, so they give 0. Reversed ends work: (10, 0, 4) gives 0.6.
  return a == b ? 0.f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float cur, float target, float maxDelta) {
  // Returning target itself makes arrival exact: 9.5 towards 10 by 1 gives 10, not 10.5. A
  // negative maxDelta moves away from the target.
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Sign counts 0 as positive; SignOrZero gives 0 for it (a push from straight above goes nowhere).
inline float Sign(float v) {
  return v >= 0 ? 1.f : -1.f;
}
inline float SignOrZero(float v) {
  return v > 0 ? 1.f : (v < 0 ? -1.f : 0.f);
}
inline bool Approximately(float a, float b) {
  // The tolerance is 1e-5 up to magnitude 1 and grows with the larger value beyond it, about 0.01
  // at 1000. Two equal infinities do not match, as their difference is NaN.
  return std::fabs(a - b) < 1e-5f * std::max(1.f, std::max(std::fabs(a), std::fabs(b)));
}
// A float's bits, for comparisons that must tell -0 from 0 and see a NaN as itself (memcpy:
// the browser build's C++ library has no std::bit_cast).
inline uint32_t Bits(float v) {
  uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  // Each component uses the scalar Lerp, so t is clamped here too.
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
}  // namespace mathf

}  // namespace cc
