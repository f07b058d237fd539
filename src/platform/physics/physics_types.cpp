#include "platform/physics/physics_types.h"

#include "platform/core_types.h"
#include "platform/type_registry.h"

namespace cc {

// Every type a source of this library declares with CC_COMPONENT or CC_STRUCT (a test checks
// that none is missing).
void RegisterPhysicsTypes(TypeRegistry& registry) {
  RegisterCoreTypes(registry);
  CC_REGISTER(registry, BoxCollider2D);
  CC_REGISTER(registry, CapsuleCollider2D);
  CC_REGISTER(registry, CircleCollider2D);
  CC_REGISTER(registry, Collider2D);
  CC_REGISTER(registry, PolygonCollider2D);
  CC_REGISTER(registry, Rigidbody2D);
}

}  // namespace cc
