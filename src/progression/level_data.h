#pragma once
// One campaign level's record, placed in the preparation scene and listed by the preparer in
// level order. Every field is authored.
#include <string>

#include "platform/component.h"

namespace cc {

class LevelData : public Component {
 public:
  // Single-enemy level: the enemy's index in decimal; army level: the indices in spawn order,
  // separated by ";".
  std::string enemySpawned;
  std::string sceneName;    // fight scene to load
  int maxEnemySpawned = 0;  // army level: most enemies alive at once
  float spawnDelay = 0;     // army level: seconds between spawns
  std::string enemyTitle;   // army level: display title and kill-counter prefix
  int backgroundId = 0;     // arena background index
};

}  // namespace cc
