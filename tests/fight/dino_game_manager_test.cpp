// The fight's lifecycle: freeze, start, the deciding blow, slow motion, panels, revive offers.
#include <gtest/gtest.h>

#include "fight/camera_follow.h"
#include "fight/dino_game_manager.h"
#include "fight/fight_fixture.h"
#include "fight/fight_outcome_listener.h"
#include "fight/mob_spawner.h"
#include "fighters/dino_ai.h"
#include "platform/pref_store.h"
#include "platform/render/camera.h"
#include "platform/type_registry.h"
#include "platform/ui/text.h"

namespace cc::test {

// Stand-ins for the progression's components, told the outcome as the real ones are.
class FakeLevelManager : public FightOutcomeListener {
 public:
  int unlocked = 0;
  void UnlockNextLevel() { ++unlocked; }
  // Fires for a fight fighter 1 wins, unless the computer plays fighter 1. The count shows a
  // repeated call as well as a missing one.
  void OnFightWon() override { UnlockNextLevel(); }
};
class FakeUnlockSystem : public FightOutcomeListener {
 public:
  int checks = 0;
  void CheckUnlocked() { ++checks; }
  // Fires once the outcome is final, won or lost. An open revive offer holds it back.
  void OnFightDecided() override { CheckUnlocked(); }
};

}  // namespace cc::test

namespace cc {
using test::FakeLevelManager;
using test::FakeUnlockSystem;
CC_TEST_COMPONENT(FakeLevelManager) {
  r.Base<FightOutcomeListener>().Op("UnlockNextLevel", &FakeLevelManager::UnlockNextLevel);
}
CC_TEST_COMPONENT(FakeUnlockSystem) {
  r.Base<FightOutcomeListener>().Op("CheckUnlocked", &FakeUnlockSystem::CheckUnlocked);
}
}  // namespace cc

namespace cc::test {
namespace {

// A duel wired by hand: the manager, both fakes and a camera, with the fighters ten units apart.
// The tests let time pass and then read panels, locks, prefs and logged events.
class GameManagerTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    GameObject* camObj = w->CreateObject("Camera");
    camObj->AddComponent<Camera>();
    cam = camObj->AddComponent<CameraFollow>();
    GameObject* g = w->CreateObject("Manager");
    levels = g->AddComponent<FakeLevelManager>();
    unlocks = g->AddComponent<FakeUnlockSystem>();
    gm = g->AddComponent<DinoGameManager>();
    gm->cam = cam;
    gm->levelManager = levels;
    gm->unlockSystem = unlocks;
    // Panels start hidden, so one that is shown later was opened by the manager.
    gm->winGame = Panel("Win");
    gm->loseGame = Panel("Lose");
    gm->revivePanel = Panel("Revive");
    gm->reviveCounterText = gm->revivePanel->AddComponent<Text>();
    gm->controls = w->CreateObject("Controls");
    gm->controlsP2Duel = w->CreateObject("ControlsP2");
    player = MakeFighter("Rex", {-5, 0, 0});
    enemy = MakeFighter("Trike", {5, 0, 0});
    // The heights differ so that swapped camera values would show: fighter 1 must give 4 and
    // fighter 2 must give 6.
    player->stats->yHeight = 4;
    enemy->stats->yHeight = 6;
    gm->fighter1 = player;
    gm->fighter2 = enemy;
  }
  GameObject* Panel(const char* name) {
    GameObject* p = w->CreateObject(name);
    p->SetActive(false);
    return p;
  }
  // Past the 0.1 s set-up, fight started.
  void StartedFight() {
    // The order matters: the set-up locks both fighters when it fires, so a StartFight before it
    // would be lost.
    RunGame(0.15);
    gm->StartFight();
  }
  bool Shown(const Ref<GameObject>& g) const { return g->activeSelf(); }
  // The kill count lives in the prefs, and a key that was never written also reads as 0. Use
  // HasKey to tell the two apart.
  int Kills() { return w->prefs().GetInt("superheroKills"); }

  CameraFollow* cam = nullptr;
  DinoGameManager* gm = nullptr;
  FakeLevelManager* levels = nullptr;
  FakeUnlockSystem* unlocks = nullptr;
  DinoControl* player = nullptr;
  DinoControl* enemy = nullptr;
};

TEST_F(GameManagerTest, FreezesAndPairsTheFightersAfterATenthOfASecond) {
  // A walking fighter, so that the freeze has a direction to reset to 0.
  player->direction = 1;
  Frames(1);
  EXPECT_FALSE(Shown(gm->controls));
  EXPECT_FALSE(Shown(gm->controlsP2Duel));
  // One frame plus 0.07 s is still short of the 0.1 s set-up; the next 0.06 s carries the total
  // past 0.13 s.
  RunGame(0.07);
  EXPECT_FALSE(player->isLocked);
  RunGame(0.06);
  EXPECT_TRUE(player->isLocked);
  EXPECT_TRUE(enemy->isLocked);
  EXPECT_EQ(player->direction, 0);
  EXPECT_EQ(player->target.get(), &enemy->gameObject());
  EXPECT_EQ(enemy->target.get(), &player->gameObject());
  EXPECT_FLOAT_EQ(cam->fighter1Y, 4);
  EXPECT_FLOAT_EQ(cam->fighter2Y, 6);
}

TEST_F(GameManagerTest, StartFightUnlocksAndShowsBothControls) {
  StartedFight();
  EXPECT_FALSE(player->isLocked);
  EXPECT_FALSE(enemy->isLocked);
  EXPECT_TRUE(Shown(gm->controls));
  EXPECT_TRUE(Shown(gm->controlsP2Duel));
  EXPECT_EQ(Events(*w, "fight_start").size(), 1u);
}

TEST_F(GameManagerTest, StartFightBeforeTheSetUpIsUndoneByIt) {
  Frames(1);
  gm->StartFight();
  RunGame(0.15);
  EXPECT_TRUE(player->isLocked);
  EXPECT_TRUE(enemy->isLocked);
}

TEST_F(GameManagerTest, WinEndsInSlowMotionAndShowsThePanelOneGameSecondLater) {
  StartedFight();
  // Kill merely lowers curHp to -5. The frames after it let the fighter and the manager react, so
  // nothing may be checked before they have run.
  Kill(enemy);
  Frames(2);
  EXPECT_TRUE(gm->gameEnded());
  EXPECT_FLOAT_EQ(w->timeScale(), 0.25f);
  EXPECT_TRUE(player->isLocked);  // Victory
  EXPECT_FALSE(Shown(gm->controls));
  EXPECT_EQ(cam->target.get(), &player->transform());
  // The kill is stored at the deciding blow, about a second of game time before the panel opens.
  EXPECT_EQ(Kills(), 1);
  ASSERT_EQ(Events(*w, "fight_end").size(), 1u);
  EXPECT_NE(Events(*w, "fight_end")[0].find("\"winner\":\"Rex\""), std::string::npos);

  const double ended = w->time();
  // Game time runs at a quarter of real time here, so the one-second wait lasts about four real
  // seconds. 0.9 s falls short of it, and 0.15 s more makes 1.05 s.
  RunGame(0.9);
  EXPECT_FALSE(Shown(gm->winGame));
  RunGame(0.15);
  EXPECT_TRUE(Shown(gm->winGame));
  EXPECT_GE(w->time() - ended, 1.0);
  EXPECT_FLOAT_EQ(w->timeScale(), 1.f);
  EXPECT_EQ(levels->unlocked, 1);
  EXPECT_EQ(unlocks->checks, 1);
  EXPECT_EQ(Kills(), 1);  // the condition holds every frame, the kill counts once
  EXPECT_EQ(Events(*w, "panel").size(), 1u);
  EXPECT_NE(Events(*w, "panel")[0].find("\"name\":\"win\""), std::string::npos);
}

TEST_F(GameManagerTest, AWinWithoutLevelManagerStillRestoresTimeAndChecksUnlocks) {
  // The fake stays on the manager's object and just the reference is cleared. An unlocked count of
  // 0 therefore also shows that the manager does not search for a listener itself.
  gm->levelManager.reset();
  StartedFight();
  Kill(enemy);
  Frames(2);
  RunGame(1.1);
  EXPECT_TRUE(Shown(gm->winGame));
  EXPECT_FLOAT_EQ(w->timeScale(), 1.f);
  EXPECT_EQ(levels->unlocked, 0);
  EXPECT_EQ(unlocks->checks, 1);
}

// Watch mode: the computer plays fighter 1 too. The fight runs and ends as any other, but
// neither the kill, the next level nor the rewards are the player's.
TEST_F(GameManagerTest, AFightTheComputerPlaysOnThePlayersSideCountsForNothing) {
  // A DinoAI on fighter 1's object is what marks the fight as played by the computer.
  player->gameObject().AddComponent<DinoAI>();
  StartedFight();
  Kill(enemy);
  Frames(2);
  RunGame(1.1);
  EXPECT_TRUE(Shown(gm->winGame));
  EXPECT_EQ(Events(*w, "fight_end").size(), 1u);
  // Stricter than Kills() being 0: the key must not have been written at all.
  EXPECT_FALSE(w->prefs().HasKey("superheroKills"));
  EXPECT_EQ(levels->unlocked, 0);
  EXPECT_EQ(unlocks->checks, 0);
}

TEST_F(GameManagerTest, AComponentThatHearsNoOutcomeInLevelManagerIsReportedAndSkipped) {
  // The field accepts any component, so a wrong one shows up at run time. The camera is a valid
  // component but no FightOutcomeListener.
  gm->levelManager = cam;
  LogCapture log;
  StartedFight();
  Kill(enemy);
  Frames(2);
  RunGame(1.1);
  EXPECT_TRUE(Shown(gm->winGame));
  EXPECT_EQ(log.Count("in levelManager hears no fight outcome"), 1);
  EXPECT_EQ(levels->unlocked, 0);
  // The bad reference is skipped by itself; the unlock system after it still hears the outcome.
  EXPECT_EQ(unlocks->checks, 1);
}

TEST_F(GameManagerTest, ReviveCountdownShowsThreeTwoOneZeroThenTheLossPanel) {
  StartedFight();
  Kill(player);
  Frames(2);
  EXPECT_EQ(cam->target.get(), &enemy->transform());
  // The offer opens 1 s after the knock-out. The extra 0.02 s puts the later checks just past each
  // tick: 1.02, 2.02, 3.02 and 4.02 s read 3, 2, 1 and 0.
  RunGame(1.02);
  ASSERT_TRUE(Shown(gm->revivePanel));
  EXPECT_FALSE(Shown(gm->loseGame));
  EXPECT_FLOAT_EQ(w->timeScale(), 1.f);
  EXPECT_EQ(unlocks->checks, 0);  // not before the final outcome
  std::vector<std::string> shown{gm->reviveCounterText->text};
  for (int i = 0; i < 2; ++i) {
    RunGame(1.0);
    shown.push_back(gm->reviveCounterText->text);
    EXPECT_FALSE(Shown(gm->loseGame));
  }
  // The 0 and the loss panel come in the same call: the countdown runs out as it shows 0.
  RunGame(1.0);
  shown.push_back(gm->reviveCounterText->text);
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_TRUE(Shown(gm->loseGame));
  EXPECT_FALSE(Shown(gm->revivePanel));
  EXPECT_EQ(unlocks->checks, 1);
  EXPECT_EQ(levels->unlocked, 0);
  // Fighter 2 won, and a win of the enemy adds nothing to the player's kills.
  EXPECT_EQ(Kills(), 0);
}

TEST_F(GameManagerTest, ReviveRestoresThePlayerAndTheNextKnockOutOffersItAgain) {
  StartedFight();
  Kill(player);
  Frames(2);
  RunGame(2.1);  // 1 s to the offer, then the countdown is at 2
  ASSERT_TRUE(Shown(gm->revivePanel));
  gm->Revive();
  // Revive has to cancel the repeating countdown. Left running, it would reach 0 and open the loss
  // panel over the resumed fight.
  EXPECT_FALSE(gm->IsInvoking("ReviveCountdown"));
  EXPECT_FALSE(player->isDead);
  EXPECT_FLOAT_EQ(player->stats->curHp, player->stats->maxHp);
  EXPECT_FALSE(player->isLocked);
  EXPECT_FALSE(enemy->isLocked);
  EXPECT_TRUE(Shown(gm->controls));
  EXPECT_TRUE(Shown(gm->controlsP2Duel));
  EXPECT_FALSE(Shown(gm->revivePanel));
  // The knock-out had moved the camera to the enemy as winner; the revive brings it back.
  EXPECT_EQ(cam->target.get(), &player->transform());
  EXPECT_EQ(Events(*w, "revive").size(), 1u);
  // Time for a leftover end condition to fire: with health restored, the fight must keep running.
  RunGame(0.5);
  EXPECT_FALSE(gm->gameEnded());

  Kill(player);
  Frames(2);
  EXPECT_TRUE(gm->gameEnded());
  RunGame(1.02);
  ASSERT_TRUE(Shown(gm->revivePanel));
  // The second offer counts from 3 again, although the first was broken off at 2.
  EXPECT_EQ(gm->reviveCounterText->text, "3");
  EXPECT_EQ(Events(*w, "panel").size(), 2u);
}

TEST_F(GameManagerTest, ARunOutCountdownIsNotOfferedAgain) {
  StartedFight();
  Kill(player);
  Frames(2);
  // One second to the offer and three of countdown bring the loss panel at 4 s, so 5.1 s is well
  // past it.
  RunGame(5.1);
  ASSERT_TRUE(Shown(gm->loseGame));
  gm->Revive();  // e.g. a late press: the fight resumes, but no second offer
  Kill(player);
  Frames(2);
  RunGame(1.1);
  EXPECT_FALSE(Shown(gm->revivePanel));
  EXPECT_TRUE(Shown(gm->loseGame));
}

TEST_F(GameManagerTest, WithoutReviveALossShowsTheLossPanelDirectly) {
  gm->canRevive = false;
  StartedFight();
  Kill(player);
  Frames(2);
  // With canRevive off the loss panel takes the offer's place at 1 s, without the three seconds of
  // countdown.
  RunGame(1.05);
  EXPECT_TRUE(Shown(gm->loseGame));
  EXPECT_FALSE(Shown(gm->revivePanel));
  EXPECT_FLOAT_EQ(w->timeScale(), 1.f);
  EXPECT_EQ(unlocks->checks, 1);
  EXPECT_NE(Events(*w, "panel")[0].find("\"name\":\"lose\""), std::string::npos);
}

TEST_F(GameManagerTest, BothDyingInOneFrameIsALossWithoutAKill) {
  // Revive is off so that the loss panel comes within the 1.05 s below and not after a countdown.
  gm->canRevive = false;
  StartedFight();
  // No frame runs between the two kills, so the manager finds both fighters dead in the same
  // check.
  Kill(player);
  Kill(enemy);
  Frames(2);
  EXPECT_TRUE(player->isLocked);
  EXPECT_TRUE(enemy->isLocked);
  EXPECT_EQ(Kills(), 0);
  ASSERT_EQ(Events(*w, "fight_end").size(), 1u);
  EXPECT_NE(Events(*w, "fight_end")[0].find("\"winner\":\"Trike\""), std::string::npos);
  // Fighter 2's Victory came first, fighter 1's after it: the camera ends on fighter 1.
  EXPECT_EQ(cam->target.get(), &player->transform());
  RunGame(1.05);
  EXPECT_TRUE(Shown(gm->loseGame));
  EXPECT_FALSE(Shown(gm->winGame));
}

TEST_F(GameManagerTest, TheKillCountsOnlyWhileTheFightRuns) {
  gm->canRevive = false;
  StartedFight();
  Kill(player);
  Frames(2);
  // Fighter 2 dies after the loss has ended the fight, so this death must not be credited to the
  // player.
  Kill(enemy);
  Frames(2);
  EXPECT_EQ(Kills(), 0);
}

TEST_F(GameManagerTest, ArmyFightEndsOnTheSpawnersFinishedOrThePlayersDeath) {
  // An army fight has no second fighter; the spawner's finished flag stands for the enemy's
  // defeat.
  gm->fighter2.reset();
  auto* spawner = w->CreateObject("Army")->AddComponent<MobSpawner>();
  spawner->enabled = false;  // only its flag matters here
  gm->spawner = spawner;
  StartedFight();
  // A missing fighter 2 must not be taken for a dead one, or the fight would end at once as a win.
  Frames(3);
  EXPECT_FALSE(gm->gameEnded());
  spawner->finished = true;
  Frames(1);
  EXPECT_TRUE(gm->gameEnded());
  EXPECT_TRUE(player->isLocked);
  EXPECT_NE(Events(*w, "fight_end")[0].find("\"winner\":\"Rex\""), std::string::npos);
  RunGame(1.05);
  EXPECT_TRUE(Shown(gm->winGame));
}

TEST_F(GameManagerTest, ArmyDeathHasNoWinner) {
  gm->fighter2.reset();
  StartedFight();
  Kill(player);
  Frames(2);
  ASSERT_EQ(Events(*w, "fight_end").size(), 1u);
  // With no fighter 2 there is no name to report, so the event carries a bare null and not a
  // quoted string.
  EXPECT_NE(Events(*w, "fight_end")[0].find("\"winner\":null"), std::string::npos);
  EXPECT_EQ(Kills(), 0);
}

}  // namespace
}  // namespace cc::test
