#pragma once
// No device: the mix is computed by frame time and thrown away, so voices still end when their
// clips do (isPlaying turns false) and tests can read how loud the last frame was.
#include <vector>

#include "platform/audio/internal/audio_backend.h"

namespace cc {

class HeadlessAudioBackend : public AudioBackend {
 public:
  HeadlessAudioBackend();
  bool hasDevice() const override { return false; }
  void Advance(AudioMixer& mixer, float realSeconds) override;
  float lastPeak() const { return lastPeak_; }  // largest |sample| mixed in the last Advance

 private:
  std::vector<float> scratch_;
  double carry_ = 0;  // fraction of a sample frame left over from the previous frame
  float lastPeak_ = 0;
};

}  // namespace cc
