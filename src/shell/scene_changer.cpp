/*
 * Drives scene changes through an optional overlay whose opacity is moved by two repeating timers.
 * SceneFadeOut clears the overlay after creation; ChangeScene covers the screen again through
 * SceneFadeIn, which loads savedScene once the overlay is opaque. Without an overlay, ChangeScene
 * loads the target straight away. A timed change takes the same path through Change.
 */
#include "shell/scene_changer.h"

#include "platform/type_registry.h"
#include "platform/ui/overlay.h"
#include "platform/world.h"
#include "shell/music_controller.h"

namespace cc {

namespace {
// A full fade takes about 1 / 0.05 = 20 steps, nominally 0.2 s at one step every 0.01 s.
constexpr float kFadeStep = 0.05f;
constexpr float kFadePeriod = 0.01f;
}  // namespace

void SceneChanger::OnCreate() {
  if (Overlay* f = fader.get()) {
    InvokeRepeating("SceneFadeOut", 0, kFadePeriod);
    f->Show();
    f->SetOpacity(1);
  }
  if (timedChange) Invoke("Change", timeChange);
}

void SceneChanger::OnStart() {
  const std::string scene = world().sceneName();
  if (GameObject* audio = world().FindWithTag("GlobalAudio"))
    musicController = audio->GetComponent<MusicController>();
  if (MusicController* m = musicController.get()) m->MusicSelector(scene);
}

void SceneChanger::SceneFadeOut() {
  Overlay* f = fader.get();
  if (!f) {
    CancelInvoke("SceneFadeOut");
    return;
  }
  f->SetOpacity(f->opacity - kFadeStep);
  // Repeated float subtraction need not land on exactly 0, so the test is <= and the final value
  // is set outright.
  if (f->opacity <= 0) {
    f->SetOpacity(0);
    f->Hide();
    CancelInvoke("SceneFadeOut");
  }
}

void SceneChanger::ChangeScene(std::string targetScene) {
  for (const Ref<GameObject>& o : destroyOnLoad)
    if (GameObject* g = o.get()) world().Destroy(g);
  // Has to come before the moves below, which may leave targetScene empty.
  world().trace().Emit("scene_change", {{"target", targetScene}});
  if (Overlay* f = fader.get()) {
    InvokeRepeating("SceneFadeIn", 0, kFadePeriod);
    f->Show();
    f->SetOpacity(0);
    // Kept in a member because SceneFadeIn runs from a timer and receives no argument.
    savedScene = std::move(targetScene);
    return;
  }
  world().LoadScene(std::move(targetScene));
}

void SceneChanger::SceneFadeIn() {
  Overlay* f = fader.get();
  if (f) f->SetOpacity(f->opacity + kFadeStep);
  // Also true when the overlay has gone in mid-fade, so the change still completes.
  if (!f || f->opacity >= 1) {
    if (f) f->SetOpacity(1);
    CancelInvoke("SceneFadeIn");
    world().LoadScene(savedScene);
  }
}

void SceneChanger::Exit() {
  world().app().Quit();
}

void SceneChanger::Change() {
  ChangeScene(timedTarget);
}

CC_COMPONENT(SceneChanger) {
  r.Field("timedChange", &SceneChanger::timedChange)
      .Field("timeChange", &SceneChanger::timeChange)
      .Field("timedTarget", &SceneChanger::timedTarget)
      .Field("fader", &SceneChanger::fader)
      .Field("destroyOnLoad", &SceneChanger::destroyOnLoad)
      .Op("ChangeScene", &SceneChanger::ChangeScene)
      .Op("Exit", &SceneChanger::Exit)
      .Op("Change", &SceneChanger::Change)
      .Op("SceneFadeIn", &SceneChanger::SceneFadeIn)
      .Op("SceneFadeOut", &SceneChanger::SceneFadeOut);
}

}  // namespace cc
