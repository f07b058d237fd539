#include "shell/back_manager.h"

#include "platform/input/app_lifecycle.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "shell/modal_panel.h"
#include "shell/scene_changer.h"

namespace cc {

namespace {
constexpr float kRearmDelay = 0.5f;
}  // namespace

void BackManager::OnStart() {
  if (GameObject* p = confirmPanel.get()) p->SetActive(false);
  // Without a panel nothing could close it again, and the game would stay frozen.
  if (isNeedingConfirmation && !confirmPanel)
    Log::Info("BackManager on " + gameObject().name +
              ": isNeedingConfirmation without a confirmPanel; the back key is ignored");
}

void BackManager::OnUpdate() {
  if (pauseWhenLeft)
    if (const AppLifecycle* life = world().findSystem<AppLifecycle>();
        life && life->leftThisFrame())
      PauseForLeaving();
  // Each press acts once: holding the key never toggles the panel back and forth.
  const Input* input = world().findSystem<Input>();
  if (!input || !input->backDown()) return;
  GameObject* panel = confirmPanel.get();
  if (isNeedingConfirmation && panel && panel->activeSelf()) {
    // Time stands still under the panel, so the re-arming waits too: a second press closes
    // the panel whether or not the key is armed.
    Hide();
    Disarm();
    return;
  }
  if (!isReady) return;
  if (ModalPanel* modal = ModalPanel::Open(world())) {
    modal->Back();
    Disarm();
    return;
  }
  if (isNeedingConfirmation) {
    if (!panel) return;
    Show();
    Disarm();
    return;
  }
  // Not re-armed: the scene is about to change.
  isReady = false;
  if (SceneChanger* s = sceneChanger.get()) s->ChangeScene(sceneBefore);
}

void BackManager::Disarm() {
  isReady = false;
  CancelInvoke("GetReady");
  Invoke("GetReady", kRearmDelay);
}

void BackManager::PauseForLeaving() {
  GameObject* panel = confirmPanel.get();
  if (!isNeedingConfirmation || !panel || panel->activeSelf()) return;
  if (const ModalPanel* modal = ModalPanel::Open(world()); modal && !modal->pauseWhenLeft) return;
  Pause();
}

void BackManager::Show() {
  if (ModalPanel::Open(world())) return;
  Pause();
}

void BackManager::Pause() {
  GameObject* p = confirmPanel.get();
  if (p && !p->activeSelf()) {
    resumeScale_ = world().timeScale();
    for (const Ref<GameObject>& h : hideWhileShown)
      if (GameObject* g = h.get(); g && g->activeSelf()) {
        g->SetActive(false);
        hidden_.emplace_back(g);
      }
    p->SetActive(true);
    world().trace().Emit("confirm_panel", {{"shown", true}});
  }
  world().SetTimeScale(0);
}

void BackManager::Hide() {
  GameObject* p = confirmPanel.get();
  const bool wasShown = p && p->activeSelf();
  if (p) p->SetActive(false);
  if (wasShown) world().trace().Emit("confirm_panel", {{"shown", false}});
  for (const Ref<GameObject>& h : hidden_)
    if (GameObject* g = h.get()) g->SetActive(true);
  hidden_.clear();
  // A pause in the slow motion of a fight's end resumes in slow motion.
  world().SetTimeScale(wasShown && resumeScale_ > 0 ? resumeScale_ : 1);
}

void BackManager::GetReady() {
  isReady = true;
}

void BackManager::OpenUrl(const std::string& url) {
  // Never a shell: the platform's opener gets the address as data, and only a secure web one.
  if (url.rfind("https:", 0) != 0) {
    Log::Info("BackManager: refused to open \"" + url + "\" (only https: addresses are opened)");
    return;
  }
  world().app().OpenUrl(url);
}

void BackManager::OpenUrl() {
  OpenUrl(world().project().storeUrl);
}

void BackManager::OpenUrlFromControl(std::string url) {
  if (url.empty())
    OpenUrl();
  else
    OpenUrl(url);
}

template <>
void PrivateRegistration<BackManager>::Register(TypeBuilder<BackManager>& r) {
  r.Field("confirmPanel", &BackManager::confirmPanel)
      .Field("isReady", &BackManager::isReady)
      .Field("isNeedingConfirmation", &BackManager::isNeedingConfirmation)
      .Field("sceneBefore", &BackManager::sceneBefore)
      .Field("sceneChanger", &BackManager::sceneChanger)
      .Field("pauseWhenLeft", &BackManager::pauseWhenLeft)
      .Field("hideWhileShown", &BackManager::hideWhileShown)
      .Op("Show", &BackManager::Show)
      .Op("Hide", &BackManager::Hide)
      .Op("GetReady", &BackManager::GetReady)
      .Op("OpenUrl", &BackManager::OpenUrlFromControl);
}

CC_COMPONENT(BackManager) {
  PrivateRegistration<BackManager>::Register(r);
}

}  // namespace cc
