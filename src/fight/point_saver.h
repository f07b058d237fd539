#pragma once
// The two anchors of a building template between which the decor's coin arcs run.
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class PointSaver : public Component {
 public:
  Ref<Transform> point1;  // left anchor: the previous arc ends here
  Ref<Transform> point2;  // right anchor: the next arc starts here
};

}  // namespace cc
