#include "platform/physics/capsule_collider2d.h"

#include <cmath>

#include "platform/physics/physics2d.h"
#include "platform/type_registry.h"

namespace cc {

CC_COMPONENT(CapsuleCollider2D) {
  r.Base<Collider2D>()
      .Field("size", &CapsuleCollider2D::size, Within{Physics2D::kMaxExtent})
      .Field("isHorizontal", &CapsuleCollider2D::isHorizontal);
}

bool CapsuleCollider2D::GetOutline(Outline& out, const char*& problem) const {
  if (!(std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0 && size.y > 0)) {
    problem = "size must be two positive finite numbers";
    return false;
  }
  // Work on a vertical capsule (u across, v along) and swap the axes for a horizontal one.
  const float across = isHorizontal ? size.y : size.x;
  const float along = isHorizontal ? size.x : size.y;
  const float r = across * 0.5f;
  const float half = std::max(along * 0.5f - r, 0.f);  // half length of the straight part
  // Four points on each end cap: 0, 60, 120, 180 degrees on top, 180 ... 360 below.
  static const float kCos[4] = {1.f, 0.5f, -0.5f, -1.f};
  static const float kSin[4] = {0.f, 0.8660254f, 0.8660254f, 0.f};
  out.circle = false;
  out.count = 8;
  for (int i = 0; i < 4; ++i) {
    Vec2 top{r * kCos[i], half + r * kSin[i]};
    Vec2 bottom{-r * kCos[i], -half - r * kSin[i]};
    out.points[i] = top;
    out.points[4 + i] = bottom;
  }
  for (int i = 0; i < 8; ++i) {
    Vec2 p = out.points[i];
    out.points[i] = offset + (isHorizontal ? Vec2{p.y, -p.x} : p);
  }
  return true;
}

}  // namespace cc
