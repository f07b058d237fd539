// Campaign and duel set-ups: the character loaders, the layer pass, EnemyLoad, the level
// loader, the background preparer and the duel registrar, with bad stored ids.
#include <gtest/gtest.h>

#include "fight/background_preparer.h"
#include "fight/camera_follow.h"
#include "fight/character_loader.h"
#include "fight/dino_game_manager.h"
#include "fight/duel_registar.h"
#include "fight/fight_fixture.h"
#include "fight/hp_bar_manager.h"
#include "fight/joystick_controller.h"
#include "fight/level_loader.h"
#include "fight/mob_spawner.h"
#include "fighters/dino_ai.h"
#include "platform/pref_store.h"
#include "platform/transform.h"

namespace cc::test {
namespace {

// Checks how stored preferences and authored fields become a ready fight: which characters are
// active, who is fighter1 and fighter2, and what the camera, stick, bars and spawner point at.
// LoaderTest creates the shared manager, camera, stick and bar, and the level and duel fixtures
// add a Build() that wires their own component to them. Stored values are read when the components
// tick, so a test writes preferences and overrides fields first, then runs frames, then checks.
// EnemyLoad() is the exception: it acts at once, without a frame. Bad stored ids must fall back to
// entry zero and leave a log line.
LayerMask Mask(std::initializer_list<int> layers) {
  LayerMask m;
  for (int l : layers) m.Add(l);
  return m;
}

class LoaderTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    gm = w->CreateObject("Manager")->AddComponent<DinoGameManager>();
    GameObject* camObj = w->CreateObject("Camera");
    cam = camObj->AddComponent<CameraFollow>();
    stick = w->CreateObject("Stick")->AddComponent<JoystickController>();
    bar = w->CreateObject("Bar")->AddComponent<HPBarManager>();
  }
  // A loader over `n` fighters standing in the scene, each with a DinoAI and a child part.
  CharacterLoader* Loader(const char* name, int n) {
    // Fighters are named after the loader plus their index, so Loader("Rex", 3) makes Rex0 to Rex2
    // and a test can tell by name which one was picked.
    auto* l = w->CreateObject(name)->AddComponent<CharacterLoader>();
    for (int i = 0; i < n; ++i) {
      DinoControl* f = MakeFighter(std::string(name) + std::to_string(i));
      f->gameObject().layer = 1;  // layer-0 parts keep their layer with an empty exception
      f->AddComponent<DinoAI>();
      GameObject* part = w->CreateObject("Tail", &f->gameObject());
      // Root, Tail and Shadow start on different layers (1, 3 and 4), so a check can tell which of
      // them the layer pass moved. Shadow is nested and inactive to prove the pass goes below the
      // first level and does not skip inactive objects.
      part->layer = 3;
      GameObject* hidden = w->CreateObject("Shadow", part);
      hidden->layer = 4;
      hidden->SetActive(false);
      l->characters.emplace_back(&f->gameObject());
    }
    l->gameManager = gm;
    l->camFollow = cam;
    l->joystickController = stick;
    l->barManager = bar;
    return l;
  }
  GameObject* Character(CharacterLoader* l, int i) {
    return l->characters[static_cast<size_t>(i)].get();
  }
  // The activeSelf flags in list order, so one comparison checks both that the chosen entry is on
  // and that the others are off.
  std::vector<bool> Active(CharacterLoader* l) {
    std::vector<bool> out;
    for (auto& c : l->characters) out.push_back(c->activeSelf());
    return out;
  }

  DinoGameManager* gm = nullptr;
  CameraFollow* cam = nullptr;
  JoystickController* stick = nullptr;
  HPBarManager* bar = nullptr;
};

TEST_F(LoaderTest, PlayerLoaderActivatesTheStoredCostumeAndWiresTheFight) {
  // The key is the loader's charname followed by "Selected", so "rex" reads rexSelected.
  w->prefs().SetInt("rexSelected", 2);
  CharacterLoader* l = Loader("Rex", 3);
  l->charname = "rex";
  l->characterLayer = Mask({kHero1});
  l->characterTargetLayers = Mask({kHero2});
  Frames(1);
  EXPECT_EQ(gm->fighter1.get(), nullptr);  // 0.05 s later
  // Just past the 0.05 s delay. Checking after a single frame would still find the manager without
  // a fighter.
  RunGame(0.06);
  EXPECT_EQ(l->selected, 2);
  EXPECT_EQ(Active(l), (std::vector<bool>{false, false, true}));
  GameObject* f = Character(l, 2);
  auto* ctrl = f->GetComponent<DinoControl>();
  EXPECT_EQ(gm->fighter1.get(), ctrl);
  EXPECT_EQ(cam->target.get(), &f->transform());
  EXPECT_EQ(stick->fighter.get(), ctrl);
  EXPECT_EQ(bar->target.get(), f);
  EXPECT_EQ(ctrl->targets, Mask({kHero2}));
  EXPECT_EQ(f->layer, kHero1);
  EXPECT_EQ(f->transform().Find("Tail")->gameObject().layer, kHero1);
  EXPECT_EQ(f->transform().Find("Tail/Shadow")->gameObject().layer, kHero1);  // inactive too
  EXPECT_TRUE(f->GetComponent<DinoAI>()->enabled);
}

// Without a stored key the choice is 0, and the other entries still have to be switched off: all
// three fighters were active when the scene was built.
TEST_F(LoaderTest, NoStoredCostumeMeansEntryZero) {
  CharacterLoader* l = Loader("Rex", 3);
  l->charname = "rex";
  RunGame(0.1);
  EXPECT_EQ(Active(l), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(gm->fighter1->gameObject().name, "Rex0");
}

// With two characters only 0 and 1 are valid, so 7 is replaced by 0. The corrected value is also
// written back to selected, and the bad one is logged once.
TEST_F(LoaderTest, AStoredCostumeOutsideTheListFallsBackToEntryZero) {
  w->prefs().SetInt("rexSelected", 7);
  CharacterLoader* l = Loader("Rex", 2);
  l->charname = "rex";
  LogCapture log;
  RunGame(0.1);
  EXPECT_EQ(l->selected, 0);
  EXPECT_EQ(Active(l), (std::vector<bool>{true, false}));
  EXPECT_EQ(log.Count("rexSelected 7"), 1);
}

// The first three flags are set on the loader; enabled, attackRange and aggressiveness are what
// the fighter's DinoAI must hold afterwards.
struct AiCase {
  const char* name;
  bool enableAi, enableAiAttack, fullAggressive;
  bool enabled;
  float attackRange, aggressiveness;
};
class AiFlags : public LoaderTest, public ::testing::WithParamInterface<AiCase> {};

TEST_P(AiFlags, TuneTheComputerOpponent) {
  const AiCase& c = GetParam();
  CharacterLoader* l = Loader("Rex", 1);
  l->enableAi = c.enableAi;
  l->enableAiAttack = c.enableAiAttack;
  l->enableAiFullAggressive = c.fullAggressive;
  auto* ai = Character(l, 0)->GetComponent<DinoAI>();
  // Authored values that differ from those the flags impose, so each row shows whether a field was
  // overridden or kept.
  ai->attackRange = 1.5f;
  ai->aggressiveness = 30;
  RunGame(0.1);
  EXPECT_EQ(ai->enabled, c.enabled);
  EXPECT_FLOAT_EQ(ai->attackRange, c.attackRange);
  EXPECT_FLOAT_EQ(ai->aggressiveness, c.aggressiveness);
}

// Each flag touches one thing: Off disables the component but keeps 1.5 and 30, NoAttack sets only
// the range to 0 and leaves the AI running, and FullAggressive raises only aggressiveness, from 30
// to 100.
INSTANTIATE_TEST_SUITE_P(Table, AiFlags,
                         ::testing::Values(AiCase{"Defaults", true, true, false, true, 1.5f, 30},
                                           AiCase{"Off", false, true, false, false, 1.5f, 30},
                                           AiCase{"NoAttack", true, false, false, true, 0, 30},
                                           AiCase{"FullAggressive", true, true, true, true, 1.5f,
                                                  100}),
                         [](const auto& info) { return std::string(info.param.name); });

// isMainCharacter is on unless a test clears it, so setting the secondary flag as well gives a
// loader with both. The main role wins: fighter1 is filled and fighter2 stays empty.
TEST_F(LoaderTest, BothFlagsBehaveAsTheMainLoader) {
  CharacterLoader* l = Loader("Rex", 1);
  l->isSecondaryCharacter = true;
  RunGame(0.1);
  EXPECT_EQ(gm->fighter1->gameObject().name, "Rex0");
  EXPECT_EQ(gm->fighter2.get(), nullptr);
}

TEST_F(LoaderTest, SecondaryLoaderSetsUpFighterTwoWithoutTheCamera) {
  CharacterLoader* l = Loader("Trike", 2);
  l->isMainCharacter = false;
  l->isSecondaryCharacter = true;
  // A secondary loader has no use for the camera, so EnemyLoad must work with this reference
  // empty.
  l->camFollow.reset();
  RunGame(0.1);
  // Not the main loader: nothing is chosen from the store, the fighters stay as authored.
  EXPECT_EQ(gm->fighter2.get(), nullptr);
  // Running time alone left fighter2 empty; the explicit EnemyLoad call fills it immediately, with
  // no frame in between.
  l->selected = 1;
  l->EnemyLoad(1);
  EXPECT_EQ(gm->fighter2->gameObject().name, "Trike1");
}

TEST_F(LoaderTest, LayerPassKeepsTheExceptionLayerAndUsesTheLowestMaskLayer) {
  CharacterLoader* l = Loader("Rex", 1);
  GameObject* f = Character(l, 0);
  // A new object starts on layer 0, which is the case the empty exception mask treats specially.
  GameObject* onZero = w->CreateObject("Feet", f);
  ASSERT_EQ(onZero->layer, 0);
  // Three layers are in the mask but an object can have only one, so the lowest is taken. kHero2
  // is listed first to show that the order of adding does not matter.
  l->characterLayer = Mask({kHero2, kHero1, 11});
  RunGame(0.1);
  EXPECT_EQ(f->layer, kHero1);
  EXPECT_EQ(onZero->layer, 0);  // empty exception mask: layer-0 parts stay on 0
  EXPECT_EQ(f->transform().Find("Tail")->gameObject().layer, kHero1);

  CharacterLoader* l2 = Loader("Trike", 1);
  l2->isMainCharacter = false;
  l2->characterLayer = Mask({kHero2});
  // An exception applies to the single object, not to its subtree: Tail stays on 3, while its
  // child Shadow on 4 still moves to kHero2.
  l2->layerException = Mask({3});
  l2->EnemyLoad(0);
  GameObject* f2 = Character(l2, 0);
  EXPECT_EQ(f2->layer, kHero2);
  EXPECT_EQ(f2->transform().Find("Tail")->gameObject().layer, 3);
  EXPECT_EQ(f2->transform().Find("Tail/Shadow")->gameObject().layer, kHero2);
}

// An empty mask means "leave as authored", not "clear": root and Tail keep layers 1 and 3, and the
// fighter keeps its target mask of layer 5. Writing the empty mask through would leave the fighter
// with nothing to hit.
TEST_F(LoaderTest, EmptyMasksChangeNoLayerAndKeepTheTargets) {
  CharacterLoader* l = Loader("Rex", 1);
  GameObject* f = Character(l, 0);
  f->GetComponent<DinoControl>()->targets = Mask({5});
  RunGame(0.1);
  EXPECT_EQ(f->layer, 1);
  EXPECT_EQ(f->transform().Find("Tail")->gameObject().layer, 3);
  EXPECT_EQ(f->GetComponent<DinoControl>()->targets, Mask({5}));
}

// An opponent gets the manager slot, a health bar, its layer and its targets, but not the stick or
// the camera, which belong to the player's loader.
TEST_F(LoaderTest, EnemyLoadActivatesOnlyThatOpponentAndBindsNoControls) {
  CharacterLoader* l = Loader("Trike", 4);
  l->isMainCharacter = false;
  l->characterLayer = Mask({kHero2});
  l->characterTargetLayers = Mask({kHero1});
  auto* ai = Character(l, 3)->GetComponent<DinoAI>();
  // Switched off beforehand, because EnemyLoad must not apply the AI flags: enableAi is on by
  // default and would turn it on again.
  ai->enabled = false;
  l->EnemyLoad(3);
  EXPECT_EQ(Active(l), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(gm->fighter2->gameObject().name, "Trike3");
  EXPECT_EQ(bar->target.get(), Character(l, 3));
  EXPECT_EQ(stick->fighter.get(), nullptr);
  EXPECT_EQ(cam->target.get(), nullptr);
  EXPECT_FALSE(ai->enabled);  // left as authored
  EXPECT_EQ(Character(l, 3)->layer, kHero2);
  EXPECT_EQ(gm->fighter2->targets, Mask({kHero1}));
}

// Both ends of the range are tried, 5 above and -1 below the valid 0 and 1. Each call logs its own
// line, hence two.
TEST_F(LoaderTest, EnemyLoadOutsideTheListFallsBackToEntryZero) {
  CharacterLoader* l = Loader("Trike", 2);
  l->isMainCharacter = false;
  LogCapture log;
  l->EnemyLoad(5);
  l->EnemyLoad(-1);
  EXPECT_EQ(Active(l), (std::vector<bool>{true, false}));
  EXPECT_EQ(log.Count("opponent index"), 2);
}

// ---- level loader and backgrounds ----

class LevelLoaderTest : public LoaderTest {
 protected:
  // Wires both the spawner and the opponent loader whatever army says, so a test can also check
  // that the branch not taken was left alone. Nothing is read from the store here; that waits for
  // the first frame, which lets a test change fields after Build.
  void Build(bool army) {
    GameObject* g = w->CreateObject("Level");
    loader = g->AddComponent<LevelLoader>();
    loader->isArmy = army;
    spawner = w->CreateObject("Army")->AddComponent<MobSpawner>();
    // Kept from ticking, since only the values the level loader writes into it are of interest.
    spawner->enabled = false;
    // A marker no test stores. Finding it afterwards means the loader did not touch the sequence.
    spawner->spawnIdSequence = {9, 9, 9, 9};
    loader->armySpawner = spawner;
    opponents = Loader("Trike", 4);
    // Otherwise this loader would pick a character by itself as the main one does, and take the
    // fighter1 slot.
    opponents->isMainCharacter = false;
    loader->charLoader = opponents;
    backgrounds = w->CreateObject("Backgrounds")->AddComponent<BackgroundPreparer>();
    for (int i = 0; i < 3; ++i) backgrounds->backgrounds.emplace_back(w->CreateObject("Arena"));
    loader->backgroundPrep = backgrounds;
  }
  std::vector<bool> Shown() {
    std::vector<bool> out;
    for (auto& b : backgrounds->backgrounds) out.push_back(b->activeSelf());
    return out;
  }
  LevelLoader* loader = nullptr;
  MobSpawner* spawner = nullptr;
  CharacterLoader* opponents = nullptr;
  BackgroundPreparer* backgrounds = nullptr;
};

// The stored text is split at semicolons in order with repeats kept, so "2;2;0" becomes 2, 2, 0.
// An army level never loads a single opponent, which is why fighter2 stays empty.
TEST_F(LevelLoaderTest, ArmyLevelConfiguresTheSpawner) {
  PrefStore& p = w->prefs();
  p.SetString("enemySpawned", "2;2;0");
  p.SetInt("maxSpawned", 3);
  p.SetFloat("spawnDelay", 1.5f);
  p.SetString("enemyTitle", "RAPTOR");
  p.SetInt("backgroundId", 2);
  Build(true);
  Frames(1);
  EXPECT_EQ(spawner->spawnIdSequence, (std::vector<int>{2, 2, 0}));
  EXPECT_EQ(spawner->maximumSpawned, 3);
  EXPECT_FLOAT_EQ(spawner->spawnDelay, 1.5f);
  EXPECT_EQ(spawner->enemyTitle, "RAPTOR");
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(gm->fighter2.get(), nullptr);
}

// The limit and the delay are checked separately, each with its own log line. Here 0 and -2 are
// both refused, so the authored 3 and 1.25 survive; accepting a limit of 0 would leave no room for
// any enemy.
TEST_F(LevelLoaderTest, ANonPositiveLimitOrDelayKeepsTheAuthoredValues) {
  w->prefs().SetString("enemySpawned", "0;1");
  w->prefs().SetFloat("spawnDelay", -2);
  Build(true);
  // Set after Build and before the first frame, so these are the values the loader finds in place.
  spawner->maximumSpawned = 3;
  spawner->spawnDelay = 1.25f;
  LogCapture log;
  Frames(1);  // maxSpawned absent: reads 0
  EXPECT_EQ(spawner->maximumSpawned, 3);
  EXPECT_FLOAT_EQ(spawner->spawnDelay, 1.25f);
  EXPECT_EQ(log.Count("key maxSpawned"), 1);
  EXPECT_EQ(log.Count("key spawnDelay"), 1);
}

// sequence holds the ids that survive parsing, and logLines the number of captured lines that
// mention the key.
struct SpawnedCase {
  const char* name;
  const char* stored;
  std::vector<int> sequence;
  int logLines;
};
class MalformedSequence : public LevelLoaderTest,
                          public ::testing::WithParamInterface<SpawnedCase> {};

TEST_P(MalformedSequence, SkipsBadPiecesWithOneLogLine) {
  const SpawnedCase& c = GetParam();
  w->prefs().SetString("enemySpawned", c.stored);
  Build(true);
  LogCapture log;
  Frames(1);
  EXPECT_EQ(spawner->spawnIdSequence, c.sequence);
  EXPECT_EQ(log.Count("enemySpawned"), c.logLines);
}

// A bad piece is dropped whole and the rest keep their order: "1;x;2b;4" gives 1 and 4, with 2b
// not read as 2, and two bad pieces still log only one line. Spaces and a leading plus are
// accepted without a log, and 99999999999, too big for a 32-bit int, is dropped rather than
// wrapped.
INSTANTIATE_TEST_SUITE_P(Table, MalformedSequence,
                         ::testing::Values(SpawnedCase{"WellFormed", "0;0;1;2", {0, 0, 1, 2}, 0},
                                           SpawnedCase{"Absent", "", {}, 1},
                                           SpawnedCase{"DoubledSeparator", "1;;2", {1, 2}, 1},
                                           SpawnedCase{"TrailingSeparator", "3;", {3}, 1},
                                           SpawnedCase{"NotANumber", "1;x;2b;4", {1, 4}, 1},
                                           SpawnedCase{"SpacesAndSign", " 1; +2", {1, 2}, 0},
                                           SpawnedCase{"TooLarge", "99999999999;1", {1}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level's spawn period holds whichever of the loader and the spawner takes its first tick
// first: attempts at 0.1, 0.8 and 1.5 s with the stored 0.7 s, not 0.1 and 1.1 s with the
// spawner's authored 1 s.
class ArmyTickOrder : public LoaderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ArmyTickOrder, TheStoredSpawnDelayApplies) {
  const bool spawnerFirst = GetParam();
  PrefStore& p = w->prefs();
  p.SetString("enemySpawned", "0;0;0");
  p.SetInt("maxSpawned", 4);
  p.SetFloat("spawnDelay", 0.7f);
  p.SetString("enemyTitle", "RAPTOR");
  MobSpawner* army = nullptr;
  // Called either before or after the level loader is created, which is how the test varies who
  // takes the first tick.
  auto makeArmy = [&] {
    army = w->CreateObject("Army")->AddComponent<MobSpawner>();
    army->model = {MakeTemplate("Raptor")};
    army->spawners = {&w->CreateObject("Gate")->transform()};
    army->container = &w->CreateObject("Container")->transform();
  };
  if (spawnerFirst) makeArmy();
  auto* loader = w->CreateObject("Level")->AddComponent<LevelLoader>();
  auto* backgrounds = w->CreateObject("Backgrounds")->AddComponent<BackgroundPreparer>();
  backgrounds->backgrounds.emplace_back(w->CreateObject("Arena"));
  loader->backgroundPrep = backgrounds;
  if (!spawnerFirst) makeArmy();
  loader->armySpawner = army;
  // Only the attempt at 0.1 s has passed here. The next check, at 0.85 s, separates the two
  // periods: with 0.7 s the second attempt came at 0.8 s, while with 1 s it would still be waiting
  // for 1.1 s.
  RunGame(0.75);
  EXPECT_EQ(Events(*w, "spawn").size(), 1u);
  RunGame(0.1);  // 0.85 s
  EXPECT_EQ(Events(*w, "spawn").size(), 2u);
  RunGame(0.7);  // 1.55 s
  EXPECT_EQ(Events(*w, "spawn").size(), 3u);
  EXPECT_FLOAT_EQ(army->spawnDelay, 0.7f);
}

INSTANTIATE_TEST_SUITE_P(Order, ArmyTickOrder, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "SpawnerFirst" : "LoaderFirst");
});

// Without the army flag the same key holds one opponent index, passed on to the opponent loader.
// The marker sequence shows that the spawner is not configured as well.
TEST_F(LevelLoaderTest, SingleOpponentLevelLoadsThatOpponent) {
  w->prefs().SetString("enemySpawned", "3");
  w->prefs().SetInt("backgroundId", 1);
  Build(false);
  LogCapture log;
  Frames(1);
  EXPECT_EQ(Active(opponents), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(gm->fighter2->gameObject().name, "Trike3");
  EXPECT_EQ(spawner->spawnIdSequence, (std::vector<int>{9, 9, 9, 9}));  // untouched
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(log.Contains("3"));
}

class BadOpponent : public LevelLoaderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadOpponent, FallsBackToOpponentZeroWithOneLogLine) {
  w->prefs().SetString("enemySpawned", GetParam());
  Build(false);
  LogCapture log;
  Frames(1);
  EXPECT_EQ(Active(opponents), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(log.Count("opponent"), 1);
}

// With four opponents the valid indexes are 0 to 3, so 12 and -1 miss on either side. "two" is no
// number, and "1;2" is a list where a single id is wanted; it must not be read as 1.
INSTANTIATE_TEST_SUITE_P(Table, BadOpponent, ::testing::Values("two", "12", "-1", "", "1;2"));

// Three arenas allow ids 0 to 2. Falling back to the first matters because otherwise all of them
// would be hidden or left showing together.
TEST_F(LevelLoaderTest, ABackgroundIdOutsideTheListShowsBackgroundZero) {
  w->prefs().SetInt("backgroundId", 5);
  Build(false);
  LogCapture log;
  Frames(1);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(log.Count("background id 5"), 1);
}

TEST_F(LevelLoaderTest, TheLastChangeOfBackgroundWinsWhateverTheOrder) {
  Build(false);
  // The authored id and the explicit change disagree on purpose. If the preparer's first tick
  // applied an older id, background 1 would replace 2.
  backgrounds->backgroundId = 1;
  backgrounds->ChangeBackground(2);  // before the preparer's own first tick
  // The level loader would otherwise apply the stored background id in the same frame and hide the
  // effect under test.
  loader->enabled = false;
  Frames(1);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
}

// ---- duel ----

class DuelTest : public LoaderTest {
 protected:
  // Creates and wires everything but spawns nothing; the registrar does that on the first frame.
  // Tests rely on this to change AI1, AI2 or isDuel, or to edit the templates, after Build.
  void Build(int rosterSize) {
    duel = w->CreateObject("Duel")->AddComponent<DuelRegistar>();
    duel->isDuel = true;
    for (int i = 0; i < rosterSize; ++i) {
      GameObject* t = MakeTemplate("Dino" + std::to_string(i));
      // A size other than 1, so that turning a fighter round can be seen to flip only the sign of
      // x and keep the template's scale.
      t->transform().localScale = {1.5f, 1.5f, 1};
      duel->fighters.emplace_back(t);
    }
    duel->spawn1 = &w->CreateObject("Spawn1")->transform();
    duel->spawn1->localPosition = {-8, 1, 0};
    duel->spawn2 = &w->CreateObject("Spawn2")->transform();
    duel->spawn2->localPosition = {8, 1, 0};
    duel->container = &w->CreateObject("Container")->transform();
    duel->bar1 = bar;
    duel->bar2 = w->CreateObject("Bar2")->AddComponent<HPBarManager>();
    duel->gameManager = gm;
    duel->joystick = stick;
    duel->camFollow = cam;
  }
  DuelRegistar* duel = nullptr;
};

// The stored ids index the roster, so 1 and 2 give Dino1 and Dino2. The template art faces left:
// the left-hand fighter at x = -8 is mirrored to -1.5 to look right, and the other keeps +1.5.
// Fighters take the spawn point's position without becoming its child.
TEST_F(DuelTest, SpawnsTheStoredPairFacingEachOtherAndWiresTheFight) {
  w->prefs().SetInt("player", 1);
  w->prefs().SetInt("enemy", 2);
  Build(3);
  Frames(1);
  DinoControl* f1 = gm->fighter1.get();
  DinoControl* f2 = gm->fighter2.get();
  ASSERT_TRUE(f1 && f2);
  EXPECT_EQ(f1->stats->fighterName, "Dino1");
  EXPECT_EQ(f2->stats->fighterName, "Dino2");
  EXPECT_EQ(f1->transform().position(), Vec3(-8, 1, 0));
  EXPECT_EQ(f1->transform().parent(), nullptr);
  EXPECT_EQ(f1->transform().localScale, Vec3(-1.5f, 1.5f, 1));  // facing right
  EXPECT_EQ(f2->transform().localScale, Vec3(1.5f, 1.5f, 1));   // facing left
  EXPECT_EQ(stick->fighter.get(), f1);
  EXPECT_EQ(f1->GetComponent<DinoAI>(), nullptr);  // the player's, no computer
  auto* ai2 = f2->GetComponent<DinoAI>();
  ASSERT_NE(ai2, nullptr);  // added to a template without one
  EXPECT_EQ(ai2->controller.get(), f2);
  EXPECT_FLOAT_EQ(ai2->aggressiveness, 100);
  EXPECT_EQ(bar->target.get(), &f1->gameObject());
  EXPECT_EQ(duel->bar2->target.get(), &f2->gameObject());
  EXPECT_EQ(f1->target.get(), &f2->gameObject());
  EXPECT_EQ(f2->target.get(), &f1->gameObject());
  EXPECT_EQ(f1->container.get(), duel->container.get());
  EXPECT_EQ(f2->container.get(), duel->container.get());
  EXPECT_EQ(cam->target.get(), &f1->transform());
}

TEST_F(DuelTest, ComputerAgainstComputerLeavesTheJoystickAlone) {
  Build(1);
  duel->AI1 = true;
  // The template brings its own DinoAI with a low value, so 100 on both copies shows that the
  // registrar overrides an existing component too, not just one it adds.
  duel->fighters[0]->AddComponent<DinoAI>()->aggressiveness = 10;
  Frames(1);
  EXPECT_EQ(stick->fighter.get(), nullptr);
  EXPECT_FLOAT_EQ(gm->fighter1->GetComponent<DinoAI>()->aggressiveness, 100);
  EXPECT_FLOAT_EQ(gm->fighter2->GetComponent<DinoAI>()->aggressiveness, 100);
  // Both sides may use the same roster entry: with one template and no stored ids, each gets its
  // own copy of Dino0.
  EXPECT_EQ(gm->fighter1->stats->fighterName, gm->fighter2->stats->fighterName);
}

// With AI2 cleared and AI1 left off, both sides are played by people. The template carries a
// DinoAI, so each copy has one too, and it must be disabled or it would steer against the player.
TEST_F(DuelTest, AHumanFightersComputerOpponentIsSwitchedOff) {
  Build(1);
  duel->AI2 = false;
  duel->fighters[0]->AddComponent<DinoAI>();
  Frames(1);
  EXPECT_FALSE(gm->fighter1->GetComponent<DinoAI>()->enabled);
  EXPECT_FALSE(gm->fighter2->GetComponent<DinoAI>()->enabled);
}

TEST_F(DuelTest, NotADuelSpawnsNothing) {
  Build(2);
  duel->isDuel = false;
  // Comparing the live object count catches any spawned object, not only fighters that reach the
  // manager.
  const size_t before = w->liveObjectCount();
  Frames(1);
  EXPECT_EQ(w->liveObjectCount(), before);
  EXPECT_EQ(gm->fighter1.get(), nullptr);
}

// A roster of two allows 0 and 1. Both keys are checked on their own, one too high and one
// negative, and each log line names its key and the value found.
TEST_F(DuelTest, StoredIdsOutsideTheRosterFallBackToFighterZero) {
  w->prefs().SetInt("player", 4);
  w->prefs().SetInt("enemy", -2);
  Build(2);
  LogCapture log;
  Frames(1);
  EXPECT_EQ(gm->fighter1->stats->fighterName, "Dino0");
  EXPECT_EQ(gm->fighter2->stats->fighterName, "Dino0");
  EXPECT_EQ(log.Count("key player holds 4"), 1);
  EXPECT_EQ(log.Count("key enemy holds -2"), 1);
}

TEST_F(DuelTest, RandomPicksComeFromTheRosterAndSetPlayerWritesTheStore) {
  // A roster of one makes the random pick predictable: whatever the generator returns, a pick
  // within the roster has to be Dino0.
  Build(1);
  duel->randomizeFighter = true;
  Frames(1);
  EXPECT_EQ(gm->fighter1->stats->fighterName, "Dino0");
  EXPECT_EQ(gm->fighter2->stats->fighterName, "Dino0");
  // The setters store the id as given, here 3 with a single fighter in the roster. The range check
  // belongs to spawning, which replaces such an id with 0.
  duel->SetPlayer(3);
  duel->SetEnemy(1);
  EXPECT_EQ(w->prefs().GetInt("player"), 3);
  EXPECT_EQ(w->prefs().GetInt("enemy"), 1);
}

}  // namespace
}  // namespace cc::test
