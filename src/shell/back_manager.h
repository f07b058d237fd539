#pragma once
// The platform's back key: either toggles a confirmation panel that freezes the game, or goes
// straight back to a set scene. Also hands web addresses to the platform.
//
// While a modal panel of the scene is up (a fight's win, loss or revive panel), the key is that
// panel's: it does what the panel's own way out does, and the confirmation panel never opens
// over it. In a fight the confirmation panel is the pause panel, and leaving the game (focus
// lost, minimised, sent to the background) opens it too: the fight waits for the player.
#include <string>
#include <vector>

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
  // Leaving the game shows the panel (a fight's pause panel; not the title's quit question).
  bool pauseWhenLeft = false;
  // Hidden while the panel is up and shown again after: what would stand frozen half-drawn
  // around the panel (the fight intro's words).
  std::vector<Ref<GameObject>> hideWhileShown;

  void OnStart() override;
  void OnUpdate() override;

  // Panel up, time stopped. Refused while a modal panel is up: no second modal over it.
  void Show();
  // Panel down, time running again at the speed it had when the panel came up (1 if it was
  // not up).
  void Hide();
  void GetReady();  // re-arms the key
  // Only https: addresses are handed on; anything else is refused with a log line.
  void OpenUrl(const std::string& url);
  void OpenUrl();  // the maker's page in the app store (project.json "storeUrl")

 private:
  friend struct PrivateRegistration<BackManager>;
  // What controls call as "OpenUrl": an empty argument opens the store page.
  void OpenUrlFromControl(std::string url);
  void Pause();
  void PauseForLeaving();
  void Disarm();  // the key rests for a moment after it acted

  float resumeScale_ = 1;  // the time scale when the panel came up
  std::vector<Ref<GameObject>> hidden_;
};

}  // namespace cc
