// Codecs of lists: any registered element type, and lists of flags.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/internal/field_codec.h"

namespace cc {
namespace {

using json = nlohmann::json;

// Works on a list whose element type it does not know: resize, at and size, passed in as
// functions, do the handling, and the element codec reads or copies each item.
class ListCodec : public FieldCodec {
 public:
  ListCodec(const FieldCodec* e, void (*resize)(void*, size_t), void* (*at)(void*, size_t),
            size_t (*size)(const void*))
      : e_(e), resize_(resize), at_(at), size_(size) {}
  FieldKind kind() const override { return FieldKind::List; }
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    if (!j.is_array()) return ctx.Error(p, "expected a list"), false;
    if (j.size() > 100000) return ctx.Error(p, "list too long"), false;
    // The size is set once, before any element loads: a reference element queues its own address
    // to be filled in later, and a resize after that could leave it dangling.
    resize_(v, j.size());
    bool ok = true;
    // &= does not stop at the first failure, so each bad element gets its own report, at p/0, p/1
    // and so on.
    for (size_t i = 0; i < j.size(); ++i)
      ok &= e_->Load(j[i], at_(v, i), ctx, p + "/" + std::to_string(i));
    return ok;
  }
  void Copy(void* dst, const void* src, const RemapFn& remap) const override {
    size_t n = size_(src);
    resize_(dst, n);
    // at_ takes a mutable pointer, hence the cast; the element codec receives the source as const.
    for (size_t i = 0; i < n; ++i) e_->Copy(at_(dst, i), at_(const_cast<void*>(src), i), remap);
  }

 private:
  const FieldCodec* e_;
  void (*resize_)(void*, size_t);
  void* (*at_)(void*, size_t);
  size_t (*size_)(const void*);
};

// The list codec hands out element addresses, which std::vector<bool> cannot give; this one
// reads the authored flags (true/false, or 0/1) straight into the vector.
class BoolListCodec : public FieldCodec {
 public:
  FieldKind kind() const override { return FieldKind::List; }
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    if (!j.is_array()) return ctx.Error(p, "expected a list of true/false"), false;
    auto& out = *static_cast<std::vector<bool>*>(v);
    // An entry that is neither a flag nor an integer stays false and makes the result false, while
    // the ones after it are still read: [true, 2, "x"] gives true, true, false.
    out.assign(j.size(), false);
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      if (j[i].is_boolean())
        out[i] = j[i].get<bool>();
      else if (j[i].is_number_integer())
        out[i] = j[i].get<int64_t>() != 0;
      else
        ok = false, ctx.Error(p + "/" + std::to_string(i), "expected true or false");
    }
    return ok;
  }
  void Copy(void* dst, const void* src, const RemapFn&) const override {
    *static_cast<std::vector<bool>*>(dst) = *static_cast<const std::vector<bool>*>(src);
  }
};

}  // namespace

namespace codecs {
const FieldCodec* List(const FieldCodec* element, void (*resize)(void*, size_t),
                       void* (*at)(void*, size_t), size_t (*size)(const void*)) {
  return new ListCodec(element, resize, at, size);
}
const FieldCodec* BoolList() {
  static BoolListCodec c;
  return &c;
}
}  // namespace codecs

}  // namespace cc
