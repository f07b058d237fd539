/*
 * Registers the box's size and turns it into a four-corner outline in the object's local space.
 */
#include "platform/physics/box_collider2d.h"

#include <cmath>

#include "platform/physics/physics2d.h"
#include "platform/type_registry.h"

namespace cc {

CC_COMPONENT(BoxCollider2D) {
  r.Base<Collider2D>().Field("size", &BoxCollider2D::size, Within{Physics2D::kMaxExtent});
}

bool BoxCollider2D::GetOutline(Outline& out, const char*& problem) const {
  if (!(std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0 && size.y > 0)) {
    problem = "size must be two positive finite numbers";
    return false;
  }
  const Vec2 h = size * 0.5f;
  out.circle = false;
  out.count = 4;
  // Corners run round the box: AsBox in the service takes points 1 and 3 as the neighbours of
  // point 0. Size (2, 1) at offset (3, 0) starts at (2, -0.5).
  out.points[0] = offset + Vec2{-h.x, -h.y};
  out.points[1] = offset + Vec2{h.x, -h.y};
  out.points[2] = offset + Vec2{h.x, h.y};
  out.points[3] = offset + Vec2{-h.x, h.y};
  return true;
}

}  // namespace cc
