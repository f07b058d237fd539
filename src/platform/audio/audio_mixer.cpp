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
  for (Voice& v : voices_) {
    if (!v.clip) continue;
    const std::vector<float>& s = v.clip->samples();
    const int64_t size = static_cast<int64_t>(s.size());
    if (size == 0) {
      v.clip = nullptr;
      continue;
    }
    const double step = static_cast<double>(v.pitch) * v.clip->sampleRate() / kOutputRate;
    const float target = v.volume * v.scale;
    for (int i = 0; i < frames; ++i) {
      if (v.fadeLeft == 0) {
        v.clip = nullptr;
        break;
      }
      // Linear interpolation; a looping voice reads across its end into its start.
      int64_t i0 = static_cast<int64_t>(std::floor(v.position));
      double frac = v.position - static_cast<double>(i0);
      int64_t i1 = i0 + 1;
      if (i1 >= size) i1 = v.loop ? 0 : size - 1;
      float sample = static_cast<float>(s[i0] + (s[i1] - s[i0]) * frac);

      v.gain += (target - v.gain) * kSmoothing;
      float g = v.gain;
      if (v.fadeLeft > 0) g *= static_cast<float>(v.fadeLeft--) / kFadeFrames;
      if (v.fadeInLeft > 0) g *= 1.0f - static_cast<float>(v.fadeInLeft--) / kFadeFrames;
      out[i] += sample * g;

      v.position += step;
      if (v.position >= static_cast<double>(size) || v.position < 0.0) {
        if (!v.loop) {
          v.clip = nullptr;
          break;
        }
        v.position = std::fmod(v.position, static_cast<double>(size));
        if (v.position < 0) v.position += static_cast<double>(size);
      }
    }
  }
}

}  // namespace cc
