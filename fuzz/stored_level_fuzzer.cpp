// The prepared campaign level as the store holds it, read by the fight's LevelLoader and the
// player's CharacterLoader: any "enemySpawned" text (one number for a single opponent, numbers
// separated by ";" for an army), with any "maxSpawned", "spawnDelay", "backgroundId",
// "targetLevel" and costume, gives a fight that runs: pieces that are not numbers and ids
// outside their lists are logged and fall back, never a crash or a hang.
//
// Input: byte 0 bit 0 picks the army (1) or single-opponent (0) fight; bits 1-2 the scene:
// 1 the game's own fight scene (ArmyFight or CampaignFight) over the stored values as they
// are, 2 the game's "Preparation" with "targetLevel" = byte 1, which prepares that level (or,
// outside the list, goes back to the level page), 0 and 3 a small fight stripped to what the
// level loader drives (loading it costs a hundredth of a whole fight scene, so it gets half the
// inputs); bits 3-7 minus 8 are the stored costume ("HeroSelected"). Bytes 1..3 are
// maxSpawned, spawnDelay in sixteenths of a second and backgroundId, each a signed byte; the
// rest is the "enemySpawned" text. The small fight then runs two seconds of game time, a whole
// scene one second (past its loaders, the fight's pairing and the first spawns).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_env.h"
#include "platform/internal/content_loader.h"
#include "platform/pref_store.h"

namespace {

// A fight stripped to what the level loader drives: three enemy models, two spawn points, two
// opponents and two backgrounds.
constexpr const char* kScene = R"({"objects":[
  {"name": "Models", "active": false, "children": [
    {"name": "M0"}, {"name": "M1"}, {"name": "M2"}]},
  {"name": "Points", "children": [{"name": "P0", "position": [-3, 0]},
                                  {"name": "P1", "position": [3, 0]}]},
  {"name": "Container"},
  {"name": "Backgrounds", "children": [{"name": "B0"}, {"name": "B1"}]},
  {"name": "Opponents", "children": [{"name": "C0"}, {"name": "C1", "active": false}]},
  {"name": "Army", "components": [{"type": "MobSpawner",
      "model": [{"ref": "Models/M0"}, {"ref": "Models/M1"}, {"ref": "Models/M2"}],
      "spawners": [{"ref": "Points/P0"}, {"ref": "Points/P1"}],
      "container": {"ref": "Container"}, "spawnIdSequence": [0, 1]}]},
  {"name": "OpponentLoader", "components": [{"type": "CharacterLoader",
      "characters": [{"ref": "Opponents/C0"}, {"ref": "Opponents/C1"}]}]},
  {"name": "Background", "components": [{"type": "BackgroundPreparer",
      "backgrounds": [{"ref": "Backgrounds/B0"}, {"ref": "Backgrounds/B1"}], "backgroundId": 0}]},
  {"name": "Level", "components": [{"type": "LevelLoader", "isArmy": ISARMY,
      "armySpawner": {"ref": "Army", "component": "MobSpawner"},
      "charLoader": {"ref": "OpponentLoader", "component": "CharacterLoader"},
      "backgroundPrep": {"ref": "Background", "component": "BackgroundPreparer"}}]}
]})";

std::string SceneText(bool army) {
  std::string s = kScene;
  const std::string mark = "ISARMY";
  s.replace(s.find(mark), mark.size(), army ? "true" : "false");
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cc;
  if (size < 4) return 0;
  static World* const world = fuzz::KeptWorld(fuzz::ContentRoot(), true);
  static const std::string armyScene = SceneText(true), singleScene = SceneText(false);
  const bool army = data[0] & 1;
  const int mode = (data[0] >> 1) & 3;
  const bool small = mode == 0 || mode == 3;
  PrefStore& prefs = world->prefs();
  prefs.SetInt("maxSpawned", static_cast<int8_t>(data[1]));
  prefs.SetFloat("spawnDelay", static_cast<int8_t>(data[2]) / 16.f);
  prefs.SetInt("backgroundId", static_cast<int8_t>(data[3]));
  prefs.SetString("enemyTitle", "Raptor");
  prefs.SetString("enemySpawned",
                  std::string_view(reinterpret_cast<const char*>(data + 4), size - 4));
  prefs.SetInt("targetLevel", static_cast<int8_t>(data[1]));
  prefs.SetInt("HeroSelected", (data[0] >> 3) - 8);

  world->SetTimeScale(1);  // a fight before may have ended in slow motion
  if (small) {
    std::vector<GameObject*> roots;
    world->content().BuildSceneFromText(army ? armyScene : singleScene, "scenes/Level.json", roots);
    world->content().ClearErrors();
    world->content().Activate(roots);
  } else {
    world->LoadSceneNow(mode == 1 ? (army ? "ArmyFight" : "CampaignFight") : "Preparation");
    world->content().ClearErrors();
  }
  world->RunFor(small ? 2.0 : 1.0, 1.f / 30.f);
  for (GameObject* r : world->roots()) world->Destroy(r);
  world->Frame(1.f / 60.f);
  return 0;
}
