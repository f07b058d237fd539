#pragma once
// A simple polygon (no crossing edges; convex or not, any number of points, either winding) in
// the object's local space, shifted by the offset. Up to 8 points of a convex one make one
// fixture; others are split into triangles.
#include <vector>

#include "platform/physics/collider2d.h"

namespace cc {

class PolygonCollider2D final : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  bool GetOutline(Outline& out, const char*& problem) const override;
};

}  // namespace cc
