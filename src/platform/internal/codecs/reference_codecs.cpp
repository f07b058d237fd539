// Codecs of references to objects and components: read as slash paths, resolved once every
// object of the file exists, remapped to the copies by Instantiate.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/internal/content_loader.h"
#include "platform/internal/field_codec.h"
#include "platform/transform.h"

namespace cc {
namespace {

using json = nlohmann::json;

// A template reference is settled in Load, a path reference only queued: its target may come later
// in the file, so true from Load means well-formed, not found.
class RefCodec : public FieldCodec {
 public:
  RefCodec(FieldKind kind, const std::type_info* target, bool (*isA)(const Component*))
      : kind_(kind), target_(target), isA_(isA) {}
  FieldKind kind() const override { return kind_; }
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    auto* ref = static_cast<RefBase*>(v);
    // Null is a reference to nothing and needs no lookup, so it is accepted even where paths and
    // templates are refused.
    if (j.is_null()) return ref->SetId({}), true;
    if (!j.is_object())
      return ctx.Error(p, "expected {\"ref\": path} or {\"template\": name}"), false;
    std::string comp;
    if (j.contains("component")) {
      if (!j["component"].is_string())
        return ctx.Error(p + "/component", "expected a type name"), false;
      comp = j["component"].get<std::string>();
      // Checked here because PickTarget treats an unknown type name like no name at all and would
      // pass over a misspelt one in silence.
      if (!TypeRegistry::Find(comp))
        return ctx.Error(p + "/component", "unknown type " + comp), false;
    }
    if (j.contains("template")) {
      if (!j["template"].is_string()) return ctx.Error(p + "/template", "expected a name"), false;
      if (!ctx.loader) return ctx.Error(p + "/template", "templates are not allowed here"), false;
      // The reference points at the shared prototype itself, not at a copy. depth + 1 counts
      // towards the template nesting limit that LoadTemplate keeps.
      GameObject* root = ctx.loader->LoadTemplate(j["template"].get<std::string>(), ctx.depth + 1);
      if (!root) return ctx.Error(p + "/template", "cannot load template"), false;
      Object* o = ctx.loader->PickTarget(*root, comp, kind_, isA_);
      if (!o) return ctx.Error(p, "the template has no fitting component"), false;
      ref->SetId(o->id());
      return true;
    }
    if (!j.contains("ref") || !j["ref"].is_string())
      return ctx.Error(p, "expected {\"ref\": path} or {\"template\": name}"), false;
    if (!ctx.refs) return ctx.Error(p, "references are not allowed here"), false;
    PendingRef pr;
    // ref is the address of the field, so the object holding it must neither move nor die before
    // ResolveRefs writes the id.
    pr.ref = ref;
    pr.path = j["ref"].get<std::string>();
    pr.componentType = comp;
    pr.kind = kind_;
    pr.isA = isA_;
    pr.target = target_;
    pr.jsonPath = p;
    ctx.refs->push_back(std::move(pr));
    return true;
  }
  void Copy(void* dst, const void* src, const RemapFn& remap) const override {
    // The copy gets whatever id remap gives for the source's, so a reference within a copied tree
    // can lead to the copy.
    static_cast<RefBase*>(dst)->SetId(remap(static_cast<const RefBase*>(src)->id()));
  }

 private:
  FieldKind kind_;
  const std::type_info* target_;
  bool (*isA_)(const Component*);
};

}  // namespace

namespace codecs {
const FieldCodec* ObjectRef() {
  // No predicate is needed: for this kind PickTarget returns the object itself before looking at
  // components.
  static RefCodec c(FieldKind::ObjectRef, nullptr, nullptr);
  return &c;
}
const FieldCodec* TransformRef() {
  static RefCodec c(FieldKind::ComponentRef, &typeid(Transform),
                    [](const Component* p) { return ComponentAs<Transform>(p) != nullptr; });
  return &c;
}
const FieldCodec* ComponentRef(const std::type_info& target, bool (*isA)(const Component*)) {
  return new RefCodec(FieldKind::ComponentRef, &target, isA);  // one per type, kept for the run
}
}  // namespace codecs

}  // namespace cc
