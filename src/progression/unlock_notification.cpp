/*
 * Decides whether a reward has just been reached, by comparing a stored value with its threshold.
 */
#include "progression/unlock_notification.h"

#include "platform/pref_store.h"
#include "platform/type_registry.h"

namespace cc {

bool UnlockNotification::CheckUnlocked(const PrefStore& prefs) {
  if (unlocked) return false;
  if (prefs.GetInt(requirementName) < requirementPoint) return false;
  // This latch makes the answer true once: with a threshold of 5, readings of 4, 5 and 6 give
  // false, true, false.
  unlocked = true;
  return true;
}

CC_STRUCT(UnlockNotification) {
  r.Field("charName", &UnlockNotification::charName)
      .Field("unlockId", &UnlockNotification::unlockId)
      .Field("requirementName", &UnlockNotification::requirementName)
      .Field("requirementPoint", &UnlockNotification::requirementPoint)
      .Field("itemName", &UnlockNotification::itemName)
      .Field("icon", &UnlockNotification::icon);
}

}  // namespace cc
