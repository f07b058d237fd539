#include "fighters/ground_detector.h"

#include "fighters/dino_control.h"
#include "platform/type_registry.h"

namespace cc {

void GroundDetector::OnCollisionEnter(Collision2D& /*collision*/) {
  // Any contact counts, whatever it is: standing on the other fighter is standing too.
  if (DinoControl* c = controller.get()) c->TouchGround();
}

CC_COMPONENT(GroundDetector) {
  r.Field("controller", &GroundDetector::controller);
}

}  // namespace cc
