#include "shell/music_controller_override.h"

#include "common/pref_keys.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "shell/music_controller.h"

namespace cc {

void MusicControllerOverride::OnCreate() {
  currentLevel = world().prefs().GetInt(prefkeys::kTargetLevel);
  audioClip = {};
  isOverrideActive = false;
  for (const LevelMusicMapping& m : levelMusicMappings) {
    if (m.level == currentLevel) {
      isOverrideActive = true;
      audioClip = m.musicClip;
      break;
    }
    isOverrideActive = false;
  }
  if (GameObject* audio = world().FindWithTag("GlobalAudio"))
    musicController = audio->GetComponent<MusicController>();
}

void MusicControllerOverride::OnStart() {
  // The scene changer hands the scene's name to the music player at its own first tick, and
  // first ticks run in creation order, which the scene file decides. Waiting one frame puts the
  // level's clip after that hand-over whatever the order, so the level music always wins.
  WaitFrames(1, [this] { ApplyOverride(); });
}

void MusicControllerOverride::ApplyOverride() {
  if (!isOverrideActive) return;
  if (MusicController* m = musicController.get()) m->ChangeMusic(audioClip);
}

CC_COMPONENT(MusicControllerOverride) {
  r.Field("levelMusicMappings", &MusicControllerOverride::levelMusicMappings);
}

}  // namespace cc
