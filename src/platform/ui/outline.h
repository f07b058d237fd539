#pragma once
// An outline around the Text on the same object.
#include "platform/component.h"
#include "platform/math.h"

namespace cc {

class Outline : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};  // reference pixels; the larger of |x| and |y| is the width
};

}  // namespace cc
