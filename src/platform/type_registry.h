#pragma once
// Reflection: every component type (and every plain struct used in component fields) registers
// once with its name, fields and operations. Content loading, Instantiate copying, timers by
// name, widget bindings and animation events all go through this one registry.
//
//   CC_COMPONENT(DinoStats) {
//     r.Field("maxHp", &DinoStats::maxHp).Op("CurePain", &DinoStats::CurePain);
//   }
//
// and the library's Register...Types function (fighters/fighters_types.cpp) says
// CC_REGISTER(registry, DinoStats).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "platform/asset.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/type_id.h"

namespace cc {

class Component;
class GameObject;
class Transform;
class FieldCodec;  // engine-internal; see field_codec.h
class World;
template <class T>
const T* ComponentAs(const Component* c);  // component.h

enum class FieldKind {
  Float,
  Int,
  Bool,
  String,
  Color,
  Vec2,
  Vec3,
  LayerMask,
  Enum,
  ObjectRef,
  ComponentRef,
  Asset,
  List,
  Struct
};

struct FieldInfo {
  std::string name;
  FieldKind kind;
  const FieldCodec* codec;
  std::function<void*(void*)> access;  // self pointer of the declaring type -> the member
  // Set for a field declared with Within: loads the member through `load` and puts back the
  // value it had when a number of the new one lies beyond ±limit (false then).
  float limit = 0;
  bool (*loadWithin)(void* member, float limit, const std::function<bool()>& load) = nullptr;
};

// Bounds every number of a float, vector or vector-list field as content loads it, e.g. the
// sizes and offsets the physics engine is only exact for within a few thousand units.
struct Within {
  float limit;
};

// The one optional argument of an operation called by name.
using OpArg = std::variant<std::monostate, int, float, std::string, bool>;
enum class ArgKind { None, Int, Float, String, Bool };

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(void* self, const OpArg&)> call;
};

class TypeInfo;
namespace detail {
void SetTypeBasics(TypeInfo& info, const char* name, const std::type_info& t, bool isComponent,
                   std::function<std::unique_ptr<Component>()> factory,
                   std::function<void*(Component*)> self,
                   std::function<Component*(void*)> toComponent);
void SetFrameHooks(TypeInfo& info, uint8_t hooks);
// A hook T does not override is still named as Component's own member (its pointer's type
// says Component); an override anywhere from Component down to T names that class instead.
template <class T>
constexpr uint8_t FrameHooksOf() {
  using Plain = void (Component::*)();
  uint8_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), Plain>) hooks |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnUpdate), Plain>) hooks |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), Plain>) hooks |= kHookLateUpdate;
  return hooks;
}
}  // namespace detail

class TypeInfo {
 public:
  const std::string& name() const { return name_; }
  bool isComponent() const { return isComponent_; }
  bool isAbstract() const { return !factory_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const std::vector<OperationInfo>& operations() const { return ops_; }
  const FieldInfo* FindField(std::string_view name) const;
  const OperationInfo* FindOperation(std::string_view name) const;
  std::unique_ptr<Component> Create() const;
  void* Self(Component& c) const { return self_(&c); }
  // Calls a registered operation; converts between int, float and bool arguments. Returns
  // false (after a log line) when the argument does not fit.
  bool Call(Component& c, const OperationInfo& op, const OpArg& arg) const;
  const std::type_info& cppType() const { return *cpp_; }
  bool DerivesFrom(const TypeInfo& base) const;
  TypeId id() const { return lineage_.ids[0]; }
  const TypeLineage& lineage() const { return lineage_; }
  // The FrameHook bits of the hooks the type overrides (all of them when not known).
  uint8_t frameHooks() const { return frameHooks_; }

 private:
  template <class T>
  friend class TypeBuilder;
  friend class TypeRegistry;
  friend class TypeRegistryAccess;
  friend void detail::SetTypeBasics(TypeInfo&, const char*, const std::type_info&, bool,
                                    std::function<std::unique_ptr<Component>()>,
                                    std::function<void*(Component*)>,
                                    std::function<Component*(void*)>);
  friend void detail::SetFrameHooks(TypeInfo&, uint8_t);
  std::string name_;
  const std::type_info* cpp_ = nullptr;
  bool isComponent_ = false;
  std::function<std::unique_ptr<Component>()> factory_;
  std::function<void*(Component*)> self_;
  std::function<Component*(void*)> toComponent_;  // inverse of self_
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> ops_;
  std::vector<std::type_index> bases_;
  std::vector<const TypeInfo*> baseInfos_;
  TypeLineage lineage_;
  uint8_t frameHooks_ = kEveryFrameHook;
};

// The process's registry of reflected types. Libraries fill it through their Register...Types
// functions at start; afterwards it is read-only, shared by every world.
class TypeRegistry {
 public:
  static TypeRegistry& Global();

  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(const std::type_info& t);
  static std::vector<const TypeInfo*> All();

  using Builder = std::function<void(TypeInfo&)>;
  static bool Declare(const std::type_info& t, Builder b);

  // How a world loads assets of type T: `load` reads the file at a content path and reports its
  // problems as content errors of that world; nullptr means nothing usable. Called from the
  // Register...Types function of the library that owns T.
  template <class T>
  static void RegisterAsset(std::unique_ptr<T> (*load)(World& world, const std::string& path)) {
    RegisterAssetLoader(detail::AssetKindOf<T>(), [load](World& w, const std::string& p) {
      return std::shared_ptr<const void>(load(w, p));
    });
  }
  using AssetLoader = std::function<std::shared_ptr<const void>(World&, const std::string&)>;
  static void RegisterAssetLoader(int kind, AssetLoader loader);
  static const AssetLoader* FindAssetLoader(int kind);  // null when none was registered
};

// Codec factories (defined in the engine).
namespace codecs {
const FieldCodec* Float();
const FieldCodec* Int();
const FieldCodec* Bool();
const FieldCodec* String();
const FieldCodec* ColorCodec();
const FieldCodec* Vec2Codec();
const FieldCodec* Vec3Codec();
const FieldCodec* LayerMaskCodec();
const FieldCodec* ObjectRef();
const FieldCodec* TransformRef();
const FieldCodec* ComponentRef(const std::type_info& target, bool (*isA)(const Component*));
const FieldCodec* AssetPath();
const FieldCodec* BoolList();
const FieldCodec* Enum(std::vector<std::pair<std::string, int>> names);
const FieldCodec* List(const FieldCodec* element, void (*resize)(void*, size_t),
                       void* (*at)(void*, size_t), size_t (*size)(const void*));
const FieldCodec* Struct(const std::type_info& t);
FieldKind KindOf(const FieldCodec* c);
}  // namespace codecs

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class E>
struct IsRef<Ref<E>> : std::true_type {
  using Element = E;
};

template <class V>
const FieldCodec* CodecFor() {
  if constexpr (std::is_same_v<V, float>)
    return codecs::Float();
  else if constexpr (std::is_same_v<V, int>)
    return codecs::Int();
  else if constexpr (std::is_same_v<V, bool>)
    return codecs::Bool();
  else if constexpr (std::is_same_v<V, std::string>)
    return codecs::String();
  else if constexpr (std::is_same_v<V, Color>)
    return codecs::ColorCodec();
  else if constexpr (std::is_same_v<V, Vec2>)
    return codecs::Vec2Codec();
  else if constexpr (std::is_same_v<V, Vec3>)
    return codecs::Vec3Codec();
  else if constexpr (std::is_same_v<V, LayerMask>)
    return codecs::LayerMaskCodec();
  else if constexpr (std::is_base_of_v<AssetRefBase, V>)
    return codecs::AssetPath();
  else if constexpr (std::is_same_v<V, std::vector<bool>>)
    return codecs::BoolList();
  else if constexpr (IsRef<V>::value) {
    using E = typename IsRef<V>::Element;
    if constexpr (std::is_same_v<E, GameObject>)
      return codecs::ObjectRef();
    else if constexpr (std::is_same_v<E, Transform>)
      return codecs::TransformRef();
    else {
      static const FieldCodec* c = codecs::ComponentRef(
          typeid(E), [](const Component* p) { return ComponentAs<E>(p) != nullptr; });
      return c;
    }
  } else if constexpr (IsVector<V>::value) {
    using E = typename V::value_type;
    static const FieldCodec* c = codecs::List(
        CodecFor<E>(), [](void* v, size_t n) { static_cast<V*>(v)->resize(n); },
        [](void* v, size_t i) -> void* { return &(*static_cast<V*>(v))[i]; },
        [](const void* v) { return static_cast<const V*>(v)->size(); });
    return c;
  } else if constexpr (std::is_class_v<V>) {
    static const FieldCodec* c = codecs::Struct(typeid(V));
    return c;
  } else {
    static_assert(sizeof(V) == 0, "unsupported field type");
  }
}

inline bool Inside(float v, float limit) {
  return v >= -limit && v <= limit;
}
inline bool Inside(Vec2 v, float limit) {
  return Inside(v.x, limit) && Inside(v.y, limit);
}
inline bool Inside(const Vec3& v, float limit) {
  return Inside(v.x, limit) && Inside(v.y, limit) && Inside(v.z, limit);
}
inline bool Inside(const std::vector<Vec2>& v, float limit) {
  for (Vec2 p : v)
    if (!Inside(p, limit)) return false;
  return true;
}
template <class V>
bool LoadWithin(void* member, float limit, const std::function<bool()>& load) {
  V& value = *static_cast<V*>(member);
  V before = value;
  if (!load() || Inside(value, limit)) return true;
  value = std::move(before);
  return false;
}

template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, std::string>)
    return ArgKind::String;
  else
    static_assert(sizeof(A) == 0, "operation arguments are int, float, bool or string");
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class V>
  TypeBuilder& Field(const char* name, V T::*member) {
    info_.fields_.push_back(
        {name, codecs::KindOf(detail::CodecFor<V>()), detail::CodecFor<V>(),
         [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); }});
    return *this;
  }
  template <class V>
  TypeBuilder& Field(const char* name, V T::*member, Within within) {
    Field(name, member);
    info_.fields_.back().limit = within.limit;
    info_.fields_.back().loadWithin = &detail::LoadWithin<V>;
    return *this;
  }
  // An int-backed enum (or int) loaded from a name or a number.
  template <class E>
  TypeBuilder& EnumField(const char* name, E T::*member,
                         std::vector<std::pair<std::string, int>> names) {
    static_assert(sizeof(E) == sizeof(int), "enum fields are int-sized");
    info_.fields_.push_back(
        {name, FieldKind::Enum, codecs::Enum(std::move(names)),
         [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); }});
    return *this;
  }
  template <class R>
  TypeBuilder& Op(const char* name, R (T::*fn)()) {
    info_.ops_.push_back(
        {name, ArgKind::None, [fn](void* self, const OpArg&) { (static_cast<T*>(self)->*fn)(); }});
    return *this;
  }
  template <class R, class A>
  TypeBuilder& Op(const char* name, R (T::*fn)(A)) {
    using D = std::decay_t<A>;
    info_.ops_.push_back({name, detail::ArgKindOf<A>(), [fn](void* self, const OpArg& arg) {
                            (static_cast<T*>(self)->*fn)(std::get<D>(arg));
                          }});
    return *this;
  }
  // Inherit the registered fields and operations of a registered base type.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.bases_.emplace_back(typeid(B));
    return *this;
  }

 private:
  TypeInfo& info_;
};

// Lets a type register members it keeps private: timer targets and hooks called by name must be
// reachable from the registry, yet they are not commands for other components. The class names
// PrivateRegistration<itself> as a friend; its source defines Register and calls it from its
// CC_COMPONENT block.
template <class T>
struct PrivateRegistration {
  static void Register(TypeBuilder<T>& r);
};

namespace detail {
template <class T>
bool DeclareComponent(const char* name, void (*reg)(TypeBuilder<T>&)) {
  return TypeRegistry::Declare(typeid(T), [name, reg](TypeInfo& info) {
    std::function<std::unique_ptr<Component>()> factory;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      factory = [] { return std::unique_ptr<Component>(new T()); };
    SetTypeBasics(
        info, name, typeid(T), true, std::move(factory),
        [](Component* c) -> void* { return static_cast<T*>(c); },
        [](void* p) -> Component* { return static_cast<T*>(p); });
    SetFrameHooks(info, FrameHooksOf<T>());
    TypeBuilder<T> b(info);
    reg(b);
  });
}
template <class T>
bool DeclareStruct(const char* name, void (*reg)(TypeBuilder<T>&)) {
  return TypeRegistry::Declare(typeid(T), [name, reg](TypeInfo& info) {
    SetTypeBasics(info, name, typeid(T), false, nullptr, nullptr, nullptr);
    TypeBuilder<T> b(info);
    reg(b);
  });
}
}  // namespace detail

}  // namespace cc

#define CC_DECLARE_IMPL(T, NAME, KIND)                  \
  static void cc_register_##T(::cc::TypeBuilder<T>& r); \
  void cc_declare_type_##T(::cc::TypeRegistry&) {       \
    ::cc::detail::KIND<T>(NAME, &cc_register_##T);      \
  }                                                     \
  static void cc_register_##T([[maybe_unused]] ::cc::TypeBuilder<T>& r)

#define CC_SELF_REGISTER_IMPL(T, NAME, KIND)             \
  static void cc_register_##T(::cc::TypeBuilder<T>& r);  \
  [[maybe_unused]] static const bool cc_registered_##T = \
      ::cc::detail::KIND<T>(NAME, &cc_register_##T);     \
  static void cc_register_##T([[maybe_unused]] ::cc::TypeBuilder<T>& r)

// Declares a component type of a library under its C++ name; the block lists fields and
// operations. The type is registered when the library's Register...Types function names it with
// CC_REGISTER (inside namespace cc).
#define CC_COMPONENT(T) CC_DECLARE_IMPL(T, #T, DeclareComponent)
// The same for a plain struct used as a field (or list element) of components.
#define CC_STRUCT(T) CC_DECLARE_IMPL(T, #T, DeclareStruct)
// In a library's Register...Types function: registers a type its sources declare.
#define CC_REGISTER(registry, T)                   \
  do {                                             \
    void cc_declare_type_##T(::cc::TypeRegistry&); \
    cc_declare_type_##T(registry);                 \
  } while (false)

// For a type that lives in a test or benchmark program itself: registered as the program starts.
#define CC_TEST_COMPONENT(T) CC_SELF_REGISTER_IMPL(T, #T, DeclareComponent)
#define CC_TEST_STRUCT(T) CC_SELF_REGISTER_IMPL(T, #T, DeclareStruct)
