#include "replay/replay_types.h"

#include "fight/fight_types.h"
#include "platform/type_registry.h"

namespace cc {

// Every type a source of this library declares with CC_COMPONENT or CC_STRUCT (a test checks
// that none is missing).
void RegisterReplayTypes(TypeRegistry& registry) {
  RegisterFightTypes(registry);
  CC_REGISTER(registry, ReplayList);
}

}  // namespace cc
