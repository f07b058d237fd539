/*
 * Sends a wave of enemies into the arena one at a time and counts their deaths until the wave is
 * beaten. A repeating timer calls Spawn, which takes the next id from spawnIdSequence and adds the
 * new enemy to spawnedArmy; OnUpdate removes the dead from that list, which makes room for later
 * attempts. The wave is finished when the kills reach the length of the sequence. The sequence and
 * delay may be set before or after OnStart, since SetSpawnDelay re-arms a running timer.
 */
#include "fight/mob_spawner.h"

#include <string>

#include "common/pref_keys.h"
#include "fight/dino_game_manager.h"
#include "fighters/dino_control.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace cc {

void MobSpawner::OnStart() {
  if (spawnDelay <= 0) {
    // A period of 0 would make the engine call Spawn once only, and the wave would never end.
    Log::Error("MobSpawner on '" + gameObject().name + "': spawnDelay " +
               std::to_string(spawnDelay) + " is not positive; 1 s is used");
    spawnDelay = 1;
  }
  InvokeRepeating("Spawn", kFirstAttempt, spawnDelay);
  // From here on SetSpawnDelay must replace the timer; before this it only stores the value for
  // OnStart to use.
  timerStarted_ = true;
  startTime_ = world().time();
  gameManager_ = world().FindObjectOfType<DinoGameManager>();
}

// Once the sequence is used up the timer stays cancelled, and only the stored value changes.
void MobSpawner::SetSpawnDelay(float seconds) {
  spawnDelay = seconds;
  if (!timerStarted_ || counterIdSequence >= static_cast<int>(spawnIdSequence.size())) return;
  // Re-arm the running timer with the new period; a first attempt still to come keeps its time.
  CancelInvoke("Spawn");
  // Not positive once the first attempt is due or past; then a whole new period is waited from
  // now. Changing a 5 s delay to 2 s when 4 s have gone by brings the next attempt in 2 s, not 1
  // s.
  const double firstLeft = startTime_ + kFirstAttempt - world().time();
  InvokeRepeating("Spawn", firstLeft > 0 ? static_cast<float>(firstLeft) : seconds, seconds);
}

void MobSpawner::Spawn() {
  // Only the attempt is lost, not the enemy: counterIdSequence stays put, so the next attempt with
  // room brings in the same id.
  if (static_cast<int>(spawnedArmy.size()) >= maximumSpawned) return;  // lost, not queued
  const int size = static_cast<int>(spawnIdSequence.size());
  if (counterIdSequence >= size || spawners.empty() || model.empty()) {
    Log::Error("MobSpawner on '" + gameObject().name + "': " +
               (counterIdSequence >= size ? std::string("no enemy left in spawnIdSequence")
                : spawners.empty()        ? std::string("no spawn points")
                                          : std::string("no enemy templates in model")) +
               "; spawning stops");
    CancelInvoke("Spawn");
    return;
  }
  const int i = world().random().Range(0, static_cast<int>(spawners.size()));
  int id = spawnIdSequence[counterIdSequence];
  if (id < 0 || id >= static_cast<int>(model.size()) || !model[id]) {
    Log::Error("MobSpawner on '" + gameObject().name + "': spawn id " + std::to_string(id) +
               " at position " + std::to_string(counterIdSequence) +
               " has no template in model; template 0 enters instead");
    id = 0;
  }
  // An unset spawn point falls back to the spawner's own place.
  Transform* point = spawners[i].get();
  if (!point) point = &transform();
  GameObject* enemy = nullptr;
  if (model[id])
    enemy = world().Instantiate(*model[id], point->position(), point->rotation(), point);
  if (enemy) {
    if (auto* ctrl = enemy->GetComponent<DinoControl>()) ctrl->SetContainers(container.get());
    spawnedArmy.emplace_back(enemy);
    world().trace().Emit("spawn", {{"id", id}, {"index", counterIdSequence}, {"point", i}});
  }
  ++counterIdSequence;
  // Cancelling right after the last id keeps the timer from coming back to the "no enemy left"
  // error above.
  if (counterIdSequence >= size) CancelInvoke("Spawn");
  if (Log::debugEnabled()) Log::Debug(std::to_string(counterIdSequence));
}

void MobSpawner::RefreshText() {
  if (!killCountText) return;
  const int size = static_cast<int>(spawnIdSequence.size());
  // Size and title are compared as well as kills, because LevelLoader can change both after the
  // text was first written.
  if (killCount == shownKills_ && size == shownSize_ && enemyTitle == shownTitle_) return;
  killCountText->text =
      enemyTitle + " DEFEATED: " + std::to_string(killCount) + " OF " + std::to_string(size);
  shownKills_ = killCount;
  shownSize_ = size;
  shownTitle_ = enemyTitle;
}

void MobSpawner::OnUpdate() {
  // Written before this frame's deaths are counted: a kill shows one frame later.
  RefreshText();
  if (finished) return;
  const int size = static_cast<int>(spawnIdSequence.size());
  // The index moves on only past enemies that stay, since erasing shifts the next one into slot k.
  // With two dead at the front, k remains 0 for both and neither is missed.
  for (size_t k = 0; k < spawnedArmy.size();) {
    GameObject* enemy = spawnedArmy[k].get();
    const DinoControl* ctrl = enemy ? enemy->GetComponent<DinoControl>() : nullptr;
    if (!ctrl || !ctrl->isDead) {
      ++k;
      continue;
    }
    ++killCount;
    // The counters are the player's: a wave the player does not fight counts for nothing.
    if (const DinoGameManager* gm = gameManager_.get(); !gm || gm->playerPlays()) {
      // Reached also when the scene has no DinoGameManager; only a manager that says the player is
      // not playing prevents the count.
      PrefStore& prefs = world().prefs();
      const std::string key = prefkeys::KillsKey(enemyTitle);
      prefs.SetInt(key, prefs.GetInt(key) + 1);
    }
    spawnedArmy.erase(spawnedArmy.begin() + static_cast<std::ptrdiff_t>(k));
    // Compared with the whole sequence, not with those spawned so far: with 5 ids and a limit of
    // 2, beating the first two does not end the wave.
    if (killCount >= size) {
      finished = true;
      world().trace().Emit("army_finished", {{"kills", killCount}});
      break;
    }
  }
}

// The timer calls name "Spawn" as text, so the Op entry and those strings must change together.
CC_COMPONENT(MobSpawner) {
  r.Field("spawnIdSequence", &MobSpawner::spawnIdSequence)
      .Field("model", &MobSpawner::model)
      .Field("spawners", &MobSpawner::spawners)
      .Field("container", &MobSpawner::container)
      .Field("spawnDelay", &MobSpawner::spawnDelay)
      .Field("killCountText", &MobSpawner::killCountText)
      .Field("spawnedArmy", &MobSpawner::spawnedArmy)
      .Field("maximumSpawned", &MobSpawner::maximumSpawned)
      .Field("enemyTitle", &MobSpawner::enemyTitle)
      .Field("finished", &MobSpawner::finished)
      .Op("Spawn", &MobSpawner::Spawn);
}

}  // namespace cc
