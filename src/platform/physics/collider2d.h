#pragma once
// The base of every 2D collider: shape offset, trigger flag and surface material. A collider
// belongs to the nearest Rigidbody2D on its object or its ancestors (as a fixture of that
// body); with none it is static. Its world pose follows the transform chain, scale and
// mirroring included.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/transform.h"

class b2Fixture;

namespace cc {

class Physics2D;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  Vec2 offset;             // shape centre in the object's local space, units
  bool isTrigger = false;  // reports overlaps, never pushes
  float friction = 0.4f;   // Coulomb friction, 0 = ice
  float bounciness = 0;    // restitution, 0 = no bounce, 1 = full bounce

  // The body this collider is part of, or nullptr for a static collider.
  Rigidbody2D* attachedRigidbody() const;
  // World axis-aligned box of the shape, from the current transforms.
  Bounds bounds() const;

  void OnCreate() override;
  void OnDestroy() override;

  // The shape in the object's local space (offset applied): a circle, a convex polygon of at
  // most 8 points, or (`many` set) any simple polygon, its points shifted by `center`, which
  // the service splits into convex pieces.
  struct Outline {
    bool circle = false;
    Vec2 center;
    float radius = 0;
    std::array<Vec2, 8> points{};
    int count = 0;
    const std::vector<Vec2>* many = nullptr;
    // The outline mapped through m; a circle's radius follows m's larger axis scale.
    Outline Transformed(const Transform::Affine& m) const;
  };
  // False when the collider's values cannot make a shape; `problem` then says why.
  virtual bool GetOutline(Outline& out, const char*& problem) const = 0;

 private:
  friend class Physics2D;
  Physics2D* physics_ = nullptr;
  uint32_t serial_ = 0;               // stable identity for contact pairs; never reused
  std::vector<b2Fixture*> fixtures_;  // one, or the pieces of a split polygon
  // A trigger has no fixtures: its shape lives with the service (this indexes it, -1: none),
  // which finds its overlaps itself instead of crowding Box2D's broad phase with it.
  int trigger_ = -1;
  Rigidbody2D* anchor_ = nullptr;  // body of the fixtures (nullptr: the static ground body)
  Rigidbody2D* cachedBody_ = nullptr;
  uint64_t chainKey_ = 0;  // the parent chain cachedBody_ was found on
  uint32_t bodyEpoch_ = 0;
  Outline built_;                  // outline of the fixtures in their body's space
  std::vector<Vec2> builtPoints_;  // the same for a split polygon (built_.many set)
  bool builtTrigger_ = false;
  float builtFriction_ = 0, builtBounciness_ = 0;
  int layer_ = 0;  // the layer the contact filter uses
  // What the fixtures were last synced from (the local poses up the chain, the body's frame,
  // the outline): the same inputs make the same shape, so an unmoved collider is passed over.
  std::array<float, 64> syncedFrom_{};
  int syncedFromCount_ = -1;  // -1: nothing to compare with
  bool reported_ = false;
};

}  // namespace cc
