#pragma once
// The lock of the duel character menu and of the campaign pages. Every such lock is open: the
// overlays stay hidden, the next button stays usable and Check always answers true.
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class GameObject;

class Unlockable : public Component {
 public:
  // The duel character menu's DuelCharacterSelectorManager. Held as a plain component and
  // asked for "Reselect" by name: the menus build on this library, not the other way round.
  Ref<Component> selectorManager;
  std::vector<Ref<GameObject>> locker;  // the lock overlays
  bool showInitial = true;
  bool isCampaignLocker = true;
  Ref<GameObject> nextButton;  // optional: carries the button that leads on from the page

  void OnStart() override;

  bool Check(int id);
  void CampaignChecker();

 private:
  void HideLockers();
  void EnableNextButton();
};

}  // namespace cc
