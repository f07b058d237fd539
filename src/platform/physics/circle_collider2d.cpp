/*
 * Registers the circle's radius and hands the service a centre and radius instead of corner
 * points.
 */
#include "platform/physics/circle_collider2d.h"

#include <cmath>

#include "platform/physics/physics2d.h"
#include "platform/type_registry.h"

namespace cc {

CC_COMPONENT(CircleCollider2D) {
  r.Base<Collider2D>().Field("radius", &CircleCollider2D::radius, Within{Physics2D::kMaxExtent});
}

bool CircleCollider2D::GetOutline(Outline& out, const char*& problem) const {
  if (!(std::isfinite(radius) && radius > 0)) {
    problem = "radius must be a positive finite number";
    return false;
  }
  // Readers test this flag before the points, so a count of 0 is no empty polygon.
  out.circle = true;
  out.center = offset;
  out.radius = radius;
  out.count = 0;
  return true;
}

}  // namespace cc
