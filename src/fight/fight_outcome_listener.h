#pragma once
// What the campaign hears of a fight's outcome from the fight manager. The fight defines it and
// the progression implements it (the level manager, the unlock notices), so the fight never
// builds on the progression. It is a registered component type of its own, so the manager tells
// whether the component it was wired to listens by comparing type ids.
#include "platform/component.h"

namespace cc {

class FightOutcomeListener : public Component {
 public:
  // The fight was won; the win panel is up.
  virtual void OnFightWon() {}
  // The final outcome, win or loss, is on screen (a revive offer is not final).
  virtual void OnFightDecided() {}

 protected:
  FightOutcomeListener() = default;  // only as a part of a listening component
};

}  // namespace cc
