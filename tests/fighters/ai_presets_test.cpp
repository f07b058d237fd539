// The computer's personalities and difficulties: the table's checks on load, how an opponent
// takes its presets, and what a difficulty changes in play (a late reaction, the shield raised
// against a strike it sees start).
#include <gtest/gtest.h>

#include "fighters/ai_presets.h"
#include "fighters/fighter_fixture.h"
#include "platform/log.h"
#include "platform/random.h"

namespace cc::test {
namespace {

// Checks how the preset table corrects its numbers and resolves names, and how the computer
// opponent plays with the values it takes. Table() builds a small table and Pair() a computer
// fighter facing a target; tests that need both make the table first, then set the names on `ai`
// and run a frame so the presets apply. The fighters are shared through `a`, `b` and `ai`, and
// behaviour is read from the strike triggers or from the ducking state.
class AIPresetsTest : public FighterTest {
 public:
  AIPresets& Table() {
    GameObject* g = w->CreateObject("Presets");
    AIPresets* t = g->AddComponent<AIPresets>();
    AIPersonality zoner;
    zoner.name = "zoner";
    zoner.aggressiveness = 40;
    zoner.duckTendency = 70;
    zoner.jumpTendency = 20;
    zoner.farBand = 9;
    zoner.farRate = 2;
    AIPersonality brawler;
    brawler.name = "brawler";
    // The brawler keeps the default numbers and sits at index 0, the entry the range test spoils.
    t->personalities = {brawler, zoner};
    AIDifficulty easy{"easy", 0.3f, 0.4f, 0};
    AIDifficulty normal{"normal", 0.1f, 0.7f, 0.2f};
    t->difficulties = {easy, normal};
    return *t;
  }
  DinoAI* Pair(float dx) {
    a = Fighter("A", 0, 1, 0);
    b = Fighter("B", dx, 2, 0);
    ai = a->AddComponent<DinoAI>();
    ai->controller = &Control(a);
    Control(a).target = b;
    return ai;
  }
  // Reads and clears all four strike triggers, so each call reports just the strikes since the
  // last one. The loop must not stop at the first hit, or a trigger left set would count again
  // next time.
  bool Struck() {
    bool any = false;
    for (const char* t : {"hitUp", "hitDown", "hitLeft", "hitRight"}) {
      any |= Anim(a).GetTrigger(t);
      Anim(a).ResetTrigger(t);
    }
    return any;
  }
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  DinoAI* ai = nullptr;
};

TEST_F(AIPresetsTest, NumbersOutsideTheirRangeAreBroughtInWithOneLineEach) {
  struct Case {
    const char* path;
    float value, expect;
  } cases[] = {
      {"personalities[0].aggressiveness", 250, 100},
      {"personalities[0].aggressiveness", -5, 0},
      {"personalities[0].closeRate", 9, 5},
      {"personalities[0].middleBand", 1, 3},  // inside the close band: moved to its edge
      {"difficulties[0].reactionDelay", 4, 1},
      {"difficulties[0].shieldChance", -0.5f, 0},
      {"difficulties[0].attackRate", std::nanf(""), 0},
  };
  // Each case spoils one field of a new table, so exactly one line may be logged: bringing one
  // number in must not set off a warning about another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    AIPresets& t = Table();
    AIPersonality& p = t.personalities[0];
    AIDifficulty& d = t.difficulties[0];
    float* field = nullptr;
    const std::string path = c.path;
    if (path == "personalities[0].aggressiveness") field = &p.aggressiveness;
    if (path == "personalities[0].closeRate") field = &p.closeRate;
    if (path == "personalities[0].middleBand") field = &p.middleBand;
    if (path == "difficulties[0].reactionDelay") field = &d.reactionDelay;
    if (path == "difficulties[0].shieldChance") field = &d.shieldChance;
    if (path == "difficulties[0].attackRate") field = &d.attackRate;
    // Stops a case whose path has no matching field above before the null pointer is written
    // through.
    ASSERT_NE(field, nullptr);
    *field = c.value;
    LogCapture log;
    t.OnCreate();
    EXPECT_EQ(*field, c.expect);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(std::string("AIPresets.") + c.path), std::string::npos)
        << log.lines()[0];
  }
}

TEST_F(AIPresetsTest, AnUnknownNameFallsBackToTheDefaultWithOneLine) {
  AIPresets& t = Table();
  t.defaultPersonality = "zoner";
  LogCapture log;
  // Asking three times shows that the fallback holds on every call while each unknown name is
  // reported once.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t.Personality("shadow")->name, "zoner");
    EXPECT_EQ(t.Difficulty("nightmare")->name, "normal");
  }
  EXPECT_EQ(log.Count("no personality named \"shadow\""), 1);
  EXPECT_EQ(log.Count("no difficulty named \"nightmare\""), 1);
  EXPECT_EQ(t.Personality("brawler")->name, "brawler");
}

TEST_F(AIPresetsTest, AnOpponentTakesItsPresetsAtTheStart) {
  Table();
  Pair(4);
  ai->attackRange = 1.3f;  // the species' reach stays its own
  ai->personality = "zoner";
  ai->difficulty = "easy";
  Frames(1);
  EXPECT_EQ(ai->aggressiveness, 40);
  EXPECT_EQ(ai->duckTendency, 70);
  EXPECT_EQ(ai->farBand, 9);
  EXPECT_EQ(ai->farRate, 2);
  EXPECT_EQ(ai->attackRange, 1.3f);
  EXPECT_EQ(ai->reactionDelay, 0.3f);
  EXPECT_EQ(ai->attackRate, 0.4f);

  // A set-up that picks the difficulty later applies again and then forces what it forces.
  ai->difficulty = "normal";
  // Applying again overwrites the preset fields, here bringing aggressiveness back to 40, so a
  // forced value has to be set afterwards.
  ai->ApplyPresets();
  ai->aggressiveness = 100;
  EXPECT_EQ(ai->shieldChance, 0.2f);
  EXPECT_EQ(ai->aggressiveness, 100);
}

TEST_F(AIPresetsTest, WithoutNamesOrTableTheAuthoredNumbersStay) {
  // With no table made, the name finds nothing: the 33 set here stays, and the other two numbers
  // are the component's defaults.
  Pair(4);
  ai->aggressiveness = 33;
  ai->personality = "zoner";  // no table in this scene
  Frames(1);
  EXPECT_EQ(ai->aggressiveness, 33);
  EXPECT_EQ(ai->attackRate, 1);
  EXPECT_EQ(ai->shieldChance, 0);
}

TEST_F(AIPresetsTest, AReactionDelayAimsAtWhereTheTargetWas) {
  Pair(0.3f);
  // Every close-band draw wins, the other bands never do: only the distance decides.
  ai->aggressiveness = 100;
  ai->closeRate = 5;
  ai->middleRate = ai->farRate = 0;
  ai->reactionDelay = 0.1f;  // five physics ticks
  // No frames run in this test: each RandomAttack() call moves the remembered positions on by one
  // tick. These ten calls fill the memory with the near position.
  for (int i = 0; i < 10; ++i) {
    ai->RandomAttack();
    EXPECT_TRUE(Struck()) << i;
  }
  b->transform().SetPosition({40, 0, 0});
  int late = 0;
  for (int i = 0; i < 10; ++i) {
    ai->RandomAttack();
    late += Struck();
  }
  // With a delay of five ticks, calls 1 to 5 still see the target 0.3 away and strike; calls 6 to
  // 10 see it at 40, where the rate is 0.
  EXPECT_EQ(late, 5);

  // Without a delay the very next call must follow the move, both into reach and out of it.
  ai->reactionDelay = 0;
  b->transform().SetPosition({0.3f, 0, 0});
  ai->RandomAttack();
  EXPECT_TRUE(Struck());
  b->transform().SetPosition({40, 0, 0});
  ai->RandomAttack();
  EXPECT_FALSE(Struck());
}

TEST_F(AIPresetsTest, AStrikeSeenStartingRaisesTheShieldByItsChance) {
  Floor();
  // Chances of 0 and 1 take the luck out of the draw, so both outcomes are certain.
  for (float chance : {0.f, 1.f}) {
    SCOPED_TRACE(chance);
    a = Fighter("A", 0, 1);
    b = Fighter("B", 2, 2);
    ai = a->AddComponent<DinoAI>();
    Control(a).target = b;
    ai->shieldChance = chance;
    // CheckDuck() is how the test sees the shield, so ducks of the fighter's own choosing would
    // spoil the result.
    ai->duckTendency = 0;  // no ducking of its own
    ai->jumpTendency = 0;
    Frames(2);
    EXPECT_FALSE(Control(a).CheckDuck());
    Control(b).hand1->Activate(1);
    Frames(2);
    EXPECT_EQ(Control(a).CheckDuck(), chance > 0);
    Control(b).hand1->Deactivate();
    Run(1);
    EXPECT_FALSE(Control(a).CheckDuck()) << "the shield comes down after the strike";
    // Both fighters go before the next round, which puts a new pair in the same places.
    w->Destroy(a);
    w->Destroy(b);
    Frames(1);
  }
}

}  // namespace
}  // namespace cc::test
