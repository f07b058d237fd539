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
  Rigidbody2D* anchor_ = nullptr;      // body of the fixtures (nullptr: the static ground body)
  Rigidbody2D* cachedBody_ = nullptr;  // the body found on the chain noted in chain_
  uint32_t bodyEpoch_ = 0;
  Outline built_;                  // outline of the fixtures in their body's space
  std::vector<Vec2> builtPoints_;  // the same for a split polygon (built_.many set)
  bool builtTrigger_ = false;
  float builtFriction_ = 0, builtBounciness_ = 0;
  int layer_ = 0;  // the layer the contact filter uses
  // What the fixtures were last synced from, so that an unmoved collider costs a compare: the
  // parts from its object up to its body (or the root), each with its pose as last seen and the
  // matrices made of it; the body's frame; the outline.
  struct SyncedChain {
    struct Link {
      const Transform* transform = nullptr;
      uint32_t pose[5] = {};   // bits of localPosition x and y, localRotation, localScale x and y
      bool localMade = false;  // `local` is the matrix of this pose
      Transform::Affine local;
      Transform::Affine upTo;  // the product of the links' locals up to this one
    };
    std::vector<Link> links;
    int made = 0;         // leading links whose upTo is that of their poses
    bool onBody = false;  // the product starts from the identity (on a body) or not (static)
  } chain_;
  uint32_t syncedFrame_[6] = {};
  Outline syncedOutline_;
  bool synced_ = false;  // the fixtures are those of the values noted
  int sweepRank_ = -1;   // the place of its fixtures in the last step's trigger sweep
  bool reported_ = false;
};

}  // namespace cc
