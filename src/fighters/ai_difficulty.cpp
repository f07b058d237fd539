/*
 * Makes each AIDifficulty field known to the type registry under the key authored data uses.
 */
#include "fighters/ai_difficulty.h"

#include "platform/type_registry.h"

namespace cc {

CC_STRUCT(AIDifficulty) {
  r.Field("name", &AIDifficulty::name)
      .Field("reactionDelay", &AIDifficulty::reactionDelay)
      .Field("attackRate", &AIDifficulty::attackRate)
      .Field("shieldChance", &AIDifficulty::shieldChance);
}

}  // namespace cc
