/*
 * Ties one slider to one of two volumes: the live volume of the tagged audio source, or the
 * sound-effect value in the preference store. At the first tick the slider takes its position from
 * there, the label is written, and only then is the listener attached. From then on a slider move
 * goes through OnVolumeChanged, which drops moves that change nothing, applies the rest, refreshes
 * the label and flushes the store.
 */
#include "shell/music_settings.h"

#include <cmath>
#include <string>

#include "common/pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace cc {

float MusicSettings::ToPercent(float value) {
  // The product is rounded to float before nearbyint sees it, which can create an exact tie:
  // 0.725f lies slightly above 0.725, yet the product becomes 72.5 and the result 72.
  const float product = value * 100.f;
  // nearbyint follows the default rounding mode, ties to even: 72.5 -> 72, 73.5 -> 74.
  return std::nearbyint(product);
}

void MusicSettings::OnStart() {
  Slider* slider = volumeSlider.get();
  if (!slider) return;
  PrefStore& prefs = world().prefs();
  if (isMusicSetting) {
    GameObject* audio = world().FindWithTag("GlobalAudio");
    AudioSource* source = audio ? audio->GetComponent<AudioSource>() : nullptr;
    // Without a player the music slider stays inert: no label is written and no listener attached.
    if (!source) return;
    audioSource = source;
    slider->SetValueWithoutNotify(source->volume);
  } else if (prefs.HasKey(prefkeys::kSfxVolume)) {
    slider->SetValueWithoutNotify(prefs.GetFloat(prefkeys::kSfxVolume));
  } else {
    // OnVolumeChanged ignores moves while this key is missing, so it has to exist before the
    // listener is attached.
    prefs.SetFloat(prefkeys::kSfxVolume, prefkeys::kDefaultSfxVolume);
  }
  ShowPercentage();
  // Attached only now, so setting the slider above stored nothing.
  listener_ = slider->AddListener([this](float v) { OnVolumeChanged(v); });
}

void MusicSettings::OnDestroy() {
  // An id of 0 means that OnStart returned early and there is nothing to remove.
  if (Slider* slider = volumeSlider.get(); slider && listener_ != 0)
    slider->RemoveListener(listener_);
  listener_ = 0;
}

void MusicSettings::OnVolumeChanged(float /*value*/) {
  Slider* slider = volumeSlider.get();
  if (!slider) return;
  PrefStore& prefs = world().prefs();
  const float v = slider->value;
  std::string_view key;
  if (isMusicSetting) {
    AudioSource* source = audioSource.get();
    // A move to the volume already in force ends here, before the label, the store and the flush.
    if (!source || v == source->volume) return;
    source->SetVolume(v);
    key = prefkeys::kMusicVolume;
  } else {
    if (!prefs.HasKey(prefkeys::kSfxVolume)) return;
    if (v == prefs.GetFloat(prefkeys::kSfxVolume)) return;
    key = prefkeys::kSfxVolume;
  }
  ShowPercentage();
  prefs.SetFloat(key, v);
  prefs.Flush();
}

void MusicSettings::ShowPercentage() {
  const Slider* slider = volumeSlider.get();
  if (!slider) return;
  volumeInPercent = ToPercent(slider->value);
  // ToPercent has already rounded, so the cast only drops the float's decimals: 0.734 becomes 73
  // and reads "73%".
  if (Text* t = volumeText.get()) t->text = std::to_string(static_cast<int>(volumeInPercent)) + "%";
}

CC_COMPONENT(MusicSettings) {
  r.Field("volumeSlider", &MusicSettings::volumeSlider)
      .Field("volumeText", &MusicSettings::volumeText)
      .Field("isMusicSetting", &MusicSettings::isMusicSetting)
      .Op("OnVolumeChanged", &MusicSettings::OnVolumeChanged);
}

}  // namespace cc
