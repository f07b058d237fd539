#pragma once
// Identity for engine objects and the weak handles that point at them. A handle stores the
// object's slot in its world's handle table with a generation count, and the world's own slot
// with its generation, so it reads empty once its target is destroyed (even when the slot is
// reused) and never resolves to an object of another world (even one built in a reused world
// slot).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cc {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no object
  uint16_t world = 0;       // the world's slot among the live worlds
  uint16_t worldGeneration = 0;
  constexpr bool valid() const { return generation != 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object() = default;
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  // Empty until the object joins a world (a component gets its id when it is added).
  ObjectId id() const { return id_; }
  virtual bool isComponent() const { return false; }
  // The live object behind an id, or nullptr once it (or its world) is gone.
  static Object* Resolve(ObjectId id);

 private:
  friend class HandleTable;
  ObjectId id_;
};

// The objects of one world by id. Each world owns one; it takes a world slot while it lives.
class HandleTable {
 public:
  HandleTable();
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  void Add(Object& o);  // gives o its id; o releases it when destroyed
  Object* Get(ObjectId id) const;
  size_t liveCount() const { return slots_.size() - 1 - free_.size(); }

 private:
  friend class Object;
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  void Remove(ObjectId id);
  std::vector<Slot> slots_{Slot{}};  // index 0 is never used
  std::vector<uint32_t> free_;
  uint16_t world_ = 0;
  uint16_t worldGeneration_ = 0;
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
