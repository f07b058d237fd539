#pragma once
// Announces, at the end of a fight, one reward whose threshold has just been reached, and
// offers to equip it. Rewards already reached when the scene starts are never announced.
#include <vector>

#include "fight/fight_outcome_listener.h"
#include "platform/component.h"
#include "platform/object.h"
#include "progression/unlock_notification.h"

namespace cc {

class GameObject;
class Text;
class Image;

class UnlockNotificationSystem : public FightOutcomeListener {
 public:
  std::vector<UnlockNotification> unlockers;  // list order is the order of announcement
  Ref<GameObject> panel;                      // hidden until a reward is announced
  Ref<Text> itemName;
  Ref<Image> itemIcon;
  int lastIndex = 0;  // position of the last announced reward

  void OnStart() override;
  void CheckUnlocked();
  void OnFightDecided() override { CheckUnlocked(); }
  void Equip();  // the panel's equip control
};

}  // namespace cc
