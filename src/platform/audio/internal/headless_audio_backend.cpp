/*
 * Turns elapsed real time into whole sample frames and moves the mixer on by that many, in blocks
 * no larger than the scratch buffer, producing samples only while measuring is on.
 */
#include "platform/audio/internal/headless_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_mixer.h"

namespace cc {

HeadlessAudioBackend::HeadlessAudioBackend() : scratch_(2048) {}

void HeadlessAudioBackend::Advance(AudioMixer& mixer, float realSeconds) {
  if (!std::isfinite(realSeconds) || realSeconds <= 0) return;
  double exact = realSeconds * AudioMixer::kOutputRate + carry_;
  int64_t frames = static_cast<int64_t>(exact);
  // With exact at 735.4, 735 frames run now and 0.4 waits for the next call, so short frames lose
  // no time.
  carry_ = exact - static_cast<double>(frames);
  lastPeak_ = 0;
  while (frames > 0) {
    int n = static_cast<int>(std::min<int64_t>(frames, static_cast<int64_t>(scratch_.size())));
    if (measured_) {
      mixer.Mix(scratch_.data(), n);
      for (int i = 0; i < n; ++i) lastPeak_ = std::max(lastPeak_, std::abs(scratch_[i]));
    } else {
      mixer.Advance(n);
    }
    frames -= n;
  }
}

}  // namespace cc
