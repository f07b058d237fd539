/*
 * Keeps the campaign position in the preference store, so that it outlives a scene. The operations
 * work from the stored target level, and winning a fight unlocks the level after it.
 */
#include "progression/level_manager.h"

#include "common/pref_keys.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void LevelManager::OnStart() {
  currentLevel = GetCurrentLevel();
}

void LevelManager::SetTargetLevel(int level) {
  world().prefs().SetInt(prefkeys::kTargetLevel, level);
}

void LevelManager::GoNextLevel() {
  // Moves the target that UnlockNextLevel also reads. At target 3, unlocking first opens level 4;
  // advancing first would make the same call open level 5.
  SetTargetLevel(GetCurrentLevel() + 1);
}

int LevelManager::GetCurrentLevel() const {
  return world().prefs().GetInt(prefkeys::kTargetLevel);
}

void LevelManager::UnlockLevel(int level) {
  world().prefs().SetInt(prefkeys::LevelKey(level), 1);
  world().trace().Emit("level_unlocked", {{"level", level}});
}

void LevelManager::UnlockNextLevel() {
  UnlockLevel(GetCurrentLevel() + 1);
}

CC_COMPONENT(LevelManager) {
  r.Base<FightOutcomeListener>()
      .Op("SetTargetLevel", &LevelManager::SetTargetLevel)
      .Op("GoNextLevel", &LevelManager::GoNextLevel)
      .Op("UnlockLevel", &LevelManager::UnlockLevel)
      .Op("UnlockNextLevel", &LevelManager::UnlockNextLevel);
}

}  // namespace cc
