#pragma once
// A rectangle centred on the collider's offset.
#include "platform/physics/collider2d.h"

namespace cc {

class BoxCollider2D final : public Collider2D {
 public:
  Vec2 size{1, 1};  // full width and height, units; both positive

  bool GetOutline(Outline& out, const char*& problem) const override;
};

}  // namespace cc
