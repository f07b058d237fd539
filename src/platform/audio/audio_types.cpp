#include "platform/audio/audio_types.h"

#include "platform/audio/audio_clip.h"
#include "platform/core_types.h"
#include "platform/type_registry.h"

namespace cc {

// Every type a source of this library declares with CC_COMPONENT or CC_STRUCT (a test checks
// that none is missing).
void RegisterAudioTypes(TypeRegistry& registry) {
  RegisterCoreTypes(registry);
  CC_REGISTER(registry, AudioSource);
  registry.RegisterAsset<AudioClip>(&AudioClip::Read);
}

}  // namespace cc
