#pragma once
// A convex polygon of 3 to 8 points in the object's local space, shifted by the offset.
// Concave point lists are simulated as their convex hull.
#include <vector>

#include "platform/physics/collider2d.h"

namespace cc {

class PolygonCollider2D final : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  bool GetOutline(Outline& out, const char*& problem) const override;
};

}  // namespace cc
