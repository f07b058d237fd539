#pragma once
// The platform's back key: either toggles a confirmation panel that freezes the game, or goes
// straight back to a set scene. Also hands web addresses to the platform.
#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class GameObject;
class SceneChanger;
template <class T>
struct PrivateRegistration;

class BackManager : public Component {
 public:
  Ref<GameObject> confirmPanel;
  bool isReady = true;  // the back key is armed
  bool isNeedingConfirmation = false;
  std::string sceneBefore;  // where the key leaves to without confirmation
  Ref<SceneChanger> sceneChanger;

  void OnStart() override;
  void OnUpdate() override;

  void Show();      // panel up, time stopped
  void Hide();      // panel down, time running
  void GetReady();  // re-arms the key
  // Only https: addresses are handed on; anything else is refused with a log line.
  void OpenUrl(const std::string& url);
  void OpenUrl();  // the maker's page in the app store (project.json "storeUrl")

 private:
  friend struct PrivateRegistration<BackManager>;
  // What controls call as "OpenUrl": an empty argument opens the store page.
  void OpenUrlFromControl(std::string url);
};

}  // namespace cc
