#pragma once
// What a collision-entry notification reports, seen from the receiving collider.
#include <array>

#include "platform/math.h"

namespace cc {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
  Vec2 point;            // world
  Vec2 normal;           // world, pointing from the other collider towards ours
  float separation = 0;  // negative while overlapping
};

class Collision2D {
 public:
  Collider2D* collider = nullptr;         // the other collider
  Collider2D* otherCollider = nullptr;    // ours
  Rigidbody2D* rigidbody = nullptr;       // the other collider's body (nullptr: static)
  Rigidbody2D* otherRigidbody = nullptr;  // ours
  Vec2 relativeVelocity;  // the other's velocity minus ours as they met, units per second
  Vec2 normal;            // from the other collider towards ours
  int contactCount = 0;
  std::array<ContactPoint2D, 2> contacts{};

  GameObject* gameObject() const;  // the other collider's object
  Transform* transform() const;
};

}  // namespace cc
