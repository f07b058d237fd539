/*
 * Registers the colour and offset that Text::DrawStyle reads when drawing.
 */
#include "platform/ui/shadow.h"

#include "platform/type_registry.h"

namespace cc {

CC_COMPONENT(Shadow) {
  r.Field("effectColor", &Shadow::effectColor).Field("effectDistance", &Shadow::effectDistance);
}

}  // namespace cc
