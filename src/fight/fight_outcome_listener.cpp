#include "fight/fight_outcome_listener.h"

#include "platform/type_registry.h"

namespace cc {

// No fields of its own: registered so that each listener names it as a base.
CC_COMPONENT(FightOutcomeListener) {}

}  // namespace cc
