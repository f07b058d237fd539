// Codecs of plain values: numbers, flags, text, colours, vectors, layer masks and enums.
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/internal/content_loader.h"
#include "platform/internal/field_codec.h"
#include "platform/internal/float_text.h"

namespace cc {
namespace {

using json = nlohmann::json;

// is_number comes first because get<double> throws on a value such as a string.
bool FiniteNumber(const json& j) {
  return j.is_number() && std::isfinite(j.get<double>());
}

// Gives plain values a Copy that is a mere assignment. remap goes unused because V holds no object
// id; a type that does hold one needs a codec that remaps it, as RefCodec does.
template <class V, FieldKind K>
class Simple : public FieldCodec {
 public:
  FieldKind kind() const override { return K; }
  void Copy(void* dst, const void* src, const RemapFn&) const override {
    *static_cast<V*>(dst) = *static_cast<const V*>(src);
  }
};

class FloatCodec : public Simple<float, FieldKind::Float> {
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    if (!FiniteNumber(j)) return ctx.Error(p, "expected a finite number"), false;
    double d = j.get<double>();
    // Just under the largest float, about 3.4e38, so the conversion below cannot become infinite;
    // 3.2e38 is refused though a float could hold it.
    if (std::fabs(d) > 3.0e38) return ctx.Error(p, "number out of range"), false;
    *static_cast<float*>(v) = static_cast<float>(d);
    return true;
  }
  // The shortest decimal that reads back as the same float (0.85, not 0.8500000238418579).
  bool Save(const void* v, json& out) const override {
    out = ShortestFloatAsDouble(*static_cast<const float*>(v));
    return true;
  }
};

class IntCodec : public Simple<int, FieldKind::Int> {
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    if (!FiniteNumber(j)) return ctx.Error(p, "expected an integer"), false;
    double d = j.get<double>();
    // Whole numbers written as 3.0 pass and 3.5 does not. The range is checked in double, which
    // holds each 32-bit integer exactly, and before the cast, whose result is undefined beyond the
    // range of int.
    if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
      return ctx.Error(p, "expected a 32-bit integer"), false;
    *static_cast<int*>(v) = static_cast<int>(d);
    return true;
  }
  bool Save(const void* v, json& out) const override {
    out = *static_cast<const int*>(v);
    return true;
  }
};

class BoolCodec : public Simple<bool, FieldKind::Bool> {
  // An integer counts as true unless it is 0, so 2 is true; 1.0 is a floating-point number to the
  // JSON library and is refused.
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    if (j.is_boolean())
      *static_cast<bool*>(v) = j.get<bool>();
    else if (j.is_number_integer())
      *static_cast<bool*>(v) = j.get<int64_t>() != 0;
    else
      return ctx.Error(p, "expected true or false"), false;
    return true;
  }
  bool Save(const void* v, json& out) const override {
    out = *static_cast<const bool*>(v);
    return true;
  }
};

class StringCodec : public Simple<std::string, FieldKind::String> {
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    if (!j.is_string()) return ctx.Error(p, "expected a string"), false;
    *static_cast<std::string*>(v) = j.get<std::string>();
    return true;
  }
  bool Save(const void* v, json& out) const override {
    out = *static_cast<const std::string*>(v);
    return true;
  }
};

// out needs room for maxN numbers. Entries the array does not give keep what the caller put there,
// which is how defaults work; a failure halfway leaves earlier entries overwritten, so callers
// pass a local array and write the field only on success.
bool ReadFloats(const json& j, float* out, size_t minN, size_t maxN, LoadContext& ctx,
                const std::string& p) {
  if (!j.is_array() || j.size() < minN || j.size() > maxN)
    return ctx.Error(p, "expected an array of " + std::to_string(minN) +
                            (minN == maxN ? "" : " to " + std::to_string(maxN)) + " numbers"),
           false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!FiniteNumber(j[i]))
      return ctx.Error(p + "/" + std::to_string(i), "expected a number"), false;
    out[i] = static_cast<float>(j[i].get<double>());
  }
  return true;
}

// Returns -1 for anything but a hex digit, so the caller must test before combining two digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class ColorCodecImpl : public Simple<Color, FieldKind::Color> {
  // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    Color c;
    if (j.is_string()) {
      std::string s = j.get<std::string>();
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        return ctx.Error(p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\""), false;
      float ch[4] = {1, 1, 1, 1};
      // "#ff8000" has 7 characters, so (7 - 1) / 2 = 3 channels; the second takes s[3] and s[4], 8
      // * 16 + 0 = 128, and becomes 128 / 255, about 0.502. Alpha stays 1 unless a fourth pair is
      // given.
      for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return ctx.Error(p, "bad hex digit in colour"), false;
        ch[i] = (hi * 16 + lo) / 255.f;
      }
      c = {ch[0], ch[1], ch[2], ch[3]};
    } else {
      float f[4] = {1, 1, 1, 1};
      if (!ReadFloats(j, f, 3, 4, ctx, p)) return false;
      c = {f[0], f[1], f[2], f[3]};
    }
    *static_cast<Color*>(v) = c;
    return true;
  }
};

class Vec2CodecImpl : public Simple<Vec2, FieldKind::Vec2> {
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    float f[2];
    if (!ReadFloats(j, f, 2, 2, ctx, p)) return false;
    *static_cast<Vec2*>(v) = {f[0], f[1]};
    return true;
  }
};

class Vec3CodecImpl : public Simple<Vec3, FieldKind::Vec3> {
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    // z is 0 when only two numbers are given; ApplyObjectProps has to allow for this with scales,
    // where it puts 1 instead.
    float f[3] = {0, 0, 0};
    if (!ReadFloats(j, f, 2, 3, ctx, p)) return false;
    *static_cast<Vec3*>(v) = {f[0], f[1], f[2]};
    return true;
  }
};

// A list of layer names, or the raw bit mask as an integer.
class LayerMaskCodecImpl : public Simple<LayerMask, FieldKind::LayerMask> {
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    LayerMask m;
    // A negative integer falls through to the last branch and is refused. Bits are counted from
    // the lowest: 5 is binary 101, bits 0 and 2.
    if (j.is_number_unsigned() || (j.is_number_integer() && j.get<int64_t>() >= 0)) {
      int64_t bits = j.get<int64_t>();
      if (bits > 0xffffffffll) return ctx.Error(p, "layer mask out of range"), false;
      m.bits = static_cast<uint32_t>(bits);
    } else if (j.is_array()) {
      for (size_t i = 0; i < j.size(); ++i) {
        // Names need a loader to look them up; without one they end as -1 and are refused like an
        // unknown name. One bad entry refuses the whole mask, and the field keeps its value since
        // m is a local.
        int layer =
            j[i].is_string() && ctx.loader ? ctx.loader->LayerIndex(j[i].get<std::string>()) : -1;
        if (layer < 0) return ctx.Error(p + "/" + std::to_string(i), "unknown layer name"), false;
        m.Add(layer);
      }
    } else {
      return ctx.Error(p, "expected a list of layer names"), false;
    }
    *static_cast<LayerMask*>(v) = m;
    return true;
  }
};

class EnumCodecImpl : public Simple<int, FieldKind::Enum> {
 public:
  explicit EnumCodecImpl(std::vector<std::pair<std::string, int>> names)
      : names_(std::move(names)) {}
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    if (j.is_string()) {
      for (const auto& [n, value] : names_)
        if (n == j.get<std::string>()) return *static_cast<int*>(v) = value, true;
      std::string all;
      for (const auto& [n, value] : names_) all += (all.empty() ? "" : ", ") + n;
      return ctx.Error(p, "unknown value (expected one of " + all + ")"), false;
    }
    if (j.is_number_integer()) {
      // Compared as 64-bit, so 4294967296 does not wrap round to match 0; a number is accepted
      // only when some name has that value.
      int64_t n = j.get<int64_t>();
      for (const auto& [name, value] : names_)
        if (value == n) return *static_cast<int*>(v) = value, true;
    }
    return ctx.Error(p, "expected one of the value names"), false;
  }

 private:
  std::vector<std::pair<std::string, int>> names_;
};

}  // namespace

namespace codecs {
// One shared instance serves every caller, as the codec holds no state of its own; the accessors
// down to LayerMaskCodec work alike.
const FieldCodec* Float() {
  static FloatCodec c;
  return &c;
}
const FieldCodec* Int() {
  static IntCodec c;
  return &c;
}
const FieldCodec* Bool() {
  static BoolCodec c;
  return &c;
}
const FieldCodec* String() {
  static StringCodec c;
  return &c;
}
const FieldCodec* ColorCodec() {
  static ColorCodecImpl c;
  return &c;
}
const FieldCodec* Vec2Codec() {
  static Vec2CodecImpl c;
  return &c;
}
const FieldCodec* Vec3Codec() {
  static Vec3CodecImpl c;
  return &c;
}
const FieldCodec* LayerMaskCodec() {
  static LayerMaskCodecImpl c;
  return &c;
}
const FieldCodec* Enum(std::vector<std::pair<std::string, int>> names) {
  // One per enum field, kept for the run; held here because the field list that points at it
  // is torn down at exit, which left the codec unreachable (a leak report under the sanitizers).
  static auto* kept = new std::vector<std::unique_ptr<EnumCodecImpl>>();
  // Each codec sits behind its own pointer, so growth of the vector does not move those already
  // handed out.
  kept->push_back(std::make_unique<EnumCodecImpl>(std::move(names)));
  return kept->back().get();
}
}  // namespace codecs

}  // namespace cc
