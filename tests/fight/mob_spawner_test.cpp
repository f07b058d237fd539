// Army waves: the alive limit, lost attempts, counting kills and the end of the wave.
#include <gtest/gtest.h>

#include "fight/dino_game_manager.h"
#include "fight/fight_fixture.h"
#include "fight/mob_spawner.h"
#include "fighters/dino_ai.h"
#include "platform/pref_store.h"
#include "platform/transform.h"
#include "platform/ui/text.h"

namespace cc::test {
namespace {

class MobSpawnerTest : public FightTest {
 protected:
  void Build(int armySize, int maxAlive = 4) {
    GameObject* g = w->CreateObject("Army");
    army = g->AddComponent<MobSpawner>();
    army->spawnIdSequence.assign(static_cast<size_t>(armySize), 0);
    army->model = {MakeTemplate("Raptor"), MakeTemplate("BigRaptor")};
    army->spawners = {&w->CreateObject("LeftGate")->transform(),
                      &w->CreateObject("RightGate")->transform()};
    army->spawners[1]->localPosition = {12, 0, 0};
    army->container = &w->CreateObject("Container")->transform();
    army->maximumSpawned = maxAlive;
    army->enemyTitle = "RAPTOR";
    army->killCountText = w->CreateObject("Counter")->AddComponent<Text>();
  }
  // Latches death as the enemies' controllers would, so the order of frame ticks between the
  // spawner and the enemies does not matter.
  void KillAlive(int n) {
    for (int i = 0; i < n; ++i)
      army->spawnedArmy[static_cast<size_t>(i)]->GetComponent<DinoControl>()->isDead = true;
  }
  size_t Spawned() { return Events(*w, "spawn").size(); }

  MobSpawner* army = nullptr;
};

TEST_F(MobSpawnerTest, KeepsAtMostTheMaximumAliveAndLosesAttemptsWithoutRoom) {
  Build(10);
  RunGame(0.05);
  EXPECT_EQ(Spawned(), 0u);  // first attempt at 0.1 s
  RunGame(3.2);
  EXPECT_EQ(Spawned(), 4u);
  RunGame(2.0);  // two attempts find no room; they are not queued
  EXPECT_EQ(Spawned(), 4u);
  EXPECT_EQ(army->spawnedArmy.size(), 4u);

  KillAlive(1);
  Frames(2);
  EXPECT_EQ(army->spawnedArmy.size(), 3u);  // the slot frees at once
  RunGame(1.0);
  EXPECT_EQ(Spawned(), 5u);
  EXPECT_EQ(army->spawnedArmy.size(), 4u);

  for (const auto& e : army->spawnedArmy) {
    Transform* parent = e->transform().parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_TRUE(parent == army->spawners[0].get() || parent == army->spawners[1].get());
    EXPECT_EQ(e->transform().position().x, parent->position().x);
    EXPECT_EQ(e->GetComponent<DinoControl>()->container.get(), army->container.get());
  }
}

TEST_F(MobSpawnerTest, CountsDeathsOnScreenAndUnderTheTitle) {
  Build(10);
  RunGame(3.2);
  KillAlive(2);  // two in one frame: both counted in that frame
  Frames(2);
  EXPECT_EQ(w->prefs().GetInt("RAPTORKills"), 2);
  KillAlive(1);
  Frames(1);
  EXPECT_EQ(army->killCountText->text, "RAPTOR DEFEATED: 2 OF 10");  // one frame behind
  Frames(1);
  EXPECT_EQ(army->killCountText->text, "RAPTOR DEFEATED: 3 OF 10");
  EXPECT_EQ(w->prefs().GetInt("RAPTORKills"), 3);
  EXPECT_FALSE(army->finished);
}

// An army the computer fights on the player's side adds nothing to the player's counters.
TEST_F(MobSpawnerTest, KillsCountOnlyInAFightThePlayerPlays) {
  auto* gm = w->CreateObject("FightManager")->AddComponent<DinoGameManager>();
  DinoControl* hero = MakeFighter("Hero");
  gm->fighter1 = hero;
  auto* ai = hero->gameObject().AddComponent<DinoAI>();
  Build(10);
  RunGame(3.2);
  KillAlive(2);
  Frames(2);
  EXPECT_FALSE(w->prefs().HasKey("RAPTORKills"));
  EXPECT_EQ(army->killCountText->text, "RAPTOR DEFEATED: 2 OF 10") << "still shown on screen";
  ai->enabled = false;
  KillAlive(1);
  Frames(2);
  EXPECT_EQ(w->prefs().GetInt("RAPTORKills"), 1);
}

TEST_F(MobSpawnerTest, FinishesWhenTheLastOfTheSequenceFalls) {
  Build(3, 2);
  RunGame(1.2);
  ASSERT_EQ(army->spawnedArmy.size(), 2u);
  KillAlive(2);
  Frames(2);
  RunGame(1.0);
  ASSERT_EQ(Spawned(), 3u);
  EXPECT_FALSE(army->IsInvoking("Spawn"));  // the sequence is used up
  EXPECT_FALSE(army->finished);
  KillAlive(1);
  Frames(2);
  EXPECT_TRUE(army->finished);
  EXPECT_EQ(Events(*w, "army_finished").size(), 1u);
  EXPECT_EQ(w->prefs().GetInt("RAPTORKills"), 3);
  Frames(2);
  EXPECT_EQ(army->killCountText->text, "RAPTOR DEFEATED: 3 OF 3");
}

TEST_F(MobSpawnerTest, AnIdOutsideTheTemplatesSpawnsTemplateZero) {
  Build(2);
  army->spawnIdSequence = {7, 1};
  LogCapture log;
  RunGame(1.2);
  ASSERT_EQ(army->spawnedArmy.size(), 2u);
  EXPECT_EQ(army->spawnedArmy[0]->name.rfind("Raptor", 0), 0u);
  EXPECT_EQ(army->spawnedArmy[1]->name.rfind("BigRaptor", 0), 0u);
  EXPECT_EQ(log.Count("spawn id 7"), 1);
}

TEST_F(MobSpawnerTest, ANonPositiveDelayStillSpawnsTheWholeWave) {
  Build(3);
  army->spawnDelay = 0;
  LogCapture log;
  RunGame(2.2);
  EXPECT_EQ(Spawned(), 3u);
  EXPECT_EQ(log.Count("spawnDelay"), 1);
}

TEST_F(MobSpawnerTest, AnEmptySequenceSpawnsNothingAndStops) {
  Build(0);
  LogCapture log;
  RunGame(0.5);
  EXPECT_EQ(Spawned(), 0u);
  EXPECT_FALSE(army->IsInvoking("Spawn"));
  EXPECT_EQ(log.Count("MobSpawner"), 1);
}

}  // namespace
}  // namespace cc::test
