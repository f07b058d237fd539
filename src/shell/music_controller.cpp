/*
 * Picks the music clip for a scene from a table and plays it on the object's own audio source.
 * OnCreate must find that source before OnStart sets its volume and passes the authored
 * currentScene to MusicSelector.
 */
#include "shell/music_controller.h"

#include "common/pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {
constexpr const char* kMenu = "Menu";
}  // namespace

void MusicController::OnCreate() {
  audioSource = GetComponent<AudioSource>();
}

void MusicController::OnStart() {
  PrefStore& prefs = world().prefs();
  // With no saved volume, the source keeps its own.
  if (AudioSource* a = audioSource.get())
    if (prefs.HasKey(prefkeys::kMusicVolume)) a->SetVolume(prefs.GetFloat(prefkeys::kMusicVolume));
  MusicSelector(currentScene);
}

void MusicController::MusicSelector(std::string targetScene) {
  // Asking for the menu again leaves its music running; asking again for another scene restarts
  // that scene's clip.
  if (targetScene == currentScene && currentScene == kMenu) return;
  Asset<AudioClip> clip;
  for (const SceneMusicMapping& m : musicMappings)
    if (m.sceneName == targetScene) {
      clip = m.musicClip;
      // The first row with the name decides, even if its clip is empty.
      break;
    }
  if (clip.empty()) {
    Log::Warning("No music found for scene: " + targetScene + ", Changing to Default Music");
    if (currentScene == kMenu) return;
    clip = defaultMenuMusicClip;
    // Recording Menu here makes a later request for the menu return early instead of restarting
    // the same clip.
    targetScene = kMenu;
  }
  ChangeMusic(clip);
  currentScene = std::move(targetScene);
}

void MusicController::ChangeMusic(const Asset<AudioClip>& newClip) {
  if (newClip.empty()) return;
  if (AudioSource* a = audioSource.get()) {
    a->SetClip(newClip);
    a->Play();
  }
}

void MusicController::PlayMusic() {
  if (AudioSource* a = audioSource.get()) a->Play();
}

CC_COMPONENT(MusicController) {
  r.Field("musicMappings", &MusicController::musicMappings)
      .Field("defaultMenuMusicClip", &MusicController::defaultMenuMusicClip)
      .Field("currentScene", &MusicController::currentScene)
      .Op("MusicSelector", &MusicController::MusicSelector)
      .Op("PlayMusic", &MusicController::PlayMusic);
}

}  // namespace cc
