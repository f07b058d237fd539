// The computer opponent: the mood table and distance bands against known draws of the seeded
// random, walking by mood, duck timing, and whole fights between two computer-played fighters.
#include <gtest/gtest.h>

#include "fighters/fighter_fixture.h"
#include "platform/internal/content_loader.h"
#include "platform/random.h"
#include "support/test_world.h"

namespace cc::test {
namespace {

// A seed whose first draw from 0 .. bound-1 is r, so a row can name the draw it needs.
uint64_t SeedForFirstDraw(int r, int bound = 100) {
  for (uint64_t s = 1; s < 100000; ++s) {
    Random probe(s);
    if (probe.Range(0, bound) == r) return s;
  }
  ADD_FAILURE() << "no seed draws " << r;
  return 1;
}

class DinoAITest : public FighterTest {
 public:
  // A computer-played fighter at x with a target fighter at (x + dx, dy), neither ticked yet.
  DinoAI* Pair(float dx, float dy = 0) {
    a = Fighter("A", 0, 1, 0);
    b = Fighter("B", dx, 2, dy);
    ai = a->AddComponent<DinoAI>();
    ai->controller = &Control(a);
    Control(a).target = b;
    return ai;
  }
  bool Fired(const char* trigger) {
    const bool set = Anim(a).GetTrigger(trigger);
    Anim(a).ResetTrigger(trigger);
    return set;
  }
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  DinoAI* ai = nullptr;
};

struct MoodCase {
  DinoAI::aiState from;
  float aggressiveness, stateTime;
  int draw;
  DinoAI::aiState expect;
  float expectStateTime;
};

TEST_F(DinoAITest, MoodTable) {
  using S = DinoAI;
  const MoodCase cases[] = {
      {S::idle, 50, 4, 20, S::approach, 0},  // a/10·T = 20 >= 20
      {S::idle, 50, 4, 21, S::avoid, 0},     // 10·T = 40 >= 21
      {S::idle, 50, 4, 41, S::idle, 8},      // stays: T grows by 4
      {S::idle, 50, 0, 0, S::approach, 0},   // a fresh mood changes only on the draw 0
      {S::idle, 50, 0, 1, S::idle, 4},
      {S::approach, 30, 8, 24, S::idle, 0},
      {S::approach, 30, 8, 50, S::avoid, 0},
      {S::approach, 30, 8, 81, S::approach, 12},
      {S::avoid, 100, 8, 79, S::approach, 0},
      {S::avoid, 10, 8, 70, S::idle, 0},
      {S::avoid, 10, 8, 95, S::avoid, 12},
      {S::approach, 0, 8, 0, S::idle, 0},  // aggressiveness 0 still passes the first test on 0
      {S::approach, 0, 8, 1, S::avoid, 0},
      {S::approach, 100, 8, 80, S::idle, 0},  // equal thresholds: avoid is never reached
  };
  Pair(10);
  for (const MoodCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.from << " a=" << c.aggressiveness << " T=" << c.stateTime << " r=" << c.draw);
    ai->state = ai->lastState = c.from;
    ai->aggressiveness = c.aggressiveness;
    ai->stateTime = c.stateTime;
    w->random().Seed(SeedForFirstDraw(c.draw));
    ai->AIState();
    EXPECT_EQ(ai->state, c.expect);
    EXPECT_EQ(ai->lastState, c.expect);
    EXPECT_FLOAT_EQ(ai->stateTime, c.expectStateTime);
  }
}

TEST_F(DinoAITest, FullAggressionAlternatesBetweenIdleAndApproach) {
  Pair(10);
  ai->aggressiveness = 100;
  for (int i = 0; i < 300; ++i) {
    ai->AIState();
    ASSERT_NE(ai->state, DinoAI::avoid) << "decision " << i;
  }
}

TEST_F(DinoAITest, AlwaysApproachPinsTheMoodAndDropsTheDeadZone) {
  Pair(0.5f);
  ai->alwaysApproach = true;
  ai->state = DinoAI::avoid;
  ai->stateTime = 7;
  ai->AIState();
  EXPECT_EQ(ai->state, DinoAI::approach);
  EXPECT_EQ(ai->stateTime, 7);
  EXPECT_EQ(ai->lastState, DinoAI::idle);
  ai->MovementControl();
  EXPECT_EQ(Control(a).direction, 1);  // walks at a target only 0.5 away
  b->transform().SetPosition({-0.5f, 0, 0});
  ai->MovementControl();
  EXPECT_EQ(Control(a).direction, -1);  // turns as soon as it passes the target's x
}

TEST_F(DinoAITest, WalkingByMoodAndTheDeadZone) {
  Pair(5);
  const struct {
    DinoAI::aiState mood;
    float targetX, expectDirection;
  } rows[] = {{DinoAI::approach, 5, 1},    {DinoAI::approach, -5, -1}, {DinoAI::avoid, 5, -1},
              {DinoAI::avoid, -5, 1},      {DinoAI::idle, 5, 0},       {DinoAI::approach, 2.9f, 7},
              {DinoAI::approach, -2.9f, 7}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.mood << " " << r.targetX);
    Control(a).direction = 7;  // a marker: no command leaves it
    ai->state = r.mood;
    b->transform().SetPosition({r.targetX, 0, 0});
    ai->MovementControl();
    EXPECT_EQ(Control(a).direction, r.expectDirection);
  }
}

struct BandCase {
  const char* name;
  float ownScaleX, attackRange, aggressiveness, dx, dy;
  int draw;
  const char* expectTrigger;  // nullptr: no attack
};

TEST_F(DinoAITest, AttackBandsByDistanceTheSameFacingEitherWay) {
  // Own |sx| 1, target scale 1: reach R = attackRange + 1/6; bands end at 3R, 5R and 7.5R of
  // d = distance + 3·|sx|, whichever way the fighter faces.
  const BandCase cases[] = {
      {"close", 1, 1, 100, 0.3f, 0, 0, "hitDown"},
      {"close, target above", 1, 2, 100, 1, 2, 0, "hitLeft"},
      {"middle", 1, 1, 100, 2, 0, 0, "hitDown"},
      {"middle, target above", 1, 1, 100, 1, 1.5f, 0, "hitUp"},
      {"far", 1, 1, 100, 5, 0, 0, "hitRight"},
      {"out of reach", 1, 1, 100, 6, 0, 0, nullptr},
      {"attackRange 0 leaves a sixth of the target, short of the front", 1, 0, 100, 0.1f, 0, 0,
       nullptr},
      {"close chance of 50: draw 9 wins", 1, 1, 50, 0.3f, 0, 9, "hitDown"},
      {"close chance of 50: draw 10 loses", 1, 1, 50, 0.3f, 0, 10, nullptr},
      {"far chance of 100: draw 6 wins", 1, 1, 100, 5, 0, 6, "hitRight"},
      {"far chance of 100: draw 7 loses", 1, 1, 100, 5, 0, 7, nullptr},
      {"aggressiveness 0 never attacks", 1, 1, 0, 0.3f, 0, 0, nullptr},
  };
  Pair(4);
  for (const BandCase& c : cases) {
    for (const float facing : {1.f, -1.f}) {
      SCOPED_TRACE(testing::Message()
                   << c.name << (facing > 0 ? ", facing left" : ", facing right"));
      a->transform().localScale = {c.ownScaleX * facing, 1, 1};
      // The target stands on the side the fighter faces.
      b->transform().SetPosition({-facing * c.dx, c.dy, 0});
      ai->attackRange = c.attackRange;
      ai->aggressiveness = c.aggressiveness;
      w->random().Seed(SeedForFirstDraw(c.draw));
      ai->RandomAttack();
      for (const char* t : {"hitUp", "hitDown", "hitLeft", "hitRight"})
        EXPECT_EQ(Fired(t), c.expectTrigger && std::string(t) == c.expectTrigger) << t;
    }
  }
}

TEST_F(DinoAITest, FullSkillMeterIsFiredFirstAndKeptTryingWhileCooling) {
  Pair(4);
  ai->aggressiveness = 100;
  Stats(a).curSkill = 100;
  w->random().Seed(SeedForFirstDraw(0));
  ai->RandomAttack();
  EXPECT_TRUE(Fired("skill"));
  EXPECT_FALSE(Fired("hitDown"));
  Stats(a).curSkill = 100;  // full again, but cooling down
  ai->RandomAttack();
  EXPECT_FALSE(Fired("skill"));
  EXPECT_FALSE(Fired("hitDown"));  // no other attack until the skill fires
  Random probe(SeedForFirstDraw(0));
  EXPECT_EQ(w->random().Range(0, 100), probe.Range(0, 100));  // and no draws were spent
}

struct ChanceCase {
  const char* name;
  float tendency;
  int draw;
  bool expectAction;
};

TEST_F(DinoAITest, DuckAndJumpChancesPerTick) {
  Pair(10);
  ai->enabled = false;  // no ticks of its own: only the calls below draw
  const ChanceCase ducks[] = {{"250: draw 2 ducks", 250, 2, true},
                              {"250: draw 3 does not", 250, 3, false},
                              {"100: draw 0 ducks", 100, 0, true},
                              {"100: draw 1 does not", 100, 1, false},
                              {"0 never ducks", 0, 0, false}};
  for (const ChanceCase& c : ducks) {
    SCOPED_TRACE(c.name);
    Control(a).UnDuck();
    ai->duckTendency = c.tendency;
    w->random().Seed(SeedForFirstDraw(c.draw, 200));
    ai->RandomDuck();
    EXPECT_EQ(Control(a).CheckDuck(), c.expectAction);
    Run(20);  // every cool-down over
  }
  const ChanceCase jumps[] = {{"100: draw 0 jumps", 100, 0, true},
                              {"100: draw 1 does not", 100, 1, false},
                              {"300: draw 2 jumps", 300, 2, true},
                              {"0 never jumps", 0, 0, false}};
  for (const ChanceCase& c : jumps) {
    SCOPED_TRACE(c.name);
    Run(2);
    Control(a).TouchGround();
    ai->jumpTendency = c.tendency;
    w->random().Seed(SeedForFirstDraw(c.draw, 500));
    ai->RandomJump();
    EXPECT_EQ(Fired("jump"), c.expectAction);
  }
}

TEST_F(DinoAITest, DuckCoolDownsGateTheNextDuckAndTheUnDuck) {
  Pair(10);
  ai->enabled = false;    // its cool-down timers still run
  ai->duckTendency = 50;  // next duck after 2 s, shortest duck 2.5 s
  const uint64_t always = SeedForFirstDraw(0, 200), unduck = SeedForFirstDraw(0, 100);
  w->random().Seed(always);
  ai->RandomDuck();
  ASSERT_TRUE(Control(a).CheckDuck());
  w->random().Seed(unduck);
  ai->RandomUnDuck();
  EXPECT_TRUE(Control(a).CheckDuck());  // too early to leave the duck
  Control(a).UnDuck();
  Run(1.9);
  w->random().Seed(always);
  ai->RandomDuck();
  EXPECT_FALSE(Control(a).CheckDuck());  // the next duck waits 100 / duckTendency s
  Run(0.7);
  w->random().Seed(unduck);
  ai->RandomUnDuck();  // 2.6 s after the duck: allowed, though nothing is ducking
  w->random().Seed(always);
  ai->RandomDuck();
  EXPECT_TRUE(Control(a).CheckDuck());
  Run(2.6);
  w->random().Seed(unduck);
  ai->RandomUnDuck();
  EXPECT_FALSE(Control(a).CheckDuck());
}

TEST_F(DinoAITest, FloaterClimbsTowardATargetAboveCappedAtItsSpeed) {
  Pair(10, 30);
  Body(b).gravityScale = 0;
  Control(b).isLocked = true;
  Control(a).isFloater = true;
  ai->alwaysApproach = true;
  ai->jumpTendency = 0;  // no random jumps: only the approach drives the climb
  ai->duckTendency = 0;
  const float y0 = a->transform().position().y;
  Run(2);
  EXPECT_GT(a->transform().position().y, y0 + 5);
  // The cap applies when a thrust is issued, before that thrust acts over the next step.
  EXPECT_LE(Body(a).velocity().y, Stats(a).speed + 2);
  EXPECT_GT(Control(a).direction, 0);
}

TEST_F(DinoAITest, DisabledOpponentKeepsItsMood) {
  Pair(10);
  ai->aggressiveness = 100;
  Frames(1);
  ai->enabled = false;
  ai->stateTime = 40;  // any draw would change the mood of an enabled opponent
  const DinoAI::aiState mood = ai->state;
  Run(5);
  EXPECT_EQ(ai->state, mood);
  EXPECT_EQ(ai->stateTime, 40);
  EXPECT_EQ(Control(a).direction, 0);
}

TEST_F(DinoAITest, ClampsAggressivenessOnceAndDoesNothingWithoutTarget) {
  Pair(4);
  ai->aggressiveness = 250;
  Control(a).target.reset();
  Control(a).isLocked = true;  // keeps the scan from finding B
  Frames(1);
  EXPECT_EQ(ai->aggressiveness, 100);
  ai->aggressiveness = 300;  // a later value is not clamped again
  Stats(a).curSkill = 100;
  Run(1);
  EXPECT_EQ(ai->aggressiveness, 300);
  EXPECT_FALSE(Fired("skill"));
}

TEST_F(DinoAITest, DucksLastAtLeastTheirMinimumTime) {
  for (float tendency : {100.f, 250.f}) {
    SCOPED_TRACE(tendency);
    Floor();
    a = Fighter("A", 0, 1);
    b = Fighter("B", 15, 2);
    Control(b).isLocked = true;
    ai = a->AddComponent<DinoAI>();
    ai->duckTendency = tendency;
    int ducks = 0;
    double downAt = -1;
    for (int frame = 0; frame < 60 * 90; ++frame) {
      w->Frame(1.f / 60);
      const bool ducking = Control(a).CheckDuck();
      if (ducking && downAt < 0) {
        downAt = w->time();
        ++ducks;
      } else if (!ducking && downAt >= 0) {
        EXPECT_GE(w->time() - downAt, tendency / 20 - 0.02);
        downAt = -1;
      }
    }
    EXPECT_GE(ducks, 2);
    w->Destroy(a);
    w->Destroy(b);
    Frames(1);
  }
}

// Two computer-played fighters walk at each other and trade blows until one falls.
std::vector<std::string> Fight(uint64_t seed, std::string* loser) {
  struct Arena : FighterTest {
    explicit Arena(uint64_t s) : FighterTest(s) {}
    void TestBody() override {}
  } arena(seed);
  arena.Floor(0.6f);
  GameObject* a = arena.Fighter("A", -3, 1);
  GameObject* b = arena.Fighter("B", 3, 2);
  for (GameObject* f : {a, b}) {
    auto* ai = f->AddComponent<DinoAI>();
    ai->aggressiveness = 100;
    ai->alwaysApproach = true;
    FighterTest::Control(f).isDespawn = false;
  }
  for (int second = 0; second < 180; ++second) {
    arena.Run(1);
    if (FighterTest::Control(a).isDead || FighterTest::Control(b).isDead) break;
  }
  *loser = FighterTest::Control(a).isDead ? "A" : (FighterTest::Control(b).isDead ? "B" : "");
  EXPECT_FALSE(FighterTest::Control(a).isDead && FighterTest::Control(b).isDead);
  EXPECT_TRUE(arena.w->content().errors().empty()) << arena.w->content().errors().front();
  return Events(*arena.w, "hit");
}

TEST(DinoAIFight, TwoComputerFightersFightUntilOneDies) {
  std::string loser;
  const auto hits = Fight(7, &loser);
  EXPECT_FALSE(loser.empty()) << hits.size() << " hits landed";
  EXPECT_GE(hits.size(), 24u);  // 1000 health at 40 a hit
  std::string again;
  EXPECT_EQ(Fight(7, &again), hits);  // a seeded fight replays exactly
  EXPECT_EQ(again, loser);
}

}  // namespace
}  // namespace cc::test
