#pragma once
// Applies the sound-effect volume to the interface's click sound, read once at the first tick.
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class AudioSource;

class ClickVolumeSetting : public Component {
 public:
  Ref<AudioSource> clickAudioSource;
  float currentVolume = 0;  // "SFXVolumeSetting" at the first tick

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace cc
