#pragma once
// A circle centred on the collider's offset. Under a non-uniform scale the radius follows the
// larger scale axis.
#include "platform/physics/collider2d.h"

namespace cc {

class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;  // units; positive

  bool GetOutline(Outline& out, const char*& problem) const override;
};

}  // namespace cc
