/*
 * Disables and greys the button on its own object when the stored target level equals bossLevel.
 * The level is read once, at the start.
 */
#include "progression/unskippable_level_checker.h"

#include "common/pref_keys.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/world.h"

namespace cc {

void UnskippableLevelChecker::OnStart() {
  currentLevel = world().prefs().GetInt(prefkeys::kTargetLevel);
  thisButton = GetComponent<Button>();
  thisImage = GetComponent<Image>();
  // On other levels the button and image keep their authored state, as nothing here turns them
  // back on.
  if (currentLevel != bossLevel) return;
  if (Button* b = thisButton.get()) b->interactable = false;
  if (Image* i = thisImage.get()) i->color = Color(0.5f, 0.5f, 0.5f, 1);
}

CC_COMPONENT(UnskippableLevelChecker) {
  r.Field("bossLevel", &UnskippableLevelChecker::bossLevel);
}

}  // namespace cc
