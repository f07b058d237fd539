#pragma once
// Advances every enabled Animator of active objects once a frame, after the frame ticks and
// routines.
#include <cstddef>
#include <vector>

#include "platform/engine_system.h"

namespace cc {

class Animator;
class ContentLoader;

class AnimationSystem final : public EngineSystem {
 public:
  // The world's animation service, installed on first call.
  static AnimationSystem& Install(World& world);
  ~AnimationSystem() override;

  void OnAnimate(World& world, float dt) override;

  // Animators register themselves at creation and leave at destruction.
  void Register(Animator* animator);
  void Unregister(Animator* animator);
  size_t animatorCount() const { return animators_.size(); }

 private:
  explicit AnimationSystem(World& world);
  std::vector<Animator*> animators_;  // creation order
};

}  // namespace cc
