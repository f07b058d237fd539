// The training lab's scene, run as the game runs it (the engine's frames, the lab's session):
// a frame advance is exactly one physics step, slow motion runs fewer steps per real second,
// nothing the lab's fight does reaches the player's store, the dummy's modes do what they say,
// a recording for the dummy plays back in a loop, and the hitbox view draws an armed strike.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fight/joystick_controller.h"
#include "fighters/dino_ai.h"
#include "fighters/dino_control.h"
#include "fighters/dino_hitter.h"
#include "fighters/dino_stats.h"
#include "fighters/fighter_command_observer.h"
#include "lab/hitbox_overlay.h"
#include "lab/lab_dummy.h"
#include "lab/lab_manager.h"
#include "lab/lab_session.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/render/pixel_buffer.h"
#include "platform/render/render_system.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "support/scratch_path.h"
#include "support/test_world.h"

namespace cc {
namespace {

constexpr float kFrame = 1.f / 60.f;

class LabScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Log::SetQuiet(true); }
  static void TearDownTestSuite() { Log::SetQuiet(false); }

  std::unique_ptr<World> world = test::MakeWorld();
  LabManager* lab = nullptr;
  LabDummy* dummy = nullptr;
  DinoControl *player = nullptr, *target = nullptr;

  void Open(bool pixels = false) {
    EngineOptions eo;
    eo.headless = true;
    eo.offscreen = pixels;
    ASSERT_TRUE(InstallEngine(*world, eo));
    world->prefs().SetInt("LabDummyID", 2);  // a stegosaur: no flier, no mirror match
    ASSERT_TRUE(world->LoadSceneNow("Lab"));
    lab = world->FindObjectOfType<LabManager>();
    dummy = world->FindObjectOfType<LabDummy>();
    ASSERT_TRUE(lab && dummy);
    ASSERT_TRUE(Until([&] { return lab->player() && lab->dummyFighter(); }, 1));
    player = lab->player();
    target = lab->dummyFighter();
    Frames(30);  // the loaders wire the fighters in (controls, layers, opponents)
  }
  // Real frames as the engine's loop runs them (through the lab's session).
  void Frames(int n) {
    for (int i = 0; i < n; ++i) RunEngineFrame(*world, kFrame);
  }
  bool Until(const std::function<bool()>& done, double realSeconds) {
    for (int i = 0; i < realSeconds * 60; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // The player walks up to the dummy, so its strikes reach it.
  void WalkUpToTheDummy() {
    for (int i = 0; i < 240; ++i) {
      const float gap = target->transform().position().x - player->transform().position().x;
      if (gap < 2.8f) break;
      // The keys, as the touch stick stops an unsteered fighter every frame.
      world->system<Input>().FeedKey(Key::D, true);
      Frames(1);
    }
    world->system<Input>().FeedKey(Key::D, false);
    Frames(20);
  }
};

TEST_F(LabScene, AFrameAdvanceRunsExactlyOnePhysicsStep) {
  Open();
  Frames(60);
  lab->TogglePause();
  Frames(2);
  const World::Clock paused = world->clock();
  Frames(30);
  EXPECT_EQ(world->clock().fixedTime, paused.fixedTime) << "paused, no step runs";
  EXPECT_EQ(world->time(), paused.time);
  for (int i = 0; i < 3; ++i) {
    const World::Clock before = world->clock();
    lab->StepFrame();
    Frames(5);
    const World::Clock after = world->clock();
    EXPECT_NEAR(after.fixedTime - before.fixedTime, World::kFixedDeltaTime, 1e-6) << "step " << i;
    EXPECT_NEAR(after.time - before.time, World::kFixedDeltaTime, 1e-6) << "step " << i;
  }
  EXPECT_EQ(test::Events(*world, "lab step").size(), 3u);
  lab->TogglePause();
  const double t = world->time();
  Frames(60);
  EXPECT_NEAR(world->time() - t, 1.0, 1e-3) << "played again at full speed";
}

// A side wired to something that is not a roster shower never gets a fighter. The lab asks for
// its fighters every frame until it has both: the fault is said once for each such side, not
// once a frame, and the lab goes on running without them.
TEST(LabWiring, AShowerOfTheWrongKindIsReportedOnceForEachSide) {
  Log::SetQuiet(true);
  const struct {
    bool player, dummy;  // wired to the wrong component
  } cases[] = {{true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "player " << c.player << ", dummy " << c.dummy);
    auto world = test::MakeWorld();
    EngineOptions eo;
    eo.headless = true;
    ASSERT_TRUE(InstallEngine(*world, eo));
    ASSERT_TRUE(world->LoadSceneNow("Lab"));
    auto* lab = world->FindObjectOfType<LabManager>();
    ASSERT_NE(lab, nullptr);
    if (c.player) lab->playerShower = lab;
    if (c.dummy) lab->dummyShower = lab->dummy.get();
    LogCapture log;
    for (int i = 0; i < 120; ++i) RunEngineFrame(*world, kFrame);
    EXPECT_EQ(log.Count("is wired where a DuelCharacterShower belongs"), c.player + c.dummy)
        << ::testing::PrintToString(log.lines());
    EXPECT_EQ(lab->player(), nullptr);
    EXPECT_EQ(lab->dummyFighter(), nullptr);
  }
  Log::SetQuiet(false);
}

TEST_F(LabScene, SlowMotionRunsFewerPhysicsStepsPerRealSecond) {
  Open();
  Frames(30);
  struct Case {
    float speed;
    double steps;  // in one real second
  };
  for (const Case c : {Case{1.f, 50}, Case{0.5f, 25}, Case{0.25f, 12.5}}) {
    lab->SetSpeed(c.speed);
    const double before = world->clock().fixedTime;
    Frames(60);
    const double steps = (world->clock().fixedTime - before) / World::kFixedDeltaTime;
    EXPECT_NEAR(steps, c.steps, 1.0) << c.speed << "x";
  }
}

TEST_F(LabScene, NothingTheLabsFightDoesReachesThePlayersStore) {
  world->prefs().SetInt("topCombo", 2);
  world->prefs().SetInt("superheroKills", 4);
  Open();
  PrefStore* inLab = &world->prefs();
  EXPECT_EQ(inLab->GetInt("topCombo"), 2) << "the lab reads the player's values";
  // The player's combos, as a record-breaking run of blows would count them.
  DinoStats* s = player->stats.get();
  for (int i = 0; i < 6; ++i) s->AddCombo();
  EXPECT_EQ(world->prefs().GetInt("topCombo"), 6);
  ASSERT_TRUE(world->LoadSceneNow("Menu"));
  EXPECT_NE(&world->prefs(), inLab) << "the player's store is back";
  EXPECT_EQ(world->prefs().GetInt("topCombo"), 2);
  EXPECT_EQ(world->prefs().GetInt("superheroKills"), 4);
  EXPECT_EQ(world->timeScale(), 1.f);
}

TEST_F(LabScene, TheShieldingDummyBlocksEveryBlowTheStandingOneTakesThem) {
  Open();
  WalkUpToTheDummy();
  struct Case {
    LabDummy::Mode mode;
    bool shielded;
  };
  for (const Case c : {Case{LabDummy::Mode::Shield, true}, Case{LabDummy::Mode::Stand, false}}) {
    dummy->SetMode(c.mode);
    Frames(20);
    const DinoStats* s = target->stats.get();
    int blows = 0;
    for (int tries = 0; tries < 6 && blows < 2; ++tries) {
      const int before = s->hitsTaken();
      player->HitLeft();
      Frames(42);
      if (s->hitsTaken() != before) {
        ++blows;
        EXPECT_EQ(s->lastHit().shielded, c.shielded) << static_cast<int>(c.mode);
      }
    }
    EXPECT_GE(blows, 1) << "the player's strikes never reached the dummy";
  }
}

TEST_F(LabScene, TheJumpingDummyKeepsLeavingTheGroundAndTheComputerPlaysAtItsDifficulty) {
  Open();
  // The jump's rise is the clip's: the body under the fighter's root goes up.
  Transform* body = target->transform().Find("Body");
  ASSERT_TRUE(body);
  const float ground = body->position().y;
  dummy->SetMode(LabDummy::Mode::Jump);
  int takeOffs = 0;
  bool up = false;
  for (int i = 0; i < 240; ++i) {
    Frames(1);
    const bool high = body->position().y > ground + 0.3f;
    takeOffs += high && !up;
    up = high;
  }
  EXPECT_GE(takeOffs, 2) << "four seconds of jumps";

  auto* ai = target->GetComponent<DinoAI>();
  ASSERT_TRUE(ai);
  dummy->SetMode(LabDummy::Mode::Computer);
  EXPECT_TRUE(ai->enabled);
  const std::string first = dummy->difficulty();
  dummy->NextDifficulty();
  EXPECT_NE(dummy->difficulty(), first);
  EXPECT_EQ(ai->difficulty, dummy->difficulty());
  EXPECT_FALSE(target->playedByPlayer());
  dummy->SetMode(LabDummy::Mode::Stand);
  EXPECT_FALSE(ai->enabled);
}

// The lab's rules about health: with auto refill nobody is knocked out and health comes back
// after the blows; without it a knock-out gets up again, whole; reset puts both back in place.
// The readout names the last blow.
TEST_F(LabScene, BlowsAreReadOutRefilledOrRevivedAndResetPutsTheFightersBack) {
  Open();
  const Vec3 playerStart = player->transform().position();
  const Vec3 dummyStart = target->transform().position();
  WalkUpToTheDummy();
  DinoStats* s = target->stats.get();
  auto strikeUntilHit = [&] {
    const int before = s->hitsTaken();
    for (int i = 0; i < 6 && s->hitsTaken() == before; ++i) {
      player->HitLeft();
      Frames(42);
    }
    return s->hitsTaken() != before;
  };

  ASSERT_TRUE(lab->autoRefill);
  s->curHp = 5;  // one blow from a knock-out
  ASSERT_TRUE(strikeUntilHit());
  EXPECT_FALSE(target->isDead) << "auto refill: no blow knocks out";
  Frames(90);
  EXPECT_EQ(s->curHp, s->maxHp) << "health back a second after the last blow";
  EXPECT_EQ(s->curSkill, s->skill) << "and the meters full";
  const std::string readout = world->Find("HUD/Readout")->GetComponent<Text>()->text;
  EXPECT_NE(readout.find("LAST HIT  HAND  "), std::string::npos)
      << "the kind of limb, unnumbered: " << readout;
  EXPECT_NE(readout.find("DAMAGE"), std::string::npos) << readout;

  lab->ToggleAutoRefill();
  s->curHp = 5;
  ASSERT_TRUE(strikeUntilHit());
  Frames(10);
  EXPECT_TRUE(target->isDead) << "without auto refill the blow knocks out";
  Frames(150);
  EXPECT_FALSE(target->isDead) << "and the fighter gets up after two seconds";
  EXPECT_EQ(s->curHp, s->maxHp);
  EXPECT_TRUE(target->gameObject().activeInHierarchy()) << "never taken off the stage";

  lab->Reset();
  Frames(30);
  EXPECT_NEAR(player->transform().position().x, playerStart.x, 0.3f);
  EXPECT_NEAR(target->transform().position().x, dummyStart.x, 0.3f);
  EXPECT_EQ(s->curSkill, 0.f);
}

// Hears the dummy's commands as it plays its recording.
struct Heard : FighterCommandObserver {
  int strikes = 0;
  void OnFighterCommand(FighterCommand c) override { strikes += c == FighterCommand::HitUp; }
};

TEST_F(LabScene, WhatThePlayerRecordsForTheDummyPlaysBackInALoop) {
  Open();
  auto* controls = world->FindObjectOfType<JoystickController>();
  ASSERT_TRUE(controls);
  ASSERT_EQ(controls->fighter.get(), player);
  dummy->Record();
  EXPECT_TRUE(dummy->recording());
  EXPECT_EQ(controls->fighter.get(), target) << "the player's controls steer the dummy";
  Frames(18);
  controls->HitUp();
  Frames(42);
  dummy->Record();  // stop, a second in
  EXPECT_FALSE(dummy->recording());
  EXPECT_EQ(controls->fighter.get(), player) << "and the player's fighter again after";
  ASSERT_EQ(dummy->mode(), LabDummy::Mode::Playback);
  EXPECT_NEAR(dummy->sequence().length(), 1.0, 0.05);

  Heard heard;
  target->SetCommandObserver(&heard);
  Frames(150);  // two and a half loops
  target->SetCommandObserver(nullptr);
  EXPECT_EQ(heard.strikes, 3) << "the recorded strike once a loop";

  // A recording left running ends by itself at ten seconds.
  dummy->Record();
  Frames(11 * 60);
  EXPECT_FALSE(dummy->recording());
  EXPECT_NEAR(dummy->sequence().length(), 10.0, 0.05);
}

// The hitbox view in a screenshot: while the player's strike is armed, pixels of the hitbox
// colour; with the view off, none.
TEST_F(LabScene, TheHitboxViewDrawsAnArmedStrikeInAScreenshot) {
  Open(true);
  Frames(70);
  auto* overlay = world->FindObjectOfType<HitboxOverlay>();
  ASSERT_TRUE(overlay);
  RenderSystem& render = world->system<RenderSystem>();
  auto hitPixels = [&] {
    PixelBuffer px = render.pixels();
    int n = 0;
    for (int y = 0; y < px.height(); ++y)
      for (int x = 0; x < px.width(); ++x) {
        const Color c = PixelBuffer::Unpack(px.at(x, y));
        n += std::fabs(c.r - overlay->hitColor.r) < 0.03f &&
             std::fabs(c.g - overlay->hitColor.g) < 0.03f &&
             std::fabs(c.b - overlay->hitColor.b) < 0.03f;
      }
    return n;
  };
  auto armed = [&] {
    for (const Ref<DinoHitter>* h : {&player->head, &player->tail, &player->hand1, &player->hand2,
                                     &player->foot1, &player->foot2})
      if (h->get() && h->get()->isActivated()) return true;
    return false;
  };
  for (const bool shown : {true, false}) {
    overlay->SetShown(shown);
    player->HitLeft();  // the dummy stands far off: the strike stays armed through its swing
    ASSERT_TRUE(Until(armed, 2)) << "the strike never armed a hitbox";
    const std::string file = test::ScratchPath("lab_overlay.png");
    ASSERT_TRUE(SaveEngineScreenshot(*world, file));
    std::remove(file.c_str());
    if (shown) {
      EXPECT_GE(overlay->hitboxesDrawn(), 1);
      EXPECT_GE(overlay->hurtboxesDrawn(), 2);
      EXPECT_GT(hitPixels(), 200) << "no hitbox outline in the picture";
    } else {
      EXPECT_EQ(overlay->hitboxesDrawn(), 0);
      EXPECT_EQ(hitPixels(), 0);
    }
    Frames(60);
  }
}

}  // namespace
}  // namespace cc
