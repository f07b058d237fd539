#include "shell/back_manager.h"

#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/type_registry.h"
#include "platform/world.h"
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
  const Input* input = world().findSystem<Input>();
  if (!input || !input->backPressed() || !isReady) return;
  if (isNeedingConfirmation) {
    const GameObject* p = confirmPanel.get();
    if (!p) return;
    if (p->activeSelf())
      Hide();
    else
      Show();
    isReady = false;
    Invoke("GetReady", kRearmDelay);
    return;
  }
  // Not re-armed: the scene is about to change.
  isReady = false;
  if (SceneChanger* s = sceneChanger.get()) s->ChangeScene(sceneBefore);
}

void BackManager::Show() {
  if (GameObject* p = confirmPanel.get()) p->SetActive(true);
  world().SetTimeScale(0);
}

void BackManager::Hide() {
  if (GameObject* p = confirmPanel.get()) p->SetActive(false);
  world().SetTimeScale(1);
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
      .Op("Show", &BackManager::Show)
      .Op("Hide", &BackManager::Hide)
      .Op("GetReady", &BackManager::GetReady)
      .Op("OpenUrl", &BackManager::OpenUrlFromControl);
}

CC_COMPONENT(BackManager) {
  PrivateRegistration<BackManager>::Register(r);
}

}  // namespace cc
