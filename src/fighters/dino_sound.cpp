/*
 * Plays a fighter's sounds through three audio sources, one for attacks, one for a second layer
 * over them and one for hits. OnStart loads the clips and applies the saved effects volume;
 * afterwards each Play method picks a clip and plays it as a one-shot. Attack clips are drawn at
 * random, hit clips are chosen by the caller's index, and the remaining cues are single optional
 * clips.
 */
#include "fighters/dino_sound.h"

#include <string>

#include "common/pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void DinoSound::OnStart() {
  // Every clip found now, as the fighter enters: the fight's frames then only play them.
  for (const auto* list : {&attackSounds, &vattackSounds, &hitSounds, &shieldHitSounds})
    for (const Asset<AudioClip>& clip : *list) clip.get(world());
  for (const Asset<AudioClip>* clip : {&jumpSound, &landSound, &skillSound, &knockOutSound})
    clip->get(world());
  // Read once: a later change of the setting reaches only fighters created after it.
  PrefStore& prefs = world().prefs();
  // Without a saved setting the sources keep the volume they were authored with.
  if (!prefs.HasKey(prefkeys::kSfxVolume)) return;
  const float volume = prefs.GetFloat(prefkeys::kSfxVolume);
  // The single cues share these sources, so the setting covers them as well.
  for (const Ref<AudioSource>* s : {&attackSource, &vattackSource, &hitSource})
    if (AudioSource* source = s->get()) source->SetVolume(volume);
}

// Plays one random attack clip and, in some cases, a second one on top from vattackSounds.
void DinoSound::PlayAttackSound() {
  if (attackSounds.empty()) return;
  Random& random = world().random();
  // Every clip of the list can be drawn.
  const int index = random.Range(0, static_cast<int>(attackSounds.size()));
  if (AudioSource* s = attackSource.get()) s->PlayOneShot(attackSounds[index]);
  // The upper bound is exclusive, as the index draws rely on, so 0 to 44 pass: 45 of 100 attacks
  // get the second sound. The draw is made even when that list is empty.
  if (random.Range(0, 100) > 44 || vattackSounds.empty()) return;
  if (AudioSource* v = vattackSource.get()) {
    // Set before playing, since the pitch belongs to the source and not to the clip.
    v->SetPitch(vAttackPitch);
    v->PlayOneShot(vattackSounds[random.Range(0, static_cast<int>(vattackSounds.size()))]);
  }
}

// Checks the index before the list is read, because reading a vector out of range is undefined.
// listName serves only the log message.
void DinoSound::PlayFrom(const std::vector<Asset<AudioClip>>& list, int index,
                         const char* listName) {
  // The size is cast to int so that a negative index is compared as negative; an empty list
  // rejects every index.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Log::Error("DinoSound on '" + gameObject().name + "': " + listName + " index " +
               std::to_string(index) + " is outside the list of " + std::to_string(list.size()) +
               "; nothing played");
    return;
  }
  if (AudioSource* s = hitSource.get()) s->PlayOneShot(list[index]);
}

void DinoSound::PlayHitSound(int index) {
  PlayFrom(hitSounds, index, "hitSounds");
}

void DinoSound::PlayShieldHitSound(int index) {
  PlayFrom(shieldHitSounds, index, "shieldHitSounds");
}

// An empty clip is simply silent, unlike a wrong index in PlayFrom, which is logged: these cues
// are optional.
void DinoSound::PlayCue(const Ref<AudioSource>& source, const Asset<AudioClip>& clip) {
  if (clip.empty()) return;
  if (AudioSource* s = source.get()) s->PlayOneShot(clip);
}

void DinoSound::PlayJumpSound() {
  PlayCue(attackSource, jumpSound);
}

void DinoSound::PlayLandSound() {
  PlayCue(attackSource, landSound);
}

void DinoSound::PlaySkillSound() {
  PlayCue(attackSource, skillSound);
}

// Uses the hit source, while the jump, landing and skill cues use the attack source.
void DinoSound::PlayKnockOutSound() {
  PlayCue(hitSource, knockOutSound);
}

// Exposes the clips, sources and Play methods by name; the helpers PlayFrom and PlayCue stay
// internal.
template <>
void PrivateRegistration<DinoSound>::Register(TypeBuilder<DinoSound>& r) {
  r.Field("attackSounds", &DinoSound::attackSounds)
      .Field("attackSource", &DinoSound::attackSource)
      .Field("vattackSounds", &DinoSound::vattackSounds)
      .Field("vAttackPitch", &DinoSound::vAttackPitch)
      .Field("vattackSource", &DinoSound::vattackSource)
      .Field("hitSounds", &DinoSound::hitSounds)
      .Field("shieldHitSounds", &DinoSound::shieldHitSounds)
      .Field("hitSource", &DinoSound::hitSource)
      .Field("jumpSound", &DinoSound::jumpSound)
      .Field("landSound", &DinoSound::landSound)
      .Field("skillSound", &DinoSound::skillSound)
      .Field("knockOutSound", &DinoSound::knockOutSound)
      .Op("PlayAttackSound", &DinoSound::PlayAttackSound)
      .Op("PlayHitSound", &DinoSound::PlayHitSound)
      .Op("PlayShieldHitSound", &DinoSound::PlayShieldHitSound)
      .Op("PlayJumpSound", &DinoSound::PlayJumpSound)
      .Op("PlayLandSound", &DinoSound::PlayLandSound)
      .Op("PlaySkillSound", &DinoSound::PlaySkillSound)
      .Op("PlayKnockOutSound", &DinoSound::PlayKnockOutSound);
}

CC_COMPONENT(DinoSound) {
  PrivateRegistration<DinoSound>::Register(r);
}

}  // namespace cc
