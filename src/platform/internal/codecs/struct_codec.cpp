// The codec of nested registered structs, and the loading and copying of a type's fields that
// every struct, component and settings file goes through.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/internal/content_loader.h"
#include "platform/internal/field_codec.h"
#include "platform/number_text.h"

namespace cc {
namespace {

using json = nlohmann::json;

class StructCodec : public FieldCodec {
 public:
  explicit StructCodec(const std::type_info& t) : t_(t) {}
  FieldKind kind() const override { return FieldKind::Struct; }
  const TypeInfo* info() const {
    if (!info_) info_ = TypeRegistry::Find(t_);
    return info_;
  }
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    if (!info()) return ctx.Error(p, "unregistered struct type"), false;
    if (!j.is_object()) return ctx.Error(p, "expected an object"), false;
    LoadFields(*info(), v, j, ctx, p);
    return true;
  }
  void Copy(void* dst, const void* src, const RemapFn& remap) const override {
    if (info()) CopyFields(*info(), dst, src, remap);
  }
  const TypeInfo* structType() const override { return info(); }

 private:
  const std::type_info& t_;
  mutable const TypeInfo* info_ = nullptr;
};

}  // namespace

namespace codecs {
const FieldCodec* Struct(const std::type_info& t) {
  return new StructCodec(t);
}
FieldKind KindOf(const FieldCodec* c) {
  return c->kind();
}
}  // namespace codecs

void LoadContext::Error(const std::string& jsonPath, const std::string& message) const {
  if (fault) {
    if (fault->empty()) *fault = jsonPath + ": " + message;
    return;
  }
  loader->ReportError(file, jsonPath, message);
}

void LoadFields(const TypeInfo& type, void* self, const json& fields, LoadContext& ctx,
                const std::string& path, const std::vector<std::string>& skip) {
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    bool skipped = false;
    for (const auto& s : skip) skipped |= s == key;
    if (skipped) continue;
    const FieldInfo* f = type.FindField(key);
    if (!f) {
      // A stored document passes over keys it does not know: a later version may add some.
      if (!ctx.fault) ctx.Error(path + "/" + key, "unknown field " + key + " of " + type.name());
      continue;
    }
    const std::string fieldPath = path + "/" + key;
    auto load = [&] { return f->codec->Load(it.value(), f->access(self), ctx, fieldPath); };
    if (!f->loadWithin) {
      load();
    } else if (!f->loadWithin(f->access(self), f->limit, load)) {
      // Content keeps going with the field as it was; a stored document is refused whole.
      ctx.Error(fieldPath, "every number must lie between -" + NumberText(f->limit) + " and " +
                               NumberText(f->limit) +
                               (ctx.fault ? "" : "; the field keeps its value"));
    }
  }
  if (!ctx.fault) return;
  // A stored document is whole.
  for (const FieldInfo& f : type.fields()) {
    const std::string fieldPath = path + "/" + f.name;
    const bool mayLack = ctx.mayLack && std::find(ctx.mayLack->begin(), ctx.mayLack->end(),
                                                  fieldPath) != ctx.mayLack->end();
    if (!mayLack && !fields.contains(f.name)) ctx.Error(fieldPath, "missing");
  }
}

void CopyFields(const TypeInfo& type, void* dst, const void* src, const RemapFn& remap) {
  for (const FieldInfo& f : type.fields())
    f.codec->Copy(f.access(dst), f.access(const_cast<void*>(src)), remap);
}

}  // namespace cc
