#include "menus/menus_types.h"

#include "fight/fight_types.h"
#include "platform/type_registry.h"
#include "progression/progression_types.h"

namespace cc {

// Every type a source of this library declares with CC_COMPONENT or CC_STRUCT (a test checks
// that none is missing).
void RegisterMenusTypes(TypeRegistry& registry) {
  RegisterProgressionTypes(registry);
  RegisterFightTypes(registry);
  CC_REGISTER(registry, DuelArenaSelector);
  CC_REGISTER(registry, DuelArenaSelectorManager);
  CC_REGISTER(registry, DuelArenaShower);
  CC_REGISTER(registry, DuelCharacterData);
  CC_REGISTER(registry, DuelCharacterDisplayer);
  CC_REGISTER(registry, DuelCharacterSelector);
  CC_REGISTER(registry, DuelCharacterSelectorManager);
  CC_REGISTER(registry, DuelCharacterShower);
  CC_REGISTER(registry, DifficultyChoice);
}

}  // namespace cc
