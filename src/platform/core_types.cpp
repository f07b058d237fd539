#include "platform/core_types.h"

#include "platform/type_registry.h"

namespace cc {

// Every type a source of this library declares with CC_COMPONENT or CC_STRUCT (a test checks
// that none is missing).
void RegisterCoreTypes(TypeRegistry& registry) {
  CC_REGISTER(registry, Transform);
}

}  // namespace cc
