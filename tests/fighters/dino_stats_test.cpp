// Damage and shield arithmetic, combo and skill meter, their timers, regeneration and the size
// measurements of DinoStats.
#include <gtest/gtest.h>

#include "fighters/fighter_fixture.h"
#include "platform/pref_store.h"
#include "platform/render/sprite_renderer.h"

namespace cc::test {
namespace {

class DinoStatsTest : public FighterTest {
 public:
  // A bare fighter root: statistics, controller (for the shield-on reference) and a body.
  DinoStats* Bare(float mass = 1) {
    GameObject* g = w->CreateObject("Bare");
    g->AddComponent<Rigidbody2D>()->mass = mass;
    g->GetComponent<Rigidbody2D>()->gravityScale = 0;
    auto* s = g->AddComponent<DinoStats>();
    g->AddComponent<DinoControl>()->stats = s;
    Frames(1);  // first tick: full health
    return s;
  }
};

struct DamageCase {
  const char* name;
  float damage, pain;
  bool shielding, hasShieldOn;
  float defense, painEndurance, startHp;
  float expectHp, expectPain;
  bool expectShielded;
};

TEST_F(DinoStatsTest, DamageAndShieldArithmetic) {
  const DamageCase cases[] = {
      {"plain strike", 50, 0, false, true, 10, 0, 1000, 960, 0, false},
      {"shielded strike", 50, 0, true, true, 10, 0, 1000, 970, 0, true},
      {"shielding without a shield drawing", 50, 0, true, false, 10, 0, 1000, 960, 0, false},
      {"damage below defence", 8, 0, false, true, 10, 0, 1000, 1000, 0, false},
      {"pain below endurance", 50, 2, false, true, 10, 3, 1000, 960, 0, false},
      {"pain above endurance", 50, 5, false, true, 10, 3, 1000, 960, 2, false},
      {"shield endurance bonus", 50, 5, true, true, 10, 3, 1000, 970, 0.5f, true},
      {"no floor under health", 50, 0, false, true, 10, 0, 10, -30, 0, false},
      {"damage cut at 9999", 1e6f, 0, false, true, 0, 0, 20000, 10001, 0, false},
      {"pain cut at 1000", 0, 5000, false, true, 0, 0, 1000, 1000, 1000, false},
      {"already dead", 50, 5, false, true, 10, 0, 0, 0, 0, false},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    DinoStats* s = Bare();
    s->defense = c.defense;
    s->painEndurance = c.painEndurance;
    s->curHp = c.startHp;
    s->isShielding = c.shielding;
    if (c.hasShieldOn) s->GetComponent<DinoControl>()->shieldOn = w->CreateObject("Shield");
    s->TakeDamage(c.damage, c.pain);
    EXPECT_FLOAT_EQ(s->curHp, c.expectHp);
    EXPECT_FLOAT_EQ(s->pain, c.expectPain);
    EXPECT_EQ(s->lastHit().shielded, c.expectShielded);
    EXPECT_EQ(s->lastHit().applied, c.startHp > 0);
  }
}

TEST_F(DinoStatsTest, PainAccumulatesUntilCured) {
  DinoStats* s = Bare();
  s->TakeDamage(50, 3);
  s->TakeDamage(50, 4);
  EXPECT_FLOAT_EQ(s->pain, 7);
  CallOp(*s, "CurePain");
  EXPECT_EQ(s->pain, 0);
}

TEST_F(DinoStatsTest, HitSoundsComeFromTheListOfTheHitKind) {
  Floor();
  GameObject* f = Fighter("F", 0, 1);
  Frames(2);
  audio->ClearPlays();
  Stats(f).TakeDamage(50, 0);
  Stats(f).isShielding = true;
  Stats(f).TakeDamage(50, 0);
  ASSERT_EQ(audio->plays().size(), 2u);
  EXPECT_EQ(audio->plays()[0].clip, "sounds/hit.json");
  EXPECT_EQ(audio->plays()[1].clip, "sounds/shield.json");
  EXPECT_EQ(audio->plays()[0].object, "Hit");
  EXPECT_EQ(audio->plays()[1].object, "Hit");

  // No clips of that kind, or no sound component: the hit lands silently.
  f->GetComponent<DinoSound>()->shieldHitSounds.clear();
  Stats(f).TakeDamage(50, 0);
  Stats(f).soundManager.reset();
  Stats(f).isShielding = false;
  Stats(f).TakeDamage(50, 0);
  EXPECT_EQ(audio->plays().size(), 2u);
  EXPECT_FLOAT_EQ(Stats(f).curHp, 1000 - 40 - 30 - 30 - 40);
}

TEST_F(DinoStatsTest, ThrustFactorsFollowMassAndSpeed) {
  struct Row {
    float speed, expectFactor;
  } rows[] = {{1, 1.5f}, {6.25f, 1.5f}, {8, 1.64f}, {12.5f, 2}, {30, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.speed);
    GameObject* g = w->CreateObject("Heavy");
    g->SetActive(false);
    g->AddComponent<Rigidbody2D>()->mass = 2;
    auto* s = g->AddComponent<DinoStats>();
    s->speed = r.speed;
    s->acceleration = 99;
    s->jumpForce = 99;
    g->SetActive(true);  // creation runs now, with the authored values in place
    EXPECT_FLOAT_EQ(s->jumpForce, 4);
    EXPECT_NEAR(s->acceleration, 2 * r.expectFactor, 1e-5f);
  }
}

TEST_F(DinoStatsTest, SizeMeasuredFromActiveSpritesAtCreation) {
  // Body: a 1 x 1 sprite at the root; Body/Neck: a 0.5 x 0.5 sprite centred at (-0.5, 0.75).
  GameObject* f = Fighter("F", 3, 1, 2);
  DinoStats& s = Stats(f);
  EXPECT_FLOAT_EQ(s.yHeight, 1.5f);  // from y 1.5 to 3.0
  EXPECT_FLOAT_EQ(s.rightmostXPosition, 3.5f);
  EXPECT_FLOAT_EQ(s.leftmostXPosition, 2.25f);

  s.ChangeBound();  // the neck alone: x from 2.25 to 2.75
  EXPECT_FLOAT_EQ(s.rightmostXPosition, 2.75f);
  EXPECT_FLOAT_EQ(s.leftmostXPosition, 2.25f);
  EXPECT_FLOAT_EQ(s.yHeight, 1.5f);

  // A neck without an active sprite leaves an interval of zero width at the neck's x.
  f->transform().Find("Body/Neck")->gameObject().GetComponent<SpriteRenderer>()->enabled = false;
  s.ChangeBound();
  EXPECT_FLOAT_EQ(s.rightmostXPosition, 2.5f);
  EXPECT_FLOAT_EQ(s.leftmostXPosition, 2.5f);
}

TEST_F(DinoStatsTest, ChangeBoundWithoutNeckKeepsTheCreationMeasurements) {
  DinoStats* s = Bare();
  s->rightmostXPosition = 4;
  s->leftmostXPosition = -4;
  s->ChangeBound();
  EXPECT_EQ(s->rightmostXPosition, 4);
  EXPECT_EQ(s->leftmostXPosition, -4);
}

TEST_F(DinoStatsTest, ComboFillsTheSkillMeterOnTheTwelfthHit) {
  DinoStats* s = Bare();
  for (int hit = 1; hit <= 11; ++hit) s->AddCombo();
  EXPECT_FLOAT_EQ(s->curSkill, 88);  // 3 + 4 + ... + 13
  EXPECT_EQ(s->curCombo, 11);
  s->AddCombo();
  EXPECT_FLOAT_EQ(s->curSkill, 100);  // 102, cut to the capacity
}

TEST_F(DinoStatsTest, TopComboRecordGrowsOnlyWhenBeaten) {
  w->prefs().SetInt("topCombo", 3);
  DinoStats* s = Bare();
  for (int i = 0; i < 3; ++i) s->AddCombo();
  EXPECT_EQ(w->prefs().GetInt("topCombo"), 3);
  s->AddCombo();
  EXPECT_EQ(w->prefs().GetInt("topCombo"), 4);
}

// The record is the player's: a fighter the computer plays (an enabled DinoAI beside it) never
// sets it, however long its combo; once the computer lets go, the combo counts.
TEST_F(DinoStatsTest, TopComboIsSetOnlyByAFighterThePlayerPlays) {
  DinoStats* s = Bare();
  auto* ai = s->gameObject().AddComponent<DinoAI>();
  for (int i = 0; i < 5; ++i) s->AddCombo();
  EXPECT_FALSE(w->prefs().HasKey("topCombo"));
  ai->enabled = false;
  s->AddCombo();
  EXPECT_EQ(w->prefs().GetInt("topCombo"), 6);
}

TEST_F(DinoStatsTest, ComboEndsTwoSecondsAfterTheLastHit) {
  DinoStats* s = Bare();
  s->AddCombo();
  Run(1.5);
  s->AddCombo();  // re-arms the countdown
  Run(1.9);
  EXPECT_EQ(s->curCombo, 2);
  Run(0.2);
  EXPECT_EQ(s->curCombo, 0);
  Run(3);  // later ticks leave it at 0
  EXPECT_EQ(s->curCombo, 0);
}

// Game-time timers: at a time scale of 0.25 every wait takes four times as many real seconds.
void RealSeconds(World& w, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) w.Frame(1.f / 60.f);
}

TEST_F(DinoStatsTest, ComboTimeOutStretchesUnderSlowMotion) {
  DinoStats* s = Bare();
  w->SetTimeScale(0.25f);
  s->AddCombo();
  RealSeconds(*w, 7.5);  // 1.875 s of game time
  EXPECT_EQ(s->curCombo, 1);
  RealSeconds(*w, 1);
  EXPECT_EQ(s->curCombo, 0);
}

TEST_F(DinoStatsTest, SkillCoolsDownAtTheThirtyFirstTick) {
  for (float scale : {1.f, 0.25f}) {
    SCOPED_TRACE(scale);
    DinoStats* s = Bare();
    w->SetTimeScale(scale);
    s->curSkill = 100;
    const double start = w->time();
    s->UseSkill();
    EXPECT_EQ(s->curSkill, 0);
    EXPECT_FALSE(s->isSkillCool);
    while (w->time() - start < 3.05) w->Frame(1.f / 60.f);
    EXPECT_FALSE(s->isSkillCool);  // thirty additions of 0.1 are just under 3
    while (w->time() - start < 3.15) w->Frame(1.f / 60.f);
    EXPECT_TRUE(s->isSkillCool);
    w->SetTimeScale(1);
  }
}

TEST_F(DinoStatsTest, UseSkillDuringCoolDownKeepsTheCount) {
  DinoStats* s = Bare();
  const double start = w->time();
  s->UseSkill();
  Run(2.0);
  s->curSkill = 50;
  s->UseSkill();  // meter empties, ticks restart, the counter carries on
  EXPECT_EQ(s->curSkill, 0);
  while (w->time() - start < 3.05) w->Frame(1.f / 60.f);
  EXPECT_FALSE(s->isSkillCool);
  while (w->time() - start < 3.25) w->Frame(1.f / 60.f);
  EXPECT_TRUE(s->isSkillCool);
}

TEST_F(DinoStatsTest, RegenerationIsCappedAndKeepsRunning) {
  DinoStats* s = Bare();
  s->hpRegen = 4;
  s->curHp = 990;
  Run(1.02);
  EXPECT_FLOAT_EQ(s->curHp, 994);
  Run(3);
  EXPECT_FLOAT_EQ(s->curHp, 1000);

  s->curHp = -2;  // a dead fighter climbs back above 0 and can be hurt again
  Run(1);
  EXPECT_FLOAT_EQ(s->curHp, 2);
  s->TakeDamage(50, 0);
  EXPECT_FLOAT_EQ(s->curHp, -38);
}

}  // namespace
}  // namespace cc::test
