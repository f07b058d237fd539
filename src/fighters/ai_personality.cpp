/*
 * Registers every AIPersonality field under its own name. No range is checked here: AIPresets
 * bounds the numbers when it is created, and DinoAI later copies them onto an opponent.
 */
#include "fighters/ai_personality.h"

#include "platform/type_registry.h"

namespace cc {

CC_STRUCT(AIPersonality) {
  r.Field("name", &AIPersonality::name)
      .Field("aggressiveness", &AIPersonality::aggressiveness)
      .Field("duckTendency", &AIPersonality::duckTendency)
      .Field("jumpTendency", &AIPersonality::jumpTendency)
      .Field("alwaysApproach", &AIPersonality::alwaysApproach)
      .Field("closeBand", &AIPersonality::closeBand)
      .Field("middleBand", &AIPersonality::middleBand)
      .Field("farBand", &AIPersonality::farBand)
      .Field("closeRate", &AIPersonality::closeRate)
      .Field("middleRate", &AIPersonality::middleRate)
      .Field("farRate", &AIPersonality::farRate);
}

}  // namespace cc
