#pragma once
// Small integer ids for registered types. Lookups by type in the frame loop (GetComponent,
// FindObjectOfType, the services' walks over live components) compare these ids instead of
// asking the C++ runtime with dynamic_cast, which compares type names.
#include <atomic>
#include <cstdint>
#include <typeinfo>

namespace cc {

using TypeId = uint16_t;  // 0: not a registered type

// A registered type's id followed by the ids of every registered type it derives from.
struct TypeLineage {
  static constexpr int kMaxDepth = 8;
  TypeId ids[kMaxDepth] = {};
  uint8_t depth = 0;
  bool Has(TypeId id) const {
    for (int i = 0; i < depth; ++i)
      if (ids[i] == id) return true;
    return false;
  }
};

// Which of the per-frame hooks a component type overrides: the frame loop calls only those,
// so the many parts that only draw or collide cost nothing in its passes.
enum FrameHook : uint8_t {
  kHookFixedUpdate = 1,
  kHookUpdate = 2,
  kHookLateUpdate = 4,
  kEveryFrameHook = kHookFixedUpdate | kHookUpdate | kHookLateUpdate,
};

namespace detail {
TypeId RegisteredTypeId(const std::type_info& t);  // 0 when t is not registered
}

// The id T registered under, or 0 when T is not registered (then lookups fall back to
// dynamic_cast). Looked up once per type; a 0 is looked up again, as registration may come later.
template <class T>
TypeId TypeIdOf() {
  static std::atomic<TypeId> cached{0};
  TypeId id = cached.load(std::memory_order_relaxed);
  if (id == 0) {
    id = detail::RegisteredTypeId(typeid(T));
    cached.store(id, std::memory_order_relaxed);
  }
  return id;
}

}  // namespace cc
