#include "army_fight.h"

#include <string>

#include "common/pref_keys.h"
#include "fight/dino_game_manager.h"
#include "fight/mob_spawner.h"
#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "platform/engine.h"
#include "platform/pref_store.h"

namespace cc::bench {

namespace {
// Indices into the scene's army models: the hatchling and compsognathus waves of both tiers.
constexpr int kArmyKinds[] = {0, 1, 2, 3};
constexpr int kArmyLength = 2000;  // more than any measured run kills or spawns
}  // namespace

std::unique_ptr<World> StartArmyFight(int fighters, const std::string& traceFile) {
  WorldOptions wo;
  wo.contentRoot = CC_CONTENT_DIR;
  wo.seed = 7;
  auto w = std::make_unique<World>(wo);
  if (!traceFile.empty()) w->trace().OpenFile(traceFile);
  EngineOptions eo;
  eo.headless = true;
  InstallEngine(*w, eo);
  std::string sequence;
  for (int i = 0; i < kArmyLength; ++i)
    sequence += (i ? ";" : "") + std::to_string(kArmyKinds[i % 4]);
  PrefStore& prefs = w->prefs();
  prefs.SetString(prefkeys::kEnemySpawned, sequence);
  prefs.SetInt(prefkeys::kMaxSpawned, fighters - 1);
  prefs.SetFloat(prefkeys::kSpawnDelay, 0.02f);
  prefs.SetString(prefkeys::kEnemyTitle, "RAPTOR");
  w->LoadSceneNow("ArmyFight");
  for (int frame = 0; frame < 60 * 30; ++frame) {
    w->Frame(1 / 60.f);
    auto* gm = w->FindObjectOfType<DinoGameManager>();
    if (gm && gm->fighter1 && gm->fighter1->stats) {
      DinoStats& s = *gm->fighter1->stats;
      s.maxHp = s.curHp = 1e30f;  // the army never wins
    }
    // Past the intro and a second more, so every enemy walks and strikes.
    if (frame > 60 * 5 && FightersOnField(*w) == fighters) {
      w->RunFor(1.0);
      return FightersOnField(*w) == fighters ? std::move(w) : nullptr;
    }
  }
  return nullptr;
}

int FightersOnField(const World& w) {
  auto* gm = w.FindObjectOfType<DinoGameManager>();
  auto* army = w.FindObjectOfType<MobSpawner>();
  if (!gm || !army || !gm->fighter1) return 0;
  int alive = gm->fighter1->isDead ? 0 : 1;
  for (const auto& e : army->spawnedArmy)
    if (e) ++alive;
  return alive;
}

}  // namespace cc::bench
