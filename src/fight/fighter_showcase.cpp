#include "fight/fighter_showcase.h"

#include "platform/type_registry.h"

namespace cc {

// No fields of its own: registered so that each showcase names it as a base.
CC_COMPONENT(FighterShowcase) {}

}  // namespace cc
