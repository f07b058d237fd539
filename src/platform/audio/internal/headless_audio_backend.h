#pragma once
// No device: the voices move on by frame time, so they still end when their clips do
// (isPlaying turns false). The samples themselves are made only while someone measures the
// mix (a test reading how loud the last frame was); nobody hears them otherwise.
#include <vector>

#include "platform/audio/internal/audio_backend.h"

namespace cc {

class HeadlessAudioBackend : public AudioBackend {
 public:
  HeadlessAudioBackend();
  bool hasDevice() const override { return false; }
  void Advance(AudioMixer& mixer, float realSeconds) override;
  float lastPeak() const { return lastPeak_; }  // largest |sample| mixed in the last Advance
  void SetMeasured(bool on) { measured_ = on; }
  bool measured() const { return measured_; }

 private:
  std::vector<float> scratch_;
  bool measured_ = false;
  double carry_ = 0;  // fraction of a sample frame left over from the previous frame
  float lastPeak_ = 0;
};

}  // namespace cc
