/*
 * Reads the level's stored settings once, at start, and hands them to the objects that run the
 * fight. In an army scene it replaces the spawner's id sequence, limit, delay and title; otherwise
 * it loads one opponent by index. Both ways end with the arena background. Bad values are logged
 * and replaced by a fallback or skipped, so the fight still starts.
 */
#include "fight/level_loader.h"

#include <charconv>
#include <string>
#include <string_view>

#include "common/pref_keys.h"
#include "fight/background_preparer.h"
#include "fight/character_loader.h"
#include "fight/mob_spawner.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {
// A whole piece of decimal digits with an optional sign; surrounding spaces are tolerated.
bool ParseInt(std::string_view s, int& out) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // std::from_chars accepts a leading minus but not a plus, so the plus is removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // Both checks are needed: a number too large for int sets ec, while "12a" parses as 12 without
  // an error and is refused only because end stops at the "a".
  return ec == std::errc() && end == s.data() + s.size();
}
}  // namespace

void LevelLoader::OnStart() {
  PrefStore& prefs = world().prefs();
  const std::string spawned = prefs.GetString(prefkeys::kEnemySpawned);
  if (isArmy) {
    if (!armySpawner) {
      Log::Error("LevelLoader on '" + gameObject().name + "': army scene without armySpawner");
    } else {
      MobSpawner& army = *armySpawner;
      // The stored ids replace the authored sequence rather than extend it.
      army.spawnIdSequence.clear();
      std::string bad;
      int badCount = 0;
      size_t start = 0;
      while (true) {
        // Splits at each semicolon: "3;x;5" queues 3 and 5 and reports "x". A trailing semicolon
        // leaves an empty last piece, which is reported as well.
        const size_t sep = spawned.find(';', start);
        const std::string_view piece(spawned.data() + start,
                                     (sep == std::string::npos ? spawned.size() : sep) - start);
        int id = 0;
        if (ParseInt(piece, id)) {
          army.spawnIdSequence.push_back(id);
        } else {
          if (badCount++ > 0) bad += ", ";
          bad += "\"" + std::string(piece) + "\"";
        }
        if (sep == std::string::npos) break;
        start = sep + 1;
      }
      if (badCount > 0)
        Log::Error("LevelLoader: key enemySpawned \"" + spawned + "\": skipped " +
                   std::to_string(badCount) + " piece(s) that are not whole numbers: " + bad);
      // An absent or non-positive limit or delay would stall the wave for good (no room ever,
      // or a timer that fires once); the authored value stays instead.
      const int maxAlive = prefs.GetInt(prefkeys::kMaxSpawned);
      if (maxAlive > 0)
        army.maximumSpawned = maxAlive;
      else
        Log::Error("LevelLoader: key maxSpawned holds " + std::to_string(maxAlive) +
                   "; the army keeps its authored limit of " + std::to_string(army.maximumSpawned));
      // The delay goes through SetSpawnDelay, not straight into the field, because the spawner's
      // OnStart may already have armed its timer with the authored period.
      const float delay = prefs.GetFloat(prefkeys::kSpawnDelay);
      if (delay > 0)
        army.SetSpawnDelay(delay);
      else
        Log::Error("LevelLoader: key spawnDelay holds " + std::to_string(delay) +
                   "; the army keeps its authored delay of " + std::to_string(army.spawnDelay));
      // The title is more than a label: MobSpawner also builds the key of its stored kill count
      // from it.
      army.enemyTitle = prefs.GetString(prefkeys::kEnemyTitle);
    }
  } else {
    Log::Info(spawned);
    int index = 0;
    // The same key holds a single index here, so a list such as "3;5" is refused as a whole.
    if (!ParseInt(spawned, index)) {
      Log::Error("LevelLoader: key enemySpawned \"" + spawned +
                 "\" is not one whole number; opponent 0 is used");
      // The reset matters because a refused text can still have written to index: "12a" leaves 12
      // there.
      index = 0;
    }
    if (charLoader)
      charLoader->EnemyLoad(index);
    else
      Log::Error("LevelLoader on '" + gameObject().name +
                 "': single-opponent scene without charLoader");
  }
  if (backgroundPrep)
    backgroundPrep->ChangeBackground(prefs.GetInt(prefkeys::kBackgroundId));
  else
    Log::Error("LevelLoader on '" + gameObject().name + "': no backgroundPrep to set the arena");
}

CC_COMPONENT(LevelLoader) {
  r.Field("armySpawner", &LevelLoader::armySpawner)
      .Field("charLoader", &LevelLoader::charLoader)
      .Field("backgroundPrep", &LevelLoader::backgroundPrep)
      .Field("isArmy", &LevelLoader::isArmy);
}

}  // namespace cc
