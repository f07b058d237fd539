/*
 * Copies the saved sound-effect volume to the audio sources of its own object, once, at creation.
 * A volume changed later does not reach them through this component.
 */
#include "shell/effect_volume_setting.h"

#include "common/pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void EffectVolumeSetting::OnCreate() {
  PrefStore& prefs = world().prefs();
  if (!prefs.HasKey(prefkeys::kSfxVolume)) return;
  const float volume = prefs.GetFloat(prefkeys::kSfxVolume);
  for (AudioSource* source : gameObject().GetComponents<AudioSource>()) source->SetVolume(volume);
}

CC_COMPONENT(EffectVolumeSetting) {
  (void)r;
}

}  // namespace cc
