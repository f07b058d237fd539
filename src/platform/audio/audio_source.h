#pragma once
// Plays clips for its object: one main sound (Play restarts it from the start) and any number
// of one-shots over it. Without an installed AudioSystem it stays silent.
#include "platform/asset.h"
#include "platform/audio/audio_clip.h"
#include "platform/component.h"

namespace cc {

class AudioSystem;

class AudioSource : public Component {
 public:
  Asset<AudioClip> clip;  // the main sound
  float volume = 1;       // 0..1
  float pitch = 1;        // playback rate, -3..3; negative plays backwards
  bool loop = false;      // the main sound starts again at its end
  bool playOnAwake = false;

  void OnCreate() override;
  void OnDestroy() override;

  void Play();  // the main sound from its start, cutting the previous one
  void Stop();  // the main sound and every one-shot
  // Plays `oneShot` once over whatever sounds, at volume x volumeScale; overlaps freely.
  void PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1);
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
  bool isPlaying() const;  // the main sound (one-shots do not count)

  void SetClip(const Asset<AudioClip>& c) { clip = c; }
  void SetVolume(float v);
  void SetPitch(float p);
  void SetLoop(bool l);

 private:
  AudioSystem* system() const;
};

}  // namespace cc
