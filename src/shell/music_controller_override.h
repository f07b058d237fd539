#pragma once
// In campaign fight scenes: replaces the scene's music with a clip chosen by level number.
#include <vector>

#include "platform/asset.h"
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/object.h"
#include "shell/level_music_mapping.h"

namespace cc {

class MusicController;

class MusicControllerOverride : public Component {
 public:
  Ref<MusicController> musicController;  // of the "GlobalAudio" object, found at creation
  std::vector<LevelMusicMapping> levelMusicMappings;
  Asset<AudioClip> audioClip;  // chosen for the current level
  int currentLevel = 0;        // "targetLevel" at creation
  bool isOverrideActive = false;

  void OnCreate() override;
  void OnStart() override;

 private:
  void ApplyOverride();
};

}  // namespace cc
