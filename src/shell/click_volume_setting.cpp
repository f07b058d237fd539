#include "shell/click_volume_setting.h"

#include "common/pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void ClickVolumeSetting::OnCreate() {
  PrefStore& prefs = world().prefs();
  if (!prefs.HasKey(prefkeys::kSfxVolume))
    prefs.SetFloat(prefkeys::kSfxVolume, prefkeys::kDefaultSfxVolume);
}

void ClickVolumeSetting::OnStart() {
  currentVolume = world().prefs().GetFloat(prefkeys::kSfxVolume);
  if (AudioSource* a = clickAudioSource.get()) a->SetVolume(currentVolume);
}

void ClickVolumeSetting::OnUpdate() {
  // A slider moved in this scene does not reach the click until the next scene: forced back.
  if (AudioSource* a = clickAudioSource.get())
    if (a->volume != currentVolume) a->SetVolume(currentVolume);
}

CC_COMPONENT(ClickVolumeSetting) {
  r.Field("clickAudioSource", &ClickVolumeSetting::clickAudioSource);
}

}  // namespace cc
