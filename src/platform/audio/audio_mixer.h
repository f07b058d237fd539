#pragma once
// The voices that sound at one time and their mix. A voice plays one clip for one owner (an
// audio source): its main sound, or one of any number of one-shots over it. Pitch resamples the
// clip (negative pitch plays it backwards); volume and pitch changes reach playing voices.
//
// Thread-safe: the device's callback mixes while the game thread starts and stops voices. The
// pool is fixed, so starting a sound never allocates; when it is full the oldest voice that
// does not loop is taken over.
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/object.h"

namespace cc {

class AudioClip;

class AudioMixer {
 public:
  static constexpr int kMaxVoices = 48;
  static constexpr int kOutputRate = 44100;

  struct Params {
    float volume = 1;  // the owner's volume, 0..1
    float pitch = 1;   // -3..3
    bool loop = false;
  };

  // Replaces the owner's main sound (fading the old one out) and starts `clip` from its start.
  void PlayMain(ObjectId owner, const AudioClip* clip, const Params& p);
  // Adds a one-shot at p.volume x volumeScale; it ignores p.loop.
  void PlayOneShot(ObjectId owner, const AudioClip* clip, const Params& p, float volumeScale);
  void StopAll(ObjectId owner);
  // Live volume, pitch and loop flag of every voice of the owner.
  void SetParams(ObjectId owner, const Params& p);
  bool IsMainPlaying(ObjectId owner) const;
  int VoiceCount(ObjectId owner) const;  // main and one-shots still sounding
  int VoiceCount() const;
  // Owners with at least one voice, written into `out` (at most kMaxVoices); returns the count.
  int Owners(std::array<ObjectId, kMaxVoices>& out) const;

  // Gives a pending clip its samples (made on a worker) between two mixes; voices that waited
  // for it start from its beginning. Empty samples: it failed, and they end.
  void Fill(AudioClip& clip, std::vector<float> samples);

  // Adds nothing: overwrites `out` with `frames` mono samples of the mix at kOutputRate, and
  // moves every voice on. Voices that reach their end are freed.
  void Mix(float* out, int frames);
  // Moves every voice on by `frames` exactly as Mix would (positions, fades, gains, voices
  // ending) without making the samples: for a mix nobody hears.
  void Advance(int frames);

 private:
  struct Voice {
    const AudioClip* clip = nullptr;  // nullptr: free
    ObjectId owner;
    double position = 0;  // in clip frames
    float volume = 1, scale = 1, pitch = 1;
    float gain = 0;     // smoothed towards volume x scale, so changes do not click
    int fadeLeft = -1;  // >= 0: stopping, frames of fade left
    int fadeInLeft = 0;
    bool loop = false, oneShot = false;
    uint64_t order = 0;
  };
  Voice& Claim();
  // kHeard: the samples are made and added into `out`; otherwise only the voice moves on.
  template <bool kHeard>
  static void MixVoice(Voice& v, float* out, int frames);
  void Start(Voice& v, ObjectId owner, const AudioClip* clip, const Params& p, float scale,
             bool oneShot);

  mutable std::mutex mutex_;
  std::array<Voice, kMaxVoices> voices_{};
  uint64_t order_ = 0;
};

}  // namespace cc
