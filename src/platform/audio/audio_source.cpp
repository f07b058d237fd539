/*
 * Lists the component's fields and operations for the type registry and passes playback requests
 * on to the world's AudioSystem. The system is looked up on each call, so without one the requests
 * do nothing and isPlaying() is false. The sounding voices live in the system's mixer under this
 * source's id; the source itself holds settings.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

CC_COMPONENT(AudioSource) {
  r.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop);
}

AudioSystem* AudioSource::system() const {
  return world().findSystem<AudioSystem>();
}

void AudioSource::OnCreate() {
  world().names().Intern(gameObject().name);  // headless runs record each play by it
  if (playOnAwake && enabled) Play();
}

void AudioSource::OnDestroy() {
  if (AudioSystem* s = system()) s->StopAll(*this);
}

void AudioSource::Play() {
  if (AudioSystem* s = system()) s->Play(*this, clip.get(world()), 1.0f, false);
}

void AudioSource::Stop() {
  if (AudioSystem* s = system()) s->StopAll(*this);
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale) {
  PlayOneShot(oneShot.get(world()), volumeScale);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  if (AudioSystem* s = system()) s->Play(*this, oneShot, volumeScale, true);
}

bool AudioSource::isPlaying() const {
  AudioSystem* s = system();
  return s && s->IsPlaying(*this);
}

void AudioSource::SetVolume(float v) {
  // The field is written before Refresh, which reads volume, pitch and loop back from the source;
  // the other way round, playing voices would get the old value.
  volume = v;
  if (AudioSystem* s = system()) s->Refresh(*this);
}

void AudioSource::SetPitch(float p) {
  pitch = p;
  if (AudioSystem* s = system()) s->Refresh(*this);
}

void AudioSource::SetLoop(bool l) {
  loop = l;
  if (AudioSystem* s = system()) s->Refresh(*this);
}

}  // namespace cc
