#include "fight/circle_hint.h"

#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void CircleHint::OnUpdate() {
  // Scaled by game time so a paused game holds the pulse; 50 keeps the authored per-frame speed.
  const float step = speed * world().deltaTime() * 50.f;
  Vec3& s = transform().localScale;
  if (enlarging) {
    s.x += step;
    s.y += step;
    if (s.x > maxSize) enlarging = false;
  } else {
    s.x -= step;
    s.y -= step;
    if (s.x < minSize) enlarging = true;
  }
}

CC_COMPONENT(CircleHint) {
  r.Field("maxSize", &CircleHint::maxSize)
      .Field("minSize", &CircleHint::minSize)
      .Field("speed", &CircleHint::speed)
      .Field("enlarging", &CircleHint::enlarging);
}

}  // namespace cc
