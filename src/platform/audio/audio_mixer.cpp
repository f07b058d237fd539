#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace cc {
namespace {

constexpr int kFadeFrames =
    256;  // about 6 ms: long enough not to click, short enough to feel instant
constexpr float kSmoothing = 0.005f;  // per-sample approach of the gain to its target (~5 ms)

float Clamp01(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
float ClampPitch(float v) {
  return std::isfinite(v) ? std::clamp(v, -3.0f, 3.0f) : 1.0f;
}

}  // namespace

AudioMixer::Voice& AudioMixer::Claim() {
  for (Voice& v : voices_)
    if (!v.clip) return v;
  Voice* oldest = nullptr;
  for (Voice& v : voices_)
    if (!v.loop && (!oldest || v.order < oldest->order)) oldest = &v;
  if (!oldest)
    for (Voice& v : voices_)
      if (!oldest || v.order < oldest->order) oldest = &v;
  return *oldest;
}

void AudioMixer::Start(Voice& v, ObjectId owner, const AudioClip* clip, const Params& p,
                       float scale, bool oneShot) {
  v.clip = clip;
  v.owner = owner;
  v.volume = Clamp01(p.volume);
  v.scale = std::isfinite(scale) ? std::max(scale, 0.0f) : 0.0f;
  v.pitch = ClampPitch(p.pitch);
  v.position = v.pitch < 0 && clip->frames() > 0 ? static_cast<double>(clip->frames() - 1) : 0.0;
  // A hit starts at full level so it keeps its punch; a clip that opens mid-wave (a loop whose
  // tail wraps round to its start) fades in over a few ms instead of clicking.
  const float first = clip->frames() > 0 ? clip->samples()[static_cast<size_t>(v.position)] : 0.f;
  v.fadeInLeft = std::abs(first) > 0.05f ? kFadeFrames : 0;
  v.gain = v.volume * v.scale;
  v.fadeLeft = -1;
  v.loop = !oneShot && p.loop;
  v.oneShot = oneShot;
  v.order = ++order_;
}

void AudioMixer::PlayMain(ObjectId owner, const AudioClip* clip, const Params& p) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.clip && v.owner == owner && !v.oneShot && v.fadeLeft < 0) v.fadeLeft = kFadeFrames;
  if (clip) Start(Claim(), owner, clip, p, 1.0f, false);
}

void AudioMixer::PlayOneShot(ObjectId owner, const AudioClip* clip, const Params& p,
                             float volumeScale) {
  if (!clip) return;
  std::lock_guard lock(mutex_);
  Start(Claim(), owner, clip, p, volumeScale, true);
}

void AudioMixer::Fill(AudioClip& clip, std::vector<float> samples) {
  std::lock_guard lock(mutex_);
  clip.samples_ = std::move(samples);
  clip.pending_ = false;
  for (Voice& v : voices_) {
    if (v.clip != &clip || clip.samples_.empty()) continue;
    v.position = v.pitch < 0 ? static_cast<double>(clip.frames() - 1) : 0.0;
    const float first = clip.samples_[static_cast<size_t>(v.position)];
    v.fadeInLeft = std::abs(first) > 0.05f ? kFadeFrames : 0;
  }
}

void AudioMixer::StopAll(ObjectId owner) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.clip && v.owner == owner && v.fadeLeft < 0) v.fadeLeft = kFadeFrames;
}

void AudioMixer::SetParams(ObjectId owner, const Params& p) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (!v.clip || v.owner != owner) continue;
    v.volume = Clamp01(p.volume);
    v.pitch = ClampPitch(p.pitch);
    if (!v.oneShot) v.loop = p.loop;
  }
}

bool AudioMixer::IsMainPlaying(ObjectId owner) const {
  std::lock_guard lock(mutex_);
  for (const Voice& v : voices_)
    if (v.clip && v.owner == owner && !v.oneShot && v.fadeLeft < 0) return true;
  return false;
}

int AudioMixer::VoiceCount(ObjectId owner) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const Voice& v : voices_) n += v.clip && v.owner == owner && v.fadeLeft < 0;
  return n;
}

int AudioMixer::VoiceCount() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const Voice& v : voices_) n += v.clip && v.fadeLeft < 0;
  return n;
}

int AudioMixer::Owners(std::array<ObjectId, kMaxVoices>& out) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const Voice& v : voices_) {
    if (!v.clip) continue;
    if (std::find(out.begin(), out.begin() + n, v.owner) == out.begin() + n) out[n++] = v.owner;
  }
  return n;
}

void AudioMixer::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.clip) MixVoice<true>(v, out, frames);
}

void AudioMixer::Advance(int frames) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.clip) MixVoice<false>(v, nullptr, frames);
}

// Adds one voice into `out`. The voice's state is held in locals while it plays: `out` is a float
// array too, so the compiler could not otherwise keep the gain and position out of memory.
// Fades (a few ms) go one sample at a time. Once the gain has settled on its target it no longer
// changes, and at unit speed the position stays on whole samples: the stretches after that take
// shortcuts that give the same mix. Unheard, the same steps run without the samples, so the
// voice ends up exactly where the heard mix would have left it.
template <bool kHeard>
void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
  const std::vector<float>& s = v.clip->samples();
  const int64_t size = static_cast<int64_t>(s.size());
  if (size == 0) {
    if (!v.clip->pending_) v.clip = nullptr;
    return;
  }
  const float* data = s.data();
  const int64_t last = size - 1;
  const double end = static_cast<double>(size);
  const double step = static_cast<double>(v.pitch) * v.clip->sampleRate() / kOutputRate;
  const float target = v.volume * v.scale;
  const bool loop = v.loop;
  double position = v.position;
  float gain = v.gain;
  // Linear interpolation; a looping voice reads across its end into its start. The position is
  // never negative here, so truncation is its floor.
  auto sampleAt = [&](double at) {
    const int64_t i0 = static_cast<int64_t>(at);
    const double frac = at - static_cast<double>(i0);
    const int64_t i1 = i0 < last ? i0 + 1 : (loop ? 0 : last);
    return static_cast<float>(data[i0] + (data[i1] - data[i0]) * frac);
  };
  int i = 0;
  while (i < frames) {
    const bool fading = v.fadeLeft >= 0 || v.fadeInLeft > 0;
    const bool settled = !fading && gain + (target - gain) * kSmoothing == gain;
    bool crossed = false;
    if (settled && step == 1.0 && position == std::floor(position)) {
      const int64_t at = static_cast<int64_t>(position);
      const int n = static_cast<int>(std::min<int64_t>(frames - i, size - at));
      if constexpr (kHeard) {
        const float* from = data + at;
        for (int k = 0; k < n; ++k) out[i + k] += from[k] * gain;
      }
      i += n;
      position += n;
      crossed = position >= end;
    } else if (settled) {
      for (; i < frames && !crossed; ++i) {
        if constexpr (kHeard) out[i] += sampleAt(position) * gain;
        position += step;
        crossed = position >= end || position < 0.0;
      }
    } else {
      const int stop = fading ? i + 1 : frames;
      for (; i < stop && !crossed; ++i) {
        if (v.fadeLeft == 0) {
          v.clip = nullptr;
          return;
        }
        const float next = gain + (target - gain) * kSmoothing;
        const bool nowSettled = next == gain;
        gain = next;
        float g = gain;
        if (v.fadeLeft > 0) g *= static_cast<float>(v.fadeLeft--) / kFadeFrames;
        if (v.fadeInLeft > 0) g *= 1.0f - static_cast<float>(v.fadeInLeft--) / kFadeFrames;
        if constexpr (kHeard) out[i] += sampleAt(position) * g;
        position += step;
        crossed = position >= end || position < 0.0;
        if (nowSettled && !fading) {
          ++i;
          break;
        }
      }
    }
    if (!crossed) continue;
    if (!loop) {
      v.clip = nullptr;
      return;
    }
    position = std::fmod(position, end);
    if (position < 0) position += end;
    if (!(position < end)) position = 0;  // a sliver below zero rounds up to the end
  }
  v.position = position;
  v.gain = gain;
}

}  // namespace cc
