#pragma once
// The one music player of the game, on the persistent object tagged "GlobalAudio": picks each
// scene's clip from a table, keeps the menu music through scenes without a clip of their own
// and falls back to the default menu clip.
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/object.h"
#include "shell/scene_music_mapping.h"

namespace cc {

class AudioSource;

class MusicController : public Component {
 public:
  std::vector<SceneMusicMapping> musicMappings;  // the first matching row wins
  Asset<AudioClip> defaultMenuMusicClip;         // the fallback, played as "Menu"
  std::string currentScene = "Menu";             // name under which the playing music was chosen
  Ref<AudioSource> audioSource;                  // its own player, taken at creation

  void OnCreate() override;
  void OnStart() override;

  void MusicSelector(std::string targetScene);
  // Restarts the player with newClip; an empty clip changes nothing.
  void ChangeMusic(const Asset<AudioClip>& newClip);
  void PlayMusic();
};

}  // namespace cc
