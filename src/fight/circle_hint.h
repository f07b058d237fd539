#pragma once
// A pulsing hint circle: grows to maxSize, shrinks to minSize, and again, while its object is
// active (the level page switches it on over the newest unlocked level).
#include "platform/component.h"

namespace cc {

class CircleHint : public Component {
 public:
  float maxSize = 2;      // scale at which growing turns to shrinking
  float minSize = 1;      // scale at which shrinking turns to growing
  float speed = 0.03f;    // scale change per frame at 50 frames a second
  bool enlarging = true;  // current direction

  void OnUpdate() override;
};

}  // namespace cc
