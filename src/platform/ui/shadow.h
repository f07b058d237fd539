#pragma once
// A drop shadow under the Text on the same object.
#include "platform/component.h"
#include "platform/math.h"

namespace cc {

class Shadow : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};  // reference pixels, y up
};

}  // namespace cc
