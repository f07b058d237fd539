#pragma once
// The base of every behaviour: lifecycle hooks, `enabled`, its object, lookups, and timers that
// call the component's own registered operations by name in game time.
#include <cassert>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/type_id.h"

namespace cc {

class GameObject;
class Transform;
class World;
class TypeInfo;
class Collider2D;
class Collision2D;

// A press or release of one pointer (a finger, or the mouse) on a widget, in screen pixels.
struct PointerEvent {
  int pointerId = 0;
  Vec2 position;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;
  bool isComponent() const final { return true; }

  bool enabled = true;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const TypeInfo& type() const { return *type_; }
  // The registered type's id and its registered bases; nullptr only before the type is set.
  const TypeLineage* lineage() const { return lineage_; }
  // Enabled, on an object active in the hierarchy, and not being destroyed.
  bool isActiveAndEnabled() const;

  // Hooks. Creation runs once when the object is first active in the hierarchy (even when the
  // component is disabled); the others only for enabled components of active objects.
  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnFixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter(Collision2D& /*collision*/) {}
  virtual void OnPointerDown(const PointerEvent& /*e*/) {}
  virtual void OnPointerUp(const PointerEvent& /*e*/) {}

  // Timers: calls of this component's own registered no-argument operation, in game time.
  // An unknown operation is logged as a content error and schedules nothing.
  void Invoke(std::string_view operation, float delay);
  void InvokeRepeating(std::string_view operation, float first, float period);
  void CancelInvoke(std::string_view operation);  // every pending call of that name
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;
  bool IsInvoking() const;
  // Runs fn after n whole frames (during the frame-routine phase); dies with the component.
  void WaitFrames(int frames, std::function<void()> fn);

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* AddComponent() const;

 private:
  friend class World;
  friend class GameObject;
  friend class ContentLoader;
  // Puts the component on its object, with its registered type; it gets its id in that world.
  void Attach(GameObject& owner, const TypeInfo* type);
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  const TypeLineage* lineage_ = nullptr;
  uint8_t frameHooks_ = kEveryFrameHook;  // the type's FrameHook bits
  bool created_ = false;
  bool started_ = false;
  bool destroying_ = false;
};

// c as a T, or nullptr when it is none: an integer comparison for registered component types,
// dynamic_cast for anything else (interfaces, unregistered test types).
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>) {
    const TypeId id = TypeIdOf<T>();
    if (id != 0 && c->lineage()) {
      T* t = c->lineage()->Has(id) ? static_cast<T*>(c) : nullptr;
      // A mismatch means a registered type derives from a registered base it does not name
      // with Base<>() in its registration.
      assert(t == dynamic_cast<T*>(c) && "registered base missing from a type's registration");
      return t;
    }
  }
  return dynamic_cast<T*>(c);
}
template <class T>
const T* ComponentAs(const Component* c) {
  return ComponentAs<T>(const_cast<Component*>(c));
}

}  // namespace cc

#include "platform/game_object.h"

namespace cc {
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::AddComponent() const {
  return owner_->AddComponent<T>();
}
}  // namespace cc
