#include "fight/parallax_layer.h"

#include "platform/render/camera.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void ParallaxLayer::OnStart() {
  home_ = transform().localPosition;
  if (!camera) camera = Camera::main(world());
}

void ParallaxLayer::OnLateUpdate() {
  // After the frame ticks, where the camera followers move the camera: the layer is placed for
  // the view this frame draws.
  const Camera* cam = camera.get();
  if (!cam) return;
  Vec3 p = home_;
  p.x += cam->transform().position().x * factor;
  transform().localPosition = p;
}

CC_COMPONENT(ParallaxLayer) {
  r.Field("factor", &ParallaxLayer::factor).Field("camera", &ParallaxLayer::camera);
}

}  // namespace cc
