#pragma once
// One volume slider: the music volume (on the "GlobalAudio" player) or the sound-effect volume,
// shown as a whole percentage and saved, with a flush, whenever the slider moves.
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class AudioSource;
class Slider;
class Text;

class MusicSettings : public Component {
 public:
  Ref<Slider> volumeSlider;   // values 0..1
  float volumeInPercent = 0;  // the slider value as a whole percentage
  Ref<Text> volumeText;
  Ref<AudioSource> audioSource;  // the music player (music slider only), found at the first tick
  bool isMusicSetting = false;

  void OnStart() override;
  void OnDestroy() override;

  // The slider's value-changed handler; reads the slider rather than the argument.
  void OnVolumeChanged(float value);

  // value × 100 to the nearest whole number, halves to the even neighbour.
  static float ToPercent(float value);

 private:
  void ShowPercentage();
  int listener_ = 0;  // the slider listener's id while attached
};

}  // namespace cc
