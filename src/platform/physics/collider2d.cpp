#include "platform/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

CC_COMPONENT(Collider2D) {
  r.Field("offset", &Collider2D::offset)
      .Field("isTrigger", &Collider2D::isTrigger)
      .Field("friction", &Collider2D::friction)
      .Field("bounciness", &Collider2D::bounciness);
}

Collider2D::Outline Collider2D::Outline::Transformed(const Transform::Affine& m) const {
  Outline o = *this;
  if (circle) {
    o.center = m.Apply(center);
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
  if (!GetOutline(local, problem)) return {transform().position().xy(), {}};
  Outline w = local.Transformed(transform().localToWorld());
  if (w.circle) return {w.center, {w.radius, w.radius}};
  Vec2 lo = w.points[0], hi = w.points[0];
  for (int i = 1; i < w.count; ++i) {
    lo = {std::min(lo.x, w.points[i].x), std::min(lo.y, w.points[i].y)};
    hi = {std::max(hi.x, w.points[i].x), std::max(hi.y, w.points[i].y)};
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Collider2D::OnCreate() {
  physics_ = world().findSystem<Physics2D>();
  if (physics_) physics_->AddCollider(*this);
}

void Collider2D::OnDestroy() {
  if (physics_) physics_->RemoveCollider(*this);
  physics_ = nullptr;
}

}  // namespace cc
