#pragma once
// Runs an army fight: enemies from templates enter at random spawn points on a timer, at most
// maximumSpawned alive at once; deaths are counted on screen and per enemy title in the store,
// and `finished` rises when the last one has fallen (the fight manager then declares the win).
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class DinoGameManager;
class Text;

class MobSpawner : public Component {
 public:
  std::vector<int> spawnIdSequence;      // the army in spawn order: indices into model
  std::vector<Ref<GameObject>> model;    // enemy templates, each with a DinoControl
  std::vector<Ref<Transform>> spawners;  // spawn points
  Ref<Transform> container;              // handed to each enemy's SetContainers
  float spawnDelay = 1;                  // seconds between spawn attempts
  Ref<Text> killCountText;
  std::vector<Ref<GameObject>> spawnedArmy;  // the living enemies, in spawn order
  int maximumSpawned = 4;
  std::string enemyTitle;  // display name; prefix of the kill-counter key
  bool finished = false;   // every enemy of the sequence is dead

  void OnStart() override;
  void OnUpdate() override;
  void Spawn();
  // A new period that holds whether or not the timer has started yet: the level's loader and
  // the spawner take their first ticks in whatever order the scene lists them.
  void SetSpawnDelay(float seconds);

 private:
  void RefreshText();

  static constexpr float kFirstAttempt = 0.1f;  // seconds from the first tick

  Ref<DinoGameManager> gameManager_;
  bool timerStarted_ = false;
  double startTime_ = 0;  // game time of the first tick  // the scene's, if any: whether the player
                          // plays this fight
  int killCount = 0;
  int counterIdSequence = 0;  // position of the next enemy in spawnIdSequence
  int shownKills_ = -1;       // what killCountText holds, so it is rebuilt only on change
  int shownSize_ = -1;
  std::string shownTitle_;
};

}  // namespace cc
