/*
 * Sets up one level button when its scene starts, from the stored key of its own level and that of
 * the level after it. Later changes to the keys do not show until the next start.
 */
#include "progression/level_picker.h"

#include "common/pref_keys.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace cc {

void LevelPicker::OnStart() {
  PrefStore& prefs = world().prefs();
  // Only exactly 1 unlocks: other values belong to unlock rules that count the same key.
  const bool unlocked = prefs.GetInt(prefkeys::LevelKey(level)) == 1;
  if (Button* b = levelButton.get()) b->interactable = unlocked;
  if (Text* t = levelText.get()) t->color = unlocked ? unlockedColor : lockedColor;
  if (!unlocked) return;
  // With level 3 at 1 and level 4 at 0, the circle appears on level 3. It is only switched on
  // here, so it has to be authored hidden.
  if (GameObject* hint = circleHint.get())
    if (prefs.GetInt(prefkeys::LevelKey(level + 1)) == 0) hint->SetActive(true);
}

CC_COMPONENT(LevelPicker) {
  r.Field("unlockedColor", &LevelPicker::unlockedColor)
      .Field("lockedColor", &LevelPicker::lockedColor)
      .Field("levelButton", &LevelPicker::levelButton)
      .Field("levelText", &LevelPicker::levelText)
      .Field("level", &LevelPicker::level)
      .Field("circleHint", &LevelPicker::circleHint);
}

}  // namespace cc
