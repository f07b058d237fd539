/*
 * Registers the fields of a level record under names, so authored data can fill them; the type has
 * no behaviour of its own.
 */
#include "progression/level_data.h"

#include "platform/type_registry.h"

namespace cc {

CC_COMPONENT(LevelData) {
  r.Field("enemySpawned", &LevelData::enemySpawned)
      .Field("sceneName", &LevelData::sceneName)
      .Field("maxEnemySpawned", &LevelData::maxEnemySpawned)
      .Field("spawnDelay", &LevelData::spawnDelay)
      .Field("enemyTitle", &LevelData::enemyTitle)
      .Field("backgroundId", &LevelData::backgroundId);
}

}  // namespace cc
