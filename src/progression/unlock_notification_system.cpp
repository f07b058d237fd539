/*
 * Watches a list of rewards and shows a panel when a fight's end finds one newly reached. The
 * start of the scene marks the rewards already reached, so later checks report only new ones. The
 * announced position is kept in lastIndex, which Equip uses to store the costume choice.
 */
#include "progression/unlock_notification_system.h"

#include "common/pref_keys.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace cc {

void UnlockNotificationSystem::OnStart() {
  // The results are dropped on purpose: the call is made for its side effect of setting each
  // reached reward's flag.
  for (UnlockNotification& u : unlockers) u.CheckUnlocked(world().prefs());
}

void UnlockNotificationSystem::CheckUnlocked() {
  for (size_t i = 0; i < unlockers.size(); ++i) {
    UnlockNotification& u = unlockers[i];
    if (!u.CheckUnlocked(world().prefs())) continue;
    if (GameObject* p = panel.get()) p->SetActive(true);
    if (Text* t = itemName.get()) t->text = u.itemName;
    if (Image* img = itemIcon.get()) img->sprite = u.icon;
    lastIndex = static_cast<int>(i);
    world().trace().Emit("reward", {{"item", u.itemName}});
    // One panel shows one reward. Entries further down have not been asked yet, so a second one
    // reached in the same fight keeps its flag false and is announced at the next check.
    return;
  }
}

void UnlockNotificationSystem::Equip() {
  if (lastIndex < 0 || lastIndex >= static_cast<int>(unlockers.size())) {
    Log::Info("UnlockNotificationSystem: lastIndex " + std::to_string(lastIndex) + " outside the " +
              std::to_string(unlockers.size()) + " rewards; nothing equipped");
    return;
  }
  const UnlockNotification& u = unlockers[lastIndex];
  world().prefs().SetInt(prefkeys::SelectedKey(u.charName), u.unlockId);
  world().trace().Emit("costume", {{"character", u.charName}, {"index", u.unlockId}});
}

CC_COMPONENT(UnlockNotificationSystem) {
  r.Base<FightOutcomeListener>()
      .Field("unlockers", &UnlockNotificationSystem::unlockers)
      .Field("panel", &UnlockNotificationSystem::panel)
      .Field("itemName", &UnlockNotificationSystem::itemName)
      .Field("itemIcon", &UnlockNotificationSystem::itemIcon)
      .Field("lastIndex", &UnlockNotificationSystem::lastIndex)
      .Op("CheckUnlocked", &UnlockNotificationSystem::CheckUnlocked)
      .Op("Equip", &UnlockNotificationSystem::Equip);
}

}  // namespace cc
