#include "progression/progression_types.h"

#include "fighters/fighters_types.h"
#include "platform/type_registry.h"
#include "platform/ui/ui_types.h"

namespace cc {

// Every type a source of this library declares with CC_COMPONENT or CC_STRUCT (a test checks
// that none is missing).
void RegisterProgressionTypes(TypeRegistry& registry) {
  RegisterFightersTypes(registry);
  RegisterUiTypes(registry);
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
