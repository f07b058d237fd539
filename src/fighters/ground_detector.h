#pragma once
// Sits on a fighter's feet and tells the controller whenever its collider touches something.
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class DinoControl;

class GroundDetector : public Component {
 public:
  Ref<DinoControl> controller;  // the fighter it reports to

  void OnCollisionEnter(Collision2D& collision) override;
};

}  // namespace cc
