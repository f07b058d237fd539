// Attack commands, hitbox switches and hit resolution: through the real physics and clips of
// the test fighter, and as a table of strike values against a bare victim.
#include <gtest/gtest.h>

#include "fighters/fighter_fixture.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/trail_renderer.h"
#include "support/test_world.h"

namespace cc::test {
namespace {

class DinoHitterTest : public FighterTest {
 public:
  void SetUp() override {
    Floor();
    a = Fighter("A", 0, 1);
    b = Fighter("B", 3, 2);
    Run(0.5);
  }
  DinoHitter& Hand(GameObject* f) { return *Control(f).hand1; }
  // Puts the victim's body (1 x 2 box) just inside the reach of A's right-facing hand, which
  // spans x 0.5 .. 1.1.
  void StepInto(GameObject* f, float x = 1.5f) {
    f->transform().SetPosition({x, f->transform().position().y, 0});
    Body(f).SetVelocity({0, 0});
  }
  GameObject* a = nullptr;
  GameObject* b = nullptr;
};

TEST_F(DinoHitterTest, AttackClipArmsTheHandAndALandedHitGoesThroughEveryStep) {
  ASSERT_LT(a->transform().localScale.x, 0);  // faces B
  audio->ClearPlays();
  Control(a).HitUp();
  Run(0.2);  // the attack clip has called ActivateHand1(1)
  ASSERT_TRUE(Hand(a).isActivated());
  EXPECT_FLOAT_EQ(Hand(a).painIndex, 1);
  EXPECT_EQ(Stats(b).curHp, 1000);

  StepInto(b);
  Frames(3);
  EXPECT_FALSE(Hand(a).isActivated());  // one hit per activation
  EXPECT_EQ(Stats(a).curCombo, 1);      // AddCombo on the attacker
  EXPECT_FLOAT_EQ(Stats(a).curSkill, 3);
  EXPECT_FLOAT_EQ(Stats(b).curHp, 1000 - (50 - 10));     // TakeDamage on the victim
  EXPECT_FLOAT_EQ(Stats(b).pain, 2);                     // pain 1 x forceMultiplier 2
  EXPECT_NEAR(Body(b).velocity().x, 2, 0.05f);           // pushed away from the attacker
  const auto rings = w->FindObjectsOfType<ShockWave>();  // and a shock wave at the hand
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_FLOAT_EQ(rings[0]->maxSize, 1 * (2 * 1) / 10.f + 1);

  const auto hits = Events(*w, "hit");
  ASSERT_EQ(hits.size(), 1u);
  for (const char* part : {"\"attacker\":\"A\"", "\"victim\":\"B\"", "\"part\":\"hand1\"",
                           "\"damage\":40", "\"pain\":2", "\"shielded\":false"})
    EXPECT_NE(hits[0].find(part), std::string::npos) << part << " in " << hits[0];

  bool struck = false, hurt = false;
  for (const AudioPlayRecord& p : audio->plays()) {
    struck |= p.object == "Attack" &&
              (p.clip == "sounds/strike_a.json" || p.clip == "sounds/strike_b.json");
    hurt |= p.object == "Hit" && p.clip == "sounds/hit.json";
  }
  EXPECT_TRUE(struck);  // the clip's PlayAttackSound
  EXPECT_TRUE(hurt);

  // Leaving and entering again within the same activation lands nothing more.
  StepInto(b, 4);
  Frames(2);
  StepInto(b);
  Frames(2);
  EXPECT_EQ(Stats(a).curCombo, 1);
  Run(0.5);  // the clip ends: DeactivateHand1, then CurePain on the attacker
  EXPECT_FALSE(Hand(a).isActivated());
}

TEST_F(DinoHitterTest, HitboxArmedWhileOverlappingWaitsForANewContact) {
  StepInto(b);
  Frames(3);
  Control(a).ActivateHand1(1);
  Frames(5);
  EXPECT_TRUE(Hand(a).isActivated());  // already touching: no entry, no hit
  EXPECT_EQ(Stats(b).curHp, 1000);

  // A second body part of the same victim moving into the hand does land.
  GameObject* tailPart = w->CreateObject("TailPart", b);
  tailPart->layer = kHero2;
  tailPart->transform().localPosition = {5, 0, 0};
  tailPart->AddComponent<BoxCollider2D>()->size = {0.3f, 0.3f};
  Frames(2);
  EXPECT_EQ(Stats(b).curHp, 1000);
  tailPart->transform().localPosition = {-0.6f, 0.2f, 0};
  Frames(3);
  EXPECT_FALSE(Hand(a).isActivated());
  EXPECT_FLOAT_EQ(Stats(b).curHp, 960);
}

TEST_F(DinoHitterTest, ContactsOutsideTheTargetLayersChangeNothing) {
  DinoHitter& hand = Hand(a);
  hand.Activate(1);
  // The attacker's own body: its layer is not among its targets.
  hand.OnTriggerEnter(*a->GetComponent<BoxCollider2D>());
  // An object without statistics.
  GameObject* rock = w->CreateObject("Rock");
  rock->layer = kHero2;
  hand.OnTriggerEnter(*rock->AddComponent<BoxCollider2D>());
  EXPECT_TRUE(hand.isActivated());
  EXPECT_EQ(Stats(a).curHp, 1000);
  EXPECT_EQ(Stats(a).curCombo, 0);
  EXPECT_TRUE(Events(*w, "hit").empty());
  // A disarmed hitbox ignores an opponent.
  hand.Deactivate();
  hand.OnTriggerEnter(*b->GetComponent<BoxCollider2D>());
  EXPECT_EQ(Stats(b).curHp, 1000);
}

TEST_F(DinoHitterTest, AttackCommandsAndTheSkillGuard) {
  DinoControl& c = Control(a);
  auto fired = [&](const char* trigger) {
    const bool set = Anim(a).GetTrigger(trigger);
    Anim(a).ResetTrigger(trigger);
    return set;
  };
  Frames(1);
  c.isLocked = true;
  c.HitUp();
  c.HitDown();
  c.HitLeft();
  c.HitRight();
  for (const char* t : {"hitUp", "hitDown", "hitLeft", "hitRight"}) EXPECT_FALSE(fired(t)) << t;

  Stats(a).curSkill = 99;
  c.Skill();
  EXPECT_FALSE(fired("skill"));  // one short
  Stats(a).curSkill = 100;
  c.Skill();  // a stunned fighter with a full, cool meter fires
  EXPECT_TRUE(fired("skill"));
  EXPECT_EQ(Stats(a).curSkill, 0);
  EXPECT_FALSE(Stats(a).isSkillCool);
  EXPECT_EQ(Events(*w, "skill").size(), 1u);
  Stats(a).curSkill = 100;
  c.Skill();  // still cooling down
  EXPECT_FALSE(fired("skill"));

  // The switches work whatever the state: a clip already playing can arm a hitbox.
  c.isDead = true;
  c.ActivateHand1(3);
  EXPECT_TRUE(Hand(a).isActivated());
  EXPECT_FLOAT_EQ(Hand(a).painIndex, 3);
  c.DeactivateAllAttack();
  EXPECT_FALSE(Hand(a).isActivated());
  c.isDead = false;
  c.isLocked = false;
  c.HitLeft();
  EXPECT_TRUE(fired("hitLeft"));
}

TEST_F(DinoHitterTest, TrailShowsOnlyWhileArmed) {
  GameObject* hand = &Hand(a).gameObject();
  auto* trail = hand->AddComponent<TrailRenderer>();
  Hand(a).trail = trail;
  Hand(a).OnStart();
  EXPECT_FALSE(trail->enabled);
  Control(a).ActivateHand1(1);
  EXPECT_TRUE(trail->enabled);
  Control(a).DeactivateHand1();
  EXPECT_FALSE(trail->enabled);
}

// A strike against a bare victim with no defence, so TakeDamage's inputs show as the loss.
struct StrikeCase {
  const char* name;
  float damageMultiplier, forceMultiplier, pain, attack, force;
  float victimX;  // attacker at 0
  bool shielded, dead;
  float expectLoss, expectPain, expectImpulse, expectRing;
};

class HitTableTest : public FighterTest {};

TEST_F(HitTableTest, StrikeValues) {
  GameObject* ringModel = w->LoadTemplate("ring");
  const StrikeCase cases[] = {
      {"default hitbox", 1, 0, 1, 50, 1, 2, false, false, 50, 0, 0, 1},
      {"foot strike", 1.5f, 2, 2, 40, 3, 2, false, false, 120, 4, 12, 2.2f},
      {"victim on the left", 1.5f, 2, 2, 40, 3, -2, false, false, 120, 4, -12, 2.2f},
      {"victim straight above", 1, 2, 1, 50, 1, 0, false, false, 50, 2, 0, 1.2f},
      {"shielded victim is still pushed", 1, 2, 1, 50, 1, 2, true, false, 50 - 10, 2 - 1.5f, 2,
       1.2f},
      {"dead victim is pushed but not hurt", 1, 2, 1, 50, 1, 2, false, true, 0, 0, 2, 1.2f},
  };
  for (const StrikeCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* attacker = w->CreateObject("Attacker");
    auto* as = attacker->AddComponent<DinoStats>();
    as->attack = c.attack;
    as->force = c.force;
    auto* ac = attacker->AddComponent<DinoControl>();
    ac->targets.Add(kHero2);
    GameObject* part = w->CreateObject("Foot", attacker);
    auto* hitter = part->AddComponent<DinoHitter>();
    hitter->stats = as;
    hitter->self = attacker;
    hitter->damageMultiplier = c.damageMultiplier;
    hitter->forceMultiplier = c.forceMultiplier;
    hitter->shockwaveModel = ringModel;
    ac->foot1 = hitter;

    GameObject* victim = w->CreateObject("Victim");
    victim->layer = kHero2;
    victim->transform().localPosition = {c.victimX, 0, 0};
    auto* body = victim->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    auto* vs = victim->AddComponent<DinoStats>();
    vs->defense = 0;
    vs->shieldBonus = 10;
    auto* vc = victim->AddComponent<DinoControl>();
    vc->shieldOn = w->CreateObject("Shield");
    GameObject* torso = w->CreateObject("Torso", victim);
    auto* collider = torso->AddComponent<BoxCollider2D>();
    torso->layer = kHero2;
    Frames(1);
    vs->isShielding = c.shielded;
    if (c.dead) vs->curHp = 0;
    const float hpBefore = vs->curHp;

    ac->ActivateFoot1(c.pain);
    hitter->OnTriggerEnter(*collider);
    EXPECT_FALSE(hitter->isActivated());
    EXPECT_EQ(as->curCombo, 1);
    EXPECT_FLOAT_EQ(hpBefore - vs->curHp, c.expectLoss);
    EXPECT_FLOAT_EQ(vs->pain, c.expectPain);
    EXPECT_NEAR(body->velocity().x, c.expectImpulse, 1e-4f);
    ShockWave* ring = nullptr;
    for (ShockWave* s : w->FindObjectsOfType<ShockWave>())
      if (s->transform().parent() == nullptr && s->IsInvoking("Effect")) ring = s;
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->maxSize, c.expectRing);
    EXPECT_EQ(ring->transform().position().x, 0);  // at the striking part
    w->Destroy(attacker);
    w->Destroy(victim);
    w->Destroy(&ring->gameObject());
    Frames(1);
  }
}

TEST_F(HitTableTest, NoShockWaveTemplateStillLandsTheHit) {
  GameObject* attacker = w->CreateObject("Attacker");
  auto* ac = attacker->AddComponent<DinoControl>();
  ac->targets.Add(kHero2);
  attacker->AddComponent<DinoStats>();
  auto* hitter = attacker->AddComponent<DinoHitter>();
  hitter->self = attacker;
  GameObject* victim = w->CreateObject("Victim");
  victim->layer = kHero2;
  auto* vs = victim->AddComponent<DinoStats>();
  auto* collider = victim->AddComponent<BoxCollider2D>();
  Frames(1);
  hitter->Activate(1);
  hitter->OnTriggerEnter(*collider);
  EXPECT_FLOAT_EQ(vs->curHp, 960);
  EXPECT_TRUE(w->FindObjectsOfType<ShockWave>().empty());
  // A victim with no body above the struck collider is not pushed, and nothing breaks.
}

}  // namespace
}  // namespace cc::test
