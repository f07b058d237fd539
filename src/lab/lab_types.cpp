#include "lab/lab_types.h"

#include "platform/type_registry.h"
#include "replay/replay_types.h"
#include "shell/shell_types.h"

namespace cc {

// Every type a source of this library declares with CC_COMPONENT or CC_STRUCT (a test checks
// that none is missing).
void RegisterLabTypes(TypeRegistry& registry) {
  RegisterReplayTypes(registry);
  RegisterShellTypes(registry);
  CC_REGISTER(registry, HitboxOverlay);
  CC_REGISTER(registry, LabDummy);
  CC_REGISTER(registry, LabManager);
}

}  // namespace cc
