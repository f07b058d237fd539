#pragma once
// One reward of the after-fight notification: a costume of a campaign character, reached when
// an int key of the store reaches a threshold.
#include <string>

#include "platform/asset.h"
#include "platform/render/sprite.h"

namespace cc {

class PrefStore;

struct UnlockNotification {
  std::string charName;         // the campaign character owning the reward
  int unlockId = 0;             // costume index for that character
  std::string requirementName;  // int key measuring progress
  int requirementPoint = 0;     // reached when the key's value is at least this
  std::string itemName;         // shown on the panel
  Asset<Sprite> icon;           // shown on the panel
  // Known to be reached. Not saved: every scene starts with it false.
  bool unlocked = false;

  // True exactly once: the first time the key is found at or above the threshold.
  bool CheckUnlocked(const PrefStore& prefs);
};

}  // namespace cc
