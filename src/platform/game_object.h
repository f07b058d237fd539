#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components. Objects are owned
// by their World; everything else refers to them through Ref<> handles.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/object.h"

namespace cc {

class Component;
class Transform;
class World;
class TypeInfo;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  std::string name;
  std::string tag;  // "" is untagged
  int layer = 0;    // 0..31, names from the project file

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating an object first active in the hierarchy runs the creation hooks of its subtree.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool isTemplate() const { return template_; }

  Transform& transform() const { return *transform_; }
  GameObject* parentObject() const;
  World& world() const { return *world_; }
  // Descendant by slash path, e.g. "Body/Neck"; nullptr when absent.
  GameObject* Find(std::string_view path) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // fn(T&) for each of them in the same order, without gathering them into a list (no
  // allocation: for the fight's frames).
  template <class T, class F>
  void ForEachComponentInChildren(bool includeInactive, F&& fn) const;
  template <class T>
  T* AddComponent();
  // By registered type; nullptr (and a log line) for an unknown or abstract type.
  Component* AddComponent(const TypeInfo& type);
  Component* AddComponent(std::string_view typeName);

 private:
  friend class World;
  friend class Transform;
  friend class ContentLoader;
  GameObject(World& world, std::string name);
  Component* AddComponentOfType(const std::type_info& t);
  void ForEachInSubtree(bool includeInactive, const std::function<void(GameObject&)>& fn) const;
  void RefreshActive(bool parentActive);
  void RecomputeActive(bool parentActive);  // always walks the whole subtree

  World* world_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;  // part of a loaded template: never ticks, only copied
  bool destroying_ = false;
  bool persistent_ = false;  // survives scene loads (roots only)
  bool inWorld_ = false;     // false while the loader is still building it
};

}  // namespace cc

#include "platform/component.h"

namespace cc {

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = ComponentAs<T>(c.get())) return t;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
  return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parentObject())
    if (T* c = g->GetComponent<T>()) return c;
  return nullptr;
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  ForEachInSubtree(includeInactive, [&](GameObject& g) {
    if (!found) found = g.GetComponent<T>();
  });
  return found;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  ForEachInSubtree(includeInactive, [&](GameObject& g) {
    for (const auto& c : g.components_)
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
  });
  return out;
}
template <class T, class F>
void GameObject::ForEachComponentInChildren(bool includeInactive, F&& fn) const {
  auto* f = &fn;  // one pointer: kept inside the std::function, not on the heap
  ForEachInSubtree(includeInactive, [f](GameObject& g) {
    for (const auto& c : g.components_)
      if (auto* t = ComponentAs<T>(c.get())) (*f)(*t);
  });
}
template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(AddComponentOfType(typeid(T)));
}

}  // namespace cc

#include "platform/transform.h"  // so users of GameObject can use transform() directly
