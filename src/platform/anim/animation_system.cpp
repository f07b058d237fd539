#include "platform/anim/animation_system.h"

#include <algorithm>
#include <memory>

#include "platform/anim/animator.h"
#include "platform/world.h"

namespace cc {

AnimationSystem& AnimationSystem::Install(World& world) {
  if (AnimationSystem* s = world.findSystem<AnimationSystem>()) return *s;
  AnimationSystem& s =
      world.AddSystem(std::unique_ptr<AnimationSystem>(new AnimationSystem(world)));
  // Animators created before the service existed join now, in creation order.
  for (Component* c : world.liveComponents())
    if (auto* a = ComponentAs<Animator>(c)) s.Register(a);
  return s;
}

AnimationSystem::AnimationSystem(World& /*world*/) {}

AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::Register(Animator* animator) {
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
    animators_.push_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), animator), animators_.end());
}

void AnimationSystem::OnAnimate(World& /*world*/, float dt) {
  // Animators created by an event in this pass wait for the next frame; the index stays safe
  // if one is removed meanwhile.
  const size_t n = animators_.size();
  for (size_t i = 0; i < n && i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (a->isActiveAndEnabled()) a->Update(dt);
  }
}

}  // namespace cc
