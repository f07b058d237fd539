#include "progression/progression_types.h"

#include "fight/fight_types.h"
#include "platform/type_registry.h"

namespace cc {

// Every type a source of this library declares with CC_COMPONENT or CC_STRUCT (a test checks
// that none is missing).
void RegisterProgressionTypes(TypeRegistry& registry) {
  // The fight's, for the outcome listener the campaign's components implement; they bring the
  // fighters' and the interface's.
  RegisterFightTypes(registry);
  CC_REGISTER(registry, ActivateCheat);
  CC_REGISTER(registry, CharacterPicker);
  CC_REGISTER(registry, CostumeLocker);
  CC_REGISTER(registry, InitialUnlocker);
  CC_REGISTER(registry, LevelData);
  CC_REGISTER(registry, LevelManager);
  CC_REGISTER(registry, LevelPicker);
  CC_REGISTER(registry, LevelPreparer);
  CC_REGISTER(registry, UnlockNotification);
  CC_REGISTER(registry, UnlockNotificationSystem);
  CC_REGISTER(registry, Unlockable);
  CC_REGISTER(registry, UnskippableLevelChecker);
}

}  // namespace cc
