/*
 * Checks a collider's polygon and hands it on in one of two forms: copied into the outline's fixed
 * array when convex and small enough, otherwise borrowed by pointer.
 */
#include "platform/physics/polygon_collider2d.h"

#include <cmath>

#include "platform/physics/physics2d.h"
#include "platform/type_registry.h"

namespace cc {

CC_COMPONENT(PolygonCollider2D) {
  r.Base<Collider2D>().Field("points", &PolygonCollider2D::points, Within{Physics2D::kMaxExtent});
}

namespace {
float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The turns at all corners must share one sign, so either winding passes. Zero turns, from
// collinear or repeated points, are skipped.
bool Convex(const std::vector<Vec2>& p) {
  int sign = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    float c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
    int s = c > 0 ? 1 : c < 0 ? -1 : 0;
    if (s && sign && s != sign) return false;
    if (s) sign = s;
  }
  return true;
}
}  // namespace

bool PolygonCollider2D::GetOutline(Outline& out, const char*& problem) const {
  if (points.size() < 3) {
    problem = "points must list at least 3 points";
    return false;
  }
  for (const Vec2& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      problem = "points must be finite numbers";
      return false;
    }
  }
  out.circle = false;
  if (points.size() <= out.points.size() && Convex(points)) {
    out.many = nullptr;
    out.count = static_cast<int>(points.size());
    for (size_t i = 0; i < points.size(); ++i) out.points[i] = offset + points[i];
  } else {
    // `many` borrows this component's own vector, so it holds only while `points` is unchanged;
    // the offset travels separately in `center`.
    out.many = &points;
    out.center = offset;
    out.count = 0;
  }
  return true;
}

}  // namespace cc
