/*
 * Builds objects around their Transform, keeps the active flags of a subtree in step and adds
 * components through the type registry. An object's activeInHierarchy_ is stored, not worked out
 * on demand, so a change to what it depends on has to be followed by RefreshActive or
 * RecomputeActive. Newly active objects are then passed to the world's Activate.
 */
#include "platform/game_object.h"

#include "platform/log.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {
  auto t = std::make_unique<Transform>();
  world.handles().Add(*this);
  t->Attach(*this, TypeRegistry::Find(typeid(Transform)));
  // Marked as created from the start, unlike components added later, which get there through
  // Activate.
  t->created_ = true;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children are owned by the world too; only unlink here.
  if (Transform* p = transform_->parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), transform_), sib.end());
  }
  for (Transform* c : transform_->children_) c->parent_ = nullptr;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* p = transform_->parent();
  // A root has no parent to hold it back, hence true.
  RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
  if (activeInHierarchy_) world_->Activate(*this);
}

// Stops where the value does not change, since children depend on this object only through it. A
// child switched off itself stays false when its parent comes on, so its subtree is not walked.
// This holds only while the flags below already agree with the old value.
void GameObject::RefreshActive(bool parentActive) {
  bool now = activeSelf_ && parentActive && !template_ && !destroying_ && inWorld_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (Transform* c : transform_->children()) c->gameObject().RefreshActive(now);
}

// Sets the flags below even when this object's own value stays the same, so it needs no agreement
// beforehand.
void GameObject::RecomputeActive(bool parentActive) {
  activeInHierarchy_ = activeSelf_ && parentActive && !template_ && !destroying_ && inWorld_;
  for (Transform* c : transform_->children()) c->gameObject().RecomputeActive(activeInHierarchy_);
}

GameObject* GameObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? &p->gameObject() : nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
  Transform* t = transform_->Find(path);
  return t ? &t->gameObject() : nullptr;
}

void GameObject::ForEachInSubtree(bool includeInactive,
                                  const std::function<void(GameObject&)>& fn) const {
  // Templates are never active in the hierarchy, so without the exception a search in one would
  // find nothing.
  if (!includeInactive && !activeInHierarchy_ && !template_) return;
  fn(const_cast<GameObject&>(*this));
  for (Transform* c : transform_->children()) {
    GameObject& g = c->gameObject();
    if (includeInactive || g.activeSelf_) g.ForEachInSubtree(includeInactive, fn);
  }
}

Component* GameObject::AddComponentOfType(const std::type_info& t) {
  const TypeInfo* info = TypeRegistry::Find(t);
  if (!info) {
    Log::Error(std::string("component type ") + t.name() + " is not registered");
    return nullptr;
  }
  return AddComponent(*info);
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* info = TypeRegistry::Find(typeName);
  if (!info || !info->isComponent()) {
    Log::Error("content error: unknown component type " + std::string(typeName));
    return nullptr;
  }
  return AddComponent(*info);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  // An object keeps its one Transform: asking for another returns the one it has.
  if (&type == transform_->type_) return transform_;
  std::unique_ptr<Component> c = type.Create();
  if (!c) {
    Log::Error("content error: component type " + type.name() + " cannot be created");
    return nullptr;
  }
  // The owner and type must be set before Activate can reach the component.
  c->Attach(*this, &type);
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (activeInHierarchy_) world_->Activate(*this);
  return raw;
}

}  // namespace cc
