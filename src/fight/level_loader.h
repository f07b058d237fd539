#pragma once
// Turns the campaign level that the preparation scene stored ("enemySpawned", "maxSpawned",
// "spawnDelay", "enemyTitle", "backgroundId") into the fight: the army spawner's sequence and
// limits, or the single opponent through its CharacterLoader; then the arena background.
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class BackgroundPreparer;
class CharacterLoader;
class MobSpawner;

class LevelLoader : public Component {
 public:
  Ref<MobSpawner> armySpawner;      // army scenes
  Ref<CharacterLoader> charLoader;  // the opponent's loader, single-opponent scenes
  Ref<BackgroundPreparer> backgroundPrep;
  bool isArmy = true;

  void OnStart() override;
};

}  // namespace cc
