#include "platform/physics/polygon_collider2d.h"

#include <cmath>

#include "platform/type_registry.h"

namespace cc {

CC_COMPONENT(PolygonCollider2D) {
  r.Base<Collider2D>().Field("points", &PolygonCollider2D::points);
}

bool PolygonCollider2D::GetOutline(Outline& out, const char*& problem) const {
  if (points.size() < 3 || points.size() > out.points.size()) {
    problem = "points must list 3 to 8 points";
    return false;
  }
  out.circle = false;
  out.count = static_cast<int>(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
      problem = "points must be finite numbers";
      return false;
    }
    out.points[i] = offset + points[i];
  }
  return true;
}

}  // namespace cc
