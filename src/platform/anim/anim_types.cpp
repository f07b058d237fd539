#include "platform/anim/anim_types.h"

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"
#include "platform/core_types.h"
#include "platform/type_registry.h"

namespace cc {

// Every type a source of this library declares with CC_COMPONENT or CC_STRUCT (a test checks
// that none is missing).
void RegisterAnimTypes(TypeRegistry& registry) {
  RegisterCoreTypes(registry);
  CC_REGISTER(registry, Animator);
  registry.RegisterAsset<AnimationClip>(&AnimationClip::Read);
  registry.RegisterAsset<AnimatorController>(&AnimatorController::Read);
}

}  // namespace cc
