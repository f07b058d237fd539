/*
 * Registers the outline's colour and distance as fields by name.
 */
#include "platform/ui/outline.h"

#include "platform/type_registry.h"

namespace cc {

CC_COMPONENT(Outline) {
  r.Field("effectColor", &Outline::effectColor).Field("effectDistance", &Outline::effectDistance);
}

}  // namespace cc
