/*
 * Reaches the other object through its collider, giving nullptr while no collider is set.
 */
#include "platform/physics/collision2d.h"

#include "platform/physics/collider2d.h"

namespace cc {

GameObject* Collision2D::gameObject() const {
  return collider ? &collider->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
  return collider ? &collider->transform() : nullptr;
}

}  // namespace cc
