#pragma once
// Sets, advances and unlocks campaign levels in the preference store. None of its operations
// checks that the level exists: unlocking the level after the last one is harmless, and the
// preparer copes with a target beyond the list.
#include "fight/fight_outcome_listener.h"
#include "platform/component.h"

namespace cc {

class LevelManager : public FightOutcomeListener {
 public:
  int currentLevel = 0;  // copy of "targetLevel" taken at the first tick

  void OnStart() override;

  void SetTargetLevel(int level);
  void GoNextLevel();
  int GetCurrentLevel() const;
  void UnlockLevel(int level);
  void UnlockNextLevel();
  void OnFightWon() override { UnlockNextLevel(); }
};

}  // namespace cc
