/*
 * Turns the stored target level into a prepared fight. It looks up the level's record, checks that
 * its fight scene exists, copies the record into preference keys and changes scene. A failed check
 * leads back to the level page with those keys unchanged.
 */
#include "progression/level_preparer.h"

#include "common/pref_keys.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "progression/level_data.h"

namespace cc {

namespace {
void ChangeScene(World& world, const std::string& scene) {
  world.trace().Emit("scene_change", {{"target", scene}});
  world.LoadScene(scene);
}
}  // namespace

void LevelPreparer::OnStart() {
  PrefStore& prefs = world().prefs();
  // The target may be negative, past the end of the list or point at an empty reference; all three
  // end up as a null record below.
  const int i = prefs.GetInt(prefkeys::kTargetLevel);
  const LevelData* r =
      (i >= 0 && i < static_cast<int>(levelData.size())) ? levelData[i].get() : nullptr;
  if (!r) {
    // GoNextLevel after the last level lands here: there is nothing to prepare.
    Log::Info("LevelPreparer: targetLevel " + std::to_string(i) + " has no level record (" +
              std::to_string(levelData.size()) + " levels); back to " + levelPageScene);
    ChangeScene(world(), levelPageScene);
    return;
  }
  // Checked before the first write, so a bad scene name cannot leave the keys describing a fight
  // that is not loaded.
  if (!world().SceneExists(r->sceneName)) {
    Log::Info("LevelPreparer: level " + std::to_string(i) + " names fight scene \"" + r->sceneName +
              "\", which does not exist; back to " + levelPageScene);
    ChangeScene(world(), levelPageScene);
    return;
  }
  prefs.SetString(prefkeys::kEnemySpawned, r->enemySpawned);
  Log::Info(r->enemySpawned);
  prefs.SetInt(prefkeys::kMaxSpawned, r->maxEnemySpawned);
  prefs.SetFloat(prefkeys::kSpawnDelay, r->spawnDelay);
  prefs.SetInt(prefkeys::kBackgroundId, r->backgroundId);
  prefs.SetString(prefkeys::kEnemyTitle, r->enemyTitle);
  // Comes last because the keys carry the record over to the next scene.
  ChangeScene(world(), r->sceneName);
}

CC_COMPONENT(LevelPreparer) {
  r.Field("levelData", &LevelPreparer::levelData)
      .Field("levelPageScene", &LevelPreparer::levelPageScene);
}

}  // namespace cc
