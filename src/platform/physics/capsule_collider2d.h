#pragma once
// A capsule (a box with round ends) centred on the collider's offset; the round ends lie on the
// long axis, vertical unless isHorizontal. It is simulated as an 8-sided polygon.
#include "platform/physics/collider2d.h"

namespace cc {

class CapsuleCollider2D final : public Collider2D {
 public:
  Vec2 size{0.5f, 1};  // full width and height, units; both positive
  bool isHorizontal = false;

  bool GetOutline(Outline& out, const char*& problem) const override;
};

}  // namespace cc
