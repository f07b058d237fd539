#pragma once
// A fighter's sounds on three sources: strikes with an occasional voice cry, hits taken and
// hits taken on the shield, and the cues its animations call for a jump, a landing, the skill
// and the knock-out. All play as one-shots, so a new sound never cuts one still playing.
#include <vector>

#include "platform/asset.h"
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class AudioSource;
template <class T>
struct PrivateRegistration;

class DinoSound : public Component {
 public:
  std::vector<Asset<AudioClip>> attackSounds;  // strike sounds
  Ref<AudioSource> attackSource;
  std::vector<Asset<AudioClip>> vattackSounds;  // voice cries that may go with a strike
  Ref<AudioSource> vattackSource;
  std::vector<Asset<AudioClip>> hitSounds;        // an unshielded hit taken
  std::vector<Asset<AudioClip>> shieldHitSounds;  // a hit taken on the shield
  Ref<AudioSource> hitSource;                     // plays both kinds of hit
  // Optional cues: movement and the skill on attackSource, the knock-out on hitSource (over
  // the blow that caused it).
  Asset<AudioClip> jumpSound, landSound, skillSound, knockOutSound;

  void OnStart() override;

  void PlayAttackSound();  // animation hook
  void PlayHitSound(int index);
  void PlayShieldHitSound(int index);
  // Animation hooks; an unset clip plays nothing.
  void PlayJumpSound();
  void PlayLandSound();
  void PlaySkillSound();
  void PlayKnockOutSound();

 private:
  friend struct PrivateRegistration<DinoSound>;
  void PlayFrom(const std::vector<Asset<AudioClip>>& list, int index, const char* listName);
  static void PlayCue(const Ref<AudioSource>& source, const Asset<AudioClip>& clip);
  float vAttackPitch = 1;  // authored, -3 .. 3: pitch of the voice source before a cry
};

}  // namespace cc
