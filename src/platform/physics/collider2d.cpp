/*
 * Links a collider to its world's Physics2D and works out its geometry from the current
 * transforms, not from the simulation's fixtures. OnCreate registers it and OnDestroy takes it out
 * again; in between, the service reads GetOutline at each step and maps the result into body space
 * with Transformed.
 */
#include "platform/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

CC_COMPONENT(Collider2D) {
  const Within range{Physics2D::kMaxExtent};
  r.Field("offset", &Collider2D::offset, range)
      .Field("isTrigger", &Collider2D::isTrigger)
      .Field("friction", &Collider2D::friction, range)
      .Field("bounciness", &Collider2D::bounciness, range);
}

Collider2D::Outline Collider2D::Outline::Transformed(const Transform::Affine& m) const {
  Outline o = *this;
  if (circle) {
    o.center = m.Apply(center);
    // Lengths of the mapped x and y axes, so mirroring cannot turn the radius negative. Scale (2,
    // 3) makes radius 0.5 into 1.5.
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    o.radius = radius * std::max(sx, sy);
  } else {
    for (int i = 0; i < count; ++i) o.points[i] = m.Apply(points[i]);
  }
  return o;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return gameObject().GetComponentInParent<Rigidbody2D>();
}

Bounds Collider2D::bounds() const {
  Outline local;
  const char* problem = nullptr;
  // An invalid shape yields a zero-size box at the object's position, without the offset.
  if (!GetOutline(local, problem)) return {transform().position().xy(), {}};
  const Transform::Affine m = transform().localToWorld();
  if (local.circle) {
    Outline w = local.Transformed(m);
    return {w.center, {w.radius, w.radius}};
  }
  Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
  auto grow = [&](Vec2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  };
  if (local.many)
    for (Vec2 p : *local.many) grow(m.Apply(p + local.center));
  else
    for (int i = 0; i < local.count; ++i) grow(m.Apply(local.points[i]));
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Collider2D::OnCreate() {
  physics_ = world().findSystem<Physics2D>();
  if (physics_) physics_->AddCollider(*this);
}

void Collider2D::OnDestroy() {
  // Null when the world had no service, or when the service went first and cleared it.
  if (physics_) physics_->RemoveCollider(*this);
  physics_ = nullptr;
}

}  // namespace cc
