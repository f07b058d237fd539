#include "fighters/fighters_types.h"

#include "platform/anim/anim_types.h"
#include "platform/audio/audio_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/render_types.h"
#include "platform/type_registry.h"

namespace cc {

// Every type a source of this library declares with CC_COMPONENT or CC_STRUCT (a test checks
// that none is missing).
void RegisterFightersTypes(TypeRegistry& registry) {
  RegisterPhysicsTypes(registry);
  RegisterAnimTypes(registry);
  RegisterRenderTypes(registry);
  RegisterAudioTypes(registry);
  CC_REGISTER(registry, AIDifficulty);
  CC_REGISTER(registry, AIPersonality);
  CC_REGISTER(registry, AIPresets);
  CC_REGISTER(registry, DinoAI);
  CC_REGISTER(registry, DinoControl);
  CC_REGISTER(registry, DinoHitter);
  CC_REGISTER(registry, DinoSound);
  CC_REGISTER(registry, DinoStats);
  CC_REGISTER(registry, GroundDetector);
  CC_REGISTER(registry, HitFeedback);
  CC_REGISTER(registry, Projectile);
  CC_REGISTER(registry, ShockWave);
  CC_REGISTER(registry, Spark);
}

}  // namespace cc
