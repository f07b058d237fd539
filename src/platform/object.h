#pragma once
// Identity for engine objects and the weak handles that point at them. A handle stores an id
// with a generation count, so it reads empty once its target is destroyed, even when the slot
// is reused.
#include <cstdint>

namespace cc {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no object
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ObjectId id() const { return id_; }
  virtual bool isComponent() const { return false; }
  // The live object behind an id, or nullptr once it is destroyed.
  static Object* Resolve(ObjectId id);

 private:
  ObjectId id_;
};

// Type-erased part of Ref<T>; the loader and the copier write ids through it.
class RefBase {
 public:
  ObjectId id() const { return id_; }
  void SetId(ObjectId id) { id_ = id; }

 protected:
  ObjectId id_;
};

// Weak handle to a GameObject or a Component.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                                                     // NOLINT
  Ref(T* p) { id_ = p ? static_cast<const Object*>(p)->id() : ObjectId{}; }  // NOLINT
  T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { id_ = {}; }
};

}  // namespace cc
