/*
 * Holds the process's table of reflected types and builds each TypeInfo from its declaration on
 * demand. Before the first lookup, Declare only stores a builder; that lookup runs Finalize, which
 * builds all stored types, and later declarations build at once. A build runs the builder, then
 * merges in the bases, building them first, so declaration order does not matter. TypeInfo::Call
 * uses the result to run an operation by name with a converted argument. Asset loaders share the
 * store but take no part in building.
 */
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

// The TypeInfo is held by pointer so its address stays fixed: byName, baseInfos_ and callers of
// Find keep plain pointers to it.
struct Declared {
  TypeRegistry::Builder builder;
  std::unique_ptr<TypeInfo> info;
  bool building = false;
  bool built = false;
};

// Ids are handed out by incrementing lastId first, so the first type gets 1 and 0 stays free to
// mean unregistered.
struct Store {
  std::unordered_map<std::type_index, Declared> declared;
  std::vector<TypeRegistry::AssetLoader> assetLoaders;  // by asset kind; empty: none
  std::map<std::string, const TypeInfo*, std::less<>> byName;
  TypeId lastId = 0;
  bool finalized = false;
};

// A local static is constructed on first use, so declarations made by static initialisers in other
// sources find it ready.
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
  // Bases are complete when they are merged, so their lists already hold what they inherited and
  // one level of looping covers the whole chain.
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
        // The type's own entry hides a base entry of the same name. Inherited ones gather in a
        // separate list, so this check sees only the type's own.
        if (info.FindField(f.name)) continue;
        FieldInfo copy = f;
        // With multiple inheritance the base part may sit at another address than the derived
        // object, so the pointer goes derived to Component to base. Plain structs have no such
        // converters; their accessors are copied as they are and receive the derived pointer
        // unchanged.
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
    // Inherited entries go in front, so fields() lists the base's members before the type's own.
    info.fields_.insert(info.fields_.begin(), fields.begin(), fields.end());
    info.ops_.insert(info.ops_.begin(), ops.begin(), ops.end());
    SetLineage(info);
  }

 private:
  // The type's own id first, then every registered base up the chain, each once.
  static void SetLineage(TypeInfo& info) {
    TypeLineage& l = info.lineage_;
    // Ids follow build order, which comes from walking an unordered map, so they hold within one
    // run and must not be saved.
    l.ids[0] = ++S().lastId;
    l.depth = 1;
    for (const TypeInfo* base : info.baseInfos_)
      for (int i = 0; i < base->lineage_.depth; ++i) {
        const TypeId id = base->lineage_.ids[i];
        // A base reached along two paths is entered once.
        if (l.Has(id)) continue;
        // The type's own id takes one of the eight slots, leaving seven for bases. Has answers
        // false for bases that did not fit.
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
  // A type can be reached both as a base and from the loop in Finalize; these flags make the
  // second visit, or one during the build, do nothing.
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
  // Set before the loop so that a lookup made from inside a builder does not start the loop again.
  s.finalized = true;
  for (auto& [t, d] : s.declared) Build(d);
}
}  // namespace

namespace detail {
// The struct case passes empty functions: no factory makes isAbstract() true and Create() return
// null.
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
void SetFrameHooks(TypeInfo& info, uint8_t hooks) {
  info.frameHooks_ = hooks;
}
}  // namespace detail

namespace detail {
TypeId RegisteredTypeId(const std::type_info& t) {
  const TypeInfo* info = TypeRegistry::Find(t);
  // The id is also 0 for a type whose build has not reached SetLineage yet, which is why TypeIdOf
  // does not settle on a 0.
  return info ? info->id() : 0;
}
}  // namespace detail

void TypeRegistry::RegisterAssetLoader(int kind, AssetLoader loader) {
  auto& loaders = S().assetLoaders;
  // The kind is the index and must not be negative. Registering kind 5 first makes six slots, the
  // lower five empty. Growing may move the loaders, so pointers from FindAssetLoader hold only
  // until a later registration.
  if (loaders.size() <= static_cast<size_t>(kind)) loaders.resize(static_cast<size_t>(kind) + 1);
  loaders[static_cast<size_t>(kind)] = std::move(loader);
}

const TypeRegistry::AssetLoader* TypeRegistry::FindAssetLoader(int kind) {
  const auto& loaders = S().assetLoaders;
  if (kind < 0 || static_cast<size_t>(kind) >= loaders.size()) return nullptr;
  const AssetLoader& l = loaders[static_cast<size_t>(kind)];
  // A slot that exists only as a gap reads as unregistered.
  return l ? &l : nullptr;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

bool TypeRegistry::Declare(const std::type_info& t, Builder b) {
  Store& s = S();
  s.declared[std::type_index(t)].builder = std::move(b);
  // Declaring a type again replaces its builder, but one already built keeps its TypeInfo.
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
  // The map is ordered, so the result is sorted by name.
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

// Follows the base links themselves, so unlike the lineage it has no depth limit.
bool TypeInfo::DerivesFrom(const TypeInfo& base) const {
  if (this == &base) return true;
  for (const TypeInfo* b : baseInfos_)
    if (b->DerivesFrom(base)) return true;
  return false;
}

// The registered call reads its argument with std::get, which throws on another alternative, so
// the value is first converted to exactly the declared kind. A missing argument becomes 0, false
// or an empty string; an operation without a parameter ignores what it is given.
bool TypeInfo::Call(Component& c, const OperationInfo& op, const OpArg& arg) const {
  OpArg a;
  // A double holds every int and float exactly, so only the final cast can lose anything: 2.9 for
  // an Int operation becomes 2, and true for a Float one becomes 1.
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
    // Text and numbers do not convert into each other; either way round is a mismatch.
    case ArgKind::String:
      if (auto* s = std::get_if<std::string>(&arg))
        a = *s;
      else if (std::holds_alternative<std::monostate>(arg))
        a = std::string();
      else
        goto mismatch;
      break;
  }
  // The component must really be of this type, since Self casts it without a check.
  op.call(Self(c), a);
  return true;
mismatch:
  Log::Error("operation " + name_ + "." + op.name + " called with an argument of the wrong kind");
  return false;
}

}  // namespace cc
