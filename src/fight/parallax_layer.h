#pragma once
// Depth for a backdrop layer: the layer follows a share of the camera's sideways movement, so
// far layers drift with the view while the ground stays under the fighters. Presentation only:
// it moves its own object and reads the camera, nothing else.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class Camera;

class ParallaxLayer : public Component {
 public:
  // Share of the camera's sideways movement the layer follows: 0 stays with the ground, 1 moves
  // with the view as if infinitely far away.
  float factor = 0;
  Ref<Camera> camera;  // optional: the main camera, found at the first tick, when unset

  void OnStart() override;
  void OnLateUpdate() override;

 private:
  Vec3 home_;  // the layer's authored place, for a camera at x = 0
};

}  // namespace cc
