#include "platform/type_registry.h"

#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/component.h"
#include "platform/internal/content_loader.h"
#include "platform/internal/field_codec.h"
#include "platform/log.h"
#include "platform/number_text.h"

namespace cc {
namespace {

using json = nlohmann::json;

struct Declared {
  TypeRegistry::Builder builder;
  std::unique_ptr<TypeInfo> info;
  bool building = false;
  bool built = false;
};

struct Store {
  std::unordered_map<std::type_index, Declared> declared;
  std::vector<TypeRegistry::AssetLoader> assetLoaders;  // by asset kind; empty: none
  std::map<std::string, const TypeInfo*, std::less<>> byName;
  TypeId lastId = 0;
  bool finalized = false;
};

Store& S() {
  static Store s;
  return s;
}

void Build(Declared& d);

const TypeInfo* BuildByType(std::type_index t) {
  auto it = S().declared.find(t);
  if (it == S().declared.end()) return nullptr;
  Build(it->second);
  return it->second.info.get();
}

}  // namespace

// TypeInfo's private members are filled here through a friend.
class TypeRegistryAccess {
 public:
  static void Finish(TypeInfo& info) {
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> ops;
    for (auto b : info.bases_) {
      const TypeInfo* base = BuildByType(b);
      if (!base) {
        Log::Error("type " + info.name_ + " names an unregistered base type");
        continue;
      }
      info.baseInfos_.push_back(base);
      // Base accessors take the base's self pointer; components share one Component* so the
      // derived self converts through it.
      auto baseSelf = base->self_;
      auto toComponent = info.toComponent_;
      for (const FieldInfo& f : base->fields_) {
        if (info.FindField(f.name)) continue;
        FieldInfo copy = f;
        if (info.isComponent_ && baseSelf && toComponent) {
          auto access = f.access;
          // self here is the derived self pointer; recover the Component* it came from.
          copy.access = [access, baseSelf, toComponent](void* self) -> void* {
            return access(baseSelf(toComponent(self)));
          };
        }
        fields.push_back(std::move(copy));
      }
      for (const OperationInfo& o : base->ops_) {
        if (info.FindOperation(o.name)) continue;
        OperationInfo copy = o;
        if (info.isComponent_ && baseSelf && toComponent) {
          auto call = o.call;
          copy.call = [call, baseSelf, toComponent](void* self, const OpArg& a) {
            call(baseSelf(toComponent(self)), a);
          };
        }
        ops.push_back(std::move(copy));
      }
    }
    info.fields_.insert(info.fields_.begin(), fields.begin(), fields.end());
    info.ops_.insert(info.ops_.begin(), ops.begin(), ops.end());
    SetLineage(info);
  }

 private:
  // The type's own id first, then every registered base up the chain, each once.
  static void SetLineage(TypeInfo& info) {
    TypeLineage& l = info.lineage_;
    l.ids[0] = ++S().lastId;
    l.depth = 1;
    for (const TypeInfo* base : info.baseInfos_)
      for (int i = 0; i < base->lineage_.depth; ++i) {
        const TypeId id = base->lineage_.ids[i];
        if (l.Has(id)) continue;
        if (l.depth == TypeLineage::kMaxDepth) {
          Log::Error("type " + info.name_ + " has more registered bases than lookups follow");
          return;
        }
        l.ids[l.depth++] = id;
      }
  }
};

namespace {
void Build(Declared& d) {
  if (d.built || d.building) return;
  d.building = true;
  d.info = std::make_unique<TypeInfo>();
  d.builder(*d.info);
  TypeRegistryAccess::Finish(*d.info);
  d.built = true;
  d.building = false;
  S().byName[d.info->name()] = d.info.get();
}

void Finalize() {
  Store& s = S();
  if (s.finalized) return;
  s.finalized = true;
  for (auto& [t, d] : s.declared) Build(d);
}
}  // namespace

namespace detail {
void SetTypeBasics(TypeInfo& info, const char* name, const std::type_info& t, bool isComponent,
                   std::function<std::unique_ptr<Component>()> factory,
                   std::function<void*(Component*)> self,
                   std::function<Component*(void*)> toComponent) {
  info.name_ = name;
  info.toComponent_ = std::move(toComponent);
  info.cpp_ = &t;
  info.isComponent_ = isComponent;
  info.factory_ = std::move(factory);
  info.self_ = std::move(self);
}
}  // namespace detail

namespace detail {
TypeId RegisteredTypeId(const std::type_info& t) {
  const TypeInfo* info = TypeRegistry::Find(t);
  return info ? info->id() : 0;
}
}  // namespace detail

void TypeRegistry::RegisterAssetLoader(int kind, AssetLoader loader) {
  auto& loaders = S().assetLoaders;
  if (loaders.size() <= static_cast<size_t>(kind)) loaders.resize(static_cast<size_t>(kind) + 1);
  loaders[static_cast<size_t>(kind)] = std::move(loader);
}

const TypeRegistry::AssetLoader* TypeRegistry::FindAssetLoader(int kind) {
  const auto& loaders = S().assetLoaders;
  if (kind < 0 || static_cast<size_t>(kind) >= loaders.size()) return nullptr;
  const AssetLoader& l = loaders[static_cast<size_t>(kind)];
  return l ? &l : nullptr;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

bool TypeRegistry::Declare(const std::type_info& t, Builder b) {
  Store& s = S();
  s.declared[std::type_index(t)].builder = std::move(b);
  if (s.finalized) Build(s.declared[std::type_index(t)]);
  return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  Finalize();
  auto it = S().byName.find(name);
  return it == S().byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& t) {
  Finalize();
  auto it = S().declared.find(std::type_index(t));
  return it == S().declared.end() ? nullptr : it->second.info.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  Finalize();
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : S().byName) out.push_back(t);
  return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const auto& f : fields_)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
  for (const auto& o : ops_)
    if (o.name == n) return &o;
  return nullptr;
}

std::unique_ptr<Component> TypeInfo::Create() const {
  return factory_ ? factory_() : nullptr;
}

bool TypeInfo::DerivesFrom(const TypeInfo& base) const {
  if (this == &base) return true;
  for (const TypeInfo* b : baseInfos_)
    if (b->DerivesFrom(base)) return true;
  return false;
}

bool TypeInfo::Call(Component& c, const OperationInfo& op, const OpArg& arg) const {
  OpArg a;
  auto asNumber = [&](double& out) {
    if (auto* i = std::get_if<int>(&arg)) return out = *i, true;
    if (auto* f = std::get_if<float>(&arg)) return out = *f, true;
    if (auto* b = std::get_if<bool>(&arg)) return out = *b ? 1 : 0, true;
    return false;
  };
  double n = 0;
  switch (op.arg) {
    case ArgKind::None:
      break;
    case ArgKind::Int:
      if (std::holds_alternative<std::monostate>(arg))
        a = 0;
      else if (asNumber(n))
        a = static_cast<int>(n);
      else
        goto mismatch;
      break;
    case ArgKind::Float:
      if (std::holds_alternative<std::monostate>(arg))
        a = 0.f;
      else if (asNumber(n))
        a = static_cast<float>(n);
      else
        goto mismatch;
      break;
    case ArgKind::Bool:
      if (std::holds_alternative<std::monostate>(arg))
        a = false;
      else if (asNumber(n))
        a = n != 0;
      else
        goto mismatch;
      break;
    case ArgKind::String:
      if (auto* s = std::get_if<std::string>(&arg))
        a = *s;
      else if (std::holds_alternative<std::monostate>(arg))
        a = std::string();
      else
        goto mismatch;
      break;
  }
  op.call(Self(c), a);
  return true;
mismatch:
  Log::Error("operation " + name_ + "." + op.name + " called with an argument of the wrong kind");
  return false;
}

// ---------------------------------------------------------------------------------------------
// Codecs

void LoadContext::Error(const std::string& jsonPath, const std::string& message) const {
  loader.ReportError(file, jsonPath, message);
}

namespace {

bool FiniteNumber(const json& j) {
  return j.is_number() && std::isfinite(j.get<double>());
}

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
    if (std::fabs(d) > 3.0e38) return ctx.Error(p, "number out of range"), false;
    *static_cast<float*>(v) = static_cast<float>(d);
    return true;
  }
};
class IntCodec : public Simple<int, FieldKind::Int> {
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    if (!FiniteNumber(j)) return ctx.Error(p, "expected an integer"), false;
    double d = j.get<double>();
    if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
      return ctx.Error(p, "expected a 32-bit integer"), false;
    *static_cast<int*>(v) = static_cast<int>(d);
    return true;
  }
};
class BoolCodec : public Simple<bool, FieldKind::Bool> {
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    if (j.is_boolean())
      *static_cast<bool*>(v) = j.get<bool>();
    else if (j.is_number_integer())
      *static_cast<bool*>(v) = j.get<int64_t>() != 0;
    else
      return ctx.Error(p, "expected true or false"), false;
    return true;
  }
};
class StringCodec : public Simple<std::string, FieldKind::String> {
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    if (!j.is_string()) return ctx.Error(p, "expected a string"), false;
    *static_cast<std::string*>(v) = j.get<std::string>();
    return true;
  }
};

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
    if (j.is_number_unsigned() || (j.is_number_integer() && j.get<int64_t>() >= 0)) {
      int64_t bits = j.get<int64_t>();
      if (bits > 0xffffffffll) return ctx.Error(p, "layer mask out of range"), false;
      m.bits = static_cast<uint32_t>(bits);
    } else if (j.is_array()) {
      for (size_t i = 0; i < j.size(); ++i) {
        int layer = j[i].is_string() ? ctx.loader.LayerIndex(j[i].get<std::string>()) : -1;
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
      int64_t n = j.get<int64_t>();
      for (const auto& [name, value] : names_)
        if (value == n) return *static_cast<int*>(v) = value, true;
    }
    return ctx.Error(p, "expected one of the value names"), false;
  }

 private:
  std::vector<std::pair<std::string, int>> names_;
};

class RefCodec : public FieldCodec {
 public:
  RefCodec(FieldKind kind, const std::type_info* target, bool (*isA)(const Component*))
      : kind_(kind), target_(target), isA_(isA) {}
  FieldKind kind() const override { return kind_; }
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    auto* ref = static_cast<RefBase*>(v);
    if (j.is_null()) return ref->SetId({}), true;
    if (!j.is_object())
      return ctx.Error(p, "expected {\"ref\": path} or {\"template\": name}"), false;
    std::string comp;
    if (j.contains("component")) {
      if (!j["component"].is_string())
        return ctx.Error(p + "/component", "expected a type name"), false;
      comp = j["component"].get<std::string>();
      if (!TypeRegistry::Find(comp))
        return ctx.Error(p + "/component", "unknown type " + comp), false;
    }
    if (j.contains("template")) {
      if (!j["template"].is_string()) return ctx.Error(p + "/template", "expected a name"), false;
      GameObject* root = ctx.loader.LoadTemplate(j["template"].get<std::string>(), ctx.depth + 1);
      if (!root) return ctx.Error(p + "/template", "cannot load template"), false;
      Object* o = ctx.loader.PickTarget(*root, comp, kind_, isA_);
      if (!o) return ctx.Error(p, "the template has no fitting component"), false;
      ref->SetId(o->id());
      return true;
    }
    if (!j.contains("ref") || !j["ref"].is_string())
      return ctx.Error(p, "expected {\"ref\": path} or {\"template\": name}"), false;
    if (!ctx.refs) return ctx.Error(p, "references are not allowed here"), false;
    PendingRef pr;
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
    static_cast<RefBase*>(dst)->SetId(remap(static_cast<const RefBase*>(src)->id()));
  }

 private:
  FieldKind kind_;
  const std::type_info* target_;
  bool (*isA_)(const Component*);
};

class AssetCodec : public FieldCodec {
 public:
  FieldKind kind() const override { return FieldKind::Asset; }
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    if (j.is_null()) return static_cast<AssetRefBase*>(v)->path.clear(), true;
    if (!j.is_string()) return ctx.Error(p, "expected an asset path"), false;
    std::string path = j.get<std::string>();
    if (!path.empty() && !ctx.loader.AssetExists(path))
      return ctx.Error(p, "missing asset file " + path), false;
    static_cast<AssetRefBase*>(v)->path = path;
    return true;
  }
  void Copy(void* dst, const void* src, const RemapFn&) const override {
    static_cast<AssetRefBase*>(dst)->path = static_cast<const AssetRefBase*>(src)->path;
  }
};

class ListCodec : public FieldCodec {
 public:
  ListCodec(const FieldCodec* e, void (*resize)(void*, size_t), void* (*at)(void*, size_t),
            size_t (*size)(const void*))
      : e_(e), resize_(resize), at_(at), size_(size) {}
  FieldKind kind() const override { return FieldKind::List; }
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    if (!j.is_array()) return ctx.Error(p, "expected a list"), false;
    if (j.size() > 100000) return ctx.Error(p, "list too long"), false;
    resize_(v, j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i)
      ok &= e_->Load(j[i], at_(v, i), ctx, p + "/" + std::to_string(i));
    return ok;
  }
  void Copy(void* dst, const void* src, const RemapFn& remap) const override {
    size_t n = size_(src);
    resize_(dst, n);
    for (size_t i = 0; i < n; ++i) e_->Copy(at_(dst, i), at_(const_cast<void*>(src), i), remap);
  }

 private:
  const FieldCodec* e_;
  void (*resize_)(void*, size_t);
  void* (*at_)(void*, size_t);
  size_t (*size_)(const void*);
};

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

 private:
  const std::type_info& t_;
  mutable const TypeInfo* info_ = nullptr;
};

// The list codec hands out element addresses, which std::vector<bool> cannot give; this one
// reads the authored flags (true/false, or 0/1) straight into the vector.
class BoolListCodec : public FieldCodec {
 public:
  FieldKind kind() const override { return FieldKind::List; }
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    if (!j.is_array()) return ctx.Error(p, "expected a list of true/false"), false;
    auto& out = *static_cast<std::vector<bool>*>(v);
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
const FieldCodec* ObjectRef() {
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
const FieldCodec* AssetPath() {
  static AssetCodec c;
  return &c;
}
const FieldCodec* BoolList() {
  static BoolListCodec c;
  return &c;
}
const FieldCodec* Enum(std::vector<std::pair<std::string, int>> names) {
  // One per enum field, kept for the run; held here because the field list that points at it
  // is torn down at exit, which left the codec unreachable (a leak report under the sanitizers).
  static auto* kept = new std::vector<std::unique_ptr<EnumCodecImpl>>();
  kept->push_back(std::make_unique<EnumCodecImpl>(std::move(names)));
  return kept->back().get();
}
const FieldCodec* List(const FieldCodec* element, void (*resize)(void*, size_t),
                       void* (*at)(void*, size_t), size_t (*size)(const void*)) {
  return new ListCodec(element, resize, at, size);
}
const FieldCodec* Struct(const std::type_info& t) {
  return new StructCodec(t);
}
FieldKind KindOf(const FieldCodec* c) {
  return c->kind();
}
}  // namespace codecs

void LoadFields(const TypeInfo& type, void* self, const json& fields, LoadContext& ctx,
                const std::string& path, const std::vector<std::string>& skip) {
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    bool skipped = false;
    for (const auto& s : skip) skipped |= s == key;
    if (skipped) continue;
    const FieldInfo* f = type.FindField(key);
    if (!f) {
      ctx.Error(path + "/" + key, "unknown field " + key + " of " + type.name());
      continue;
    }
    const std::string fieldPath = path + "/" + key;
    auto load = [&] { return f->codec->Load(it.value(), f->access(self), ctx, fieldPath); };
    if (!f->loadWithin) {
      load();
    } else if (!f->loadWithin(f->access(self), f->limit, load)) {
      ctx.Error(fieldPath, "every number must lie between -" + NumberText(f->limit) + " and " +
                               NumberText(f->limit) + "; the field keeps its value");
    }
  }
}

void CopyFields(const TypeInfo& type, void* dst, const void* src, const RemapFn& remap) {
  for (const FieldInfo& f : type.fields())
    f.codec->Copy(f.access(dst), f.access(const_cast<void*>(src)), remap);
}

}  // namespace cc
