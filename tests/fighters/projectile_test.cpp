// Thrown weapons: the throw, the hit rules (the thrower spared, the everlasting combo rule, the
// stun restart), knock-back, the fade-out and the self-destruct.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/fighter_fixture.h"
#include "platform/log.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "support/test_world.h"

namespace cc::test {
namespace {

class ProjectileTest : public FighterTest {
 public:
  void SetUp() override {
    Floor();
    container = w->CreateObject("Container");
    a = Fighter("A", 0, 1);
    b = Fighter("B", 6, 2);
    Control(a).container = &container->transform();
    Run(0.5);
  }
  Projectile* Thrown() {
    GameObject* p = Control(a).thrownProjectile();
    return p ? p->GetComponent<Projectile>() : nullptr;
  }
  GameObject* container = nullptr;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
};

TEST_F(ProjectileTest, ThrownSpearFliesTowardTheFacingAndHurtsPushesAndStuns) {
  ASSERT_LT(a->transform().localScale.x, 0);  // A faces right, toward B
  Control(a).Throw();
  Projectile* p = Thrown();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(Control(a).projectileModel->activeSelf());  // the held model is hidden
  EXPECT_TRUE(p->gameObject().activeSelf());
  EXPECT_TRUE(p->isThrownWeapon);
  EXPECT_TRUE(p->activated);
  EXPECT_TRUE(p->trail->enabled);
  EXPECT_EQ(p->transform().parent(), &container->transform());
  EXPECT_LT(p->transform().localScale.x, 0);  // mirrored to the thrower's facing
  EXPECT_EQ(Events(*w, "throw").size(), 1u);
  p->body->gravityScale = 0;  // keep it at hand height

  Run(0.3);
  EXPECT_GT(p->transform().position().x, 0.5f);  // it flew right, through A's own body
  const double start = w->time();
  while (Stats(b).curHp == 1000 && w->time() - start < 2.5) w->Frame(1.f / 60);
  EXPECT_FLOAT_EQ(Stats(b).curHp, 1000 - (100 - 10));
  EXPECT_FLOAT_EQ(Stats(b).pain, 1);
  EXPECT_EQ(Stats(a).curCombo, 1);
  EXPECT_TRUE(Control(b).isLocked);
  EXPECT_TRUE(Control(b).stunStars->activeSelf());
  Frames(2);
  EXPECT_GT(Body(b).velocity().x, 1);  // knocked away from the projectile
  EXPECT_FALSE(p->activated);
  EXPECT_EQ(p->body->velocity().x, 0);  // frozen where it hit
  const auto hits = Events(*w, "hit");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NE(hits[0].find("\"part\":\"projectile\""), std::string::npos);
  EXPECT_NE(hits[0].find("\"attacker\":\"A\""), std::string::npos);

  Ref<GameObject> handle = &p->gameObject();
  Run(1.05);  // timeDespawn 1: faded out and gone (put away for the next throw)
  EXPECT_FALSE(handle && handle->activeSelf());
  EXPECT_EQ(Control(a).thrownProjectile(), nullptr);
}

// A copy put away is thrown again as if fresh: from the hand, at full colour, with an empty
// trail and no memory of its last flight; a throw while one still flies takes another copy.
TEST_F(ProjectileTest, SpentCopyIsThrownAgainAsIfFresh) {
  Control(a).Throw();
  Projectile* first = Thrown();
  ASSERT_NE(first, nullptr);
  first->body->gravityScale = 0;
  Run(3.05);  // never hit anything: put away at 3 s
  ASSERT_EQ(Control(a).thrownProjectile(), nullptr);
  ASSERT_FALSE(first->gameObject().activeSelf());
  const size_t copies = container->transform().children().size();

  b->transform().SetPosition({4, b->transform().position().y, 0});  // back within reach
  Body(b).SetVelocity({0, 0});
  Control(a).Throw();
  Projectile* again = Thrown();
  ASSERT_EQ(again, first);
  EXPECT_EQ(container->transform().children().size(), copies);
  EXPECT_TRUE(again->activated);
  EXPECT_NEAR(again->transform().position().x, Control(a).projectileModel->transform().position().x,
              1e-4f);
  EXPECT_EQ(again->GetComponent<SpriteRenderer>()->color,
            Control(a).projectileModel->GetComponent<SpriteRenderer>()->color);
  EXPECT_LT(again->transform().localScale.x, 0);  // mirrored once, not twice
  again->body->gravityScale = 0;
  Run(0.3);
  EXPECT_GT(again->transform().position().x, 0.5f);  // flying again, the same way
  const float hp = Stats(b).curHp;
  const double start = w->time();
  while (Stats(b).curHp == hp && w->time() - start < 2.9) w->Frame(1.f / 60);
  EXPECT_FLOAT_EQ(Stats(b).curHp, hp - (100 - 10));  // it hurts like a fresh one

  Control(a).Throw();  // the first is still fading: one of the spares
  EXPECT_NE(Thrown(), first);
  EXPECT_EQ(container->transform().children().size(), copies);
}

// The thrower enters with spare copies put away in its container: throws take them, and only
// a throw while all of them fly makes one more, which flies like the others and is kept too.
TEST_F(ProjectileTest, SpareCopiesAreThrownInTurnAndOneMoreIsMadeWhenAllFly) {
  const int spares = Control(a).spareThrows;
  ASSERT_GT(spares, 0);
  auto copies = [&] {
    std::vector<Projectile*> out;
    for (Transform* t : container->transform().children())
      if (auto* p = t->gameObject().GetComponent<Projectile>()) out.push_back(p);
    return out;
  };
  ASSERT_EQ(copies().size(), static_cast<size_t>(spares));
  for (Projectile* p : copies()) {
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_FALSE(p->activated);
  }

  std::vector<Projectile*> thrown;
  for (int i = 0; i <= spares; ++i) {
    Control(a).Throw();
    thrown.push_back(Thrown());
    ASSERT_NE(thrown.back(), nullptr);
    thrown.back()->body->gravityScale = 0;
    Frames(6);  // each one away from the hand before the next
  }
  EXPECT_EQ(copies().size(), static_cast<size_t>(spares + 1));
  for (size_t i = 0; i < thrown.size(); ++i) {
    for (size_t j = 0; j < i; ++j) EXPECT_NE(thrown[i], thrown[j]) << i << " " << j;
    EXPECT_TRUE(thrown[i]->activated) << i;
    EXPECT_TRUE(thrown[i]->isThrownWeapon) << i;
    EXPECT_GT(thrown[i]->body->velocity().x, 1) << i << ": flying toward the facing";
  }
  EXPECT_GT(thrown.front()->transform().position().x, thrown.back()->transform().position().x);

  Run(3.1);  // all put away, unharmed B out of reach or not
  for (Projectile* p : copies()) EXPECT_FALSE(p->gameObject().activeSelf());
  for (int i = 0; i <= spares; ++i) {
    Control(a).Throw();
    Frames(1);
  }
  EXPECT_EQ(copies().size(), static_cast<size_t>(spares + 1)) << "the copies are used again";
}

// A fighter holding its weapon in view enters with spares copied from it: they are in the
// physics world only once thrown, and get a body only then.
TEST_F(FighterTest, SparesOfAWeaponHeldInViewStayOutOfThePhysicsWorldUntilThrown) {
  Floor();
  GameObject* box = w->CreateObject("Box");
  GameObject* f = Fighter("F", 0, 1);
  Control(f).container = &box->transform();
  GameObject* held = Control(f).projectileModel.get();
  held->SetActive(true);
  Frames(3);
  ASSERT_EQ(box->transform().children().size(), static_cast<size_t>(Control(f).spareThrows));
  LayerMask projectiles;
  projectiles.Add(kProjectile);
  auto spareInWorld = [&] {
    for (Collider2D* c :
         physics->OverlapCircleAll(held->transform().position().xy(), 1, projectiles))
      if (&c->gameObject() != held) return true;
    return false;
  };
  EXPECT_FALSE(spareInWorld());
  for (Transform* t : box->transform().children())
    EXPECT_EQ(t->gameObject().GetComponent<Projectile>()->body.get(), nullptr);

  Control(f).Throw();
  Projectile* p = Control(f).thrownProjectile()->GetComponent<Projectile>();
  ASSERT_EQ(p->transform().parent(), &box->transform()) << "a spare was thrown";
  ASSERT_NE(p->body.get(), nullptr);
  p->body->gravityScale = 0;
  Frames(1);
  EXPECT_TRUE(spareInWorld());
}

// A spare count from the content outside what a fighter keeps gets a log line and the nearest
// count it allows.
TEST_F(FighterTest, AnOutOfRangeSpareThrowCountIsLoggedAndKeptInRange) {
  struct Case {
    int asked, kept;
  };
  Floor();
  for (const Case c : {Case{-1, 0}, Case{1000, DinoControl::kMostSpareThrows}}) {
    GameObject* box = w->CreateObject("Box");
    GameObject* f = Fighter("F", 0, 1);
    Control(f).container = &box->transform();
    Control(f).spareThrows = c.asked;
    LogCapture log;
    Frames(1);
    EXPECT_EQ(log.Count("spareThrows"), 1) << c.asked;
    EXPECT_EQ(box->transform().children().size(), static_cast<size_t>(c.kept)) << c.asked;
    w->Destroy(f);
    w->Destroy(box);
    Frames(1);
  }
}

TEST_F(ProjectileTest, HeldModelReappearsOnceTheThrownOneIsGone) {
  Control(a).projectileAlwaysHold = true;
  Control(a).Throw();
  Frames(1);
  EXPECT_FALSE(Control(a).projectileModel->activeSelf());
  Run(3.05);  // removed 3 s after the throw
  EXPECT_EQ(Control(a).thrownProjectile(), nullptr);
  EXPECT_TRUE(Control(a).projectileModel->activeSelf());
}

TEST_F(ProjectileTest, ThrowerWithZeroScaleGetsNoImpulse) {
  a->transform().localScale.x = 0;
  Control(a).isLocked = true;  // keep its facing step from restoring the scale
  Control(a).Throw();
  Frames(2);
  EXPECT_EQ(Thrown()->body->velocity().x, 0);
  EXPECT_LT(Thrown()->body->velocity().y, 0);  // drops under gravity
}

// Hit rules called directly: a bare projectile and victims with statistics and a controller.
class ProjectileRulesTest : public FighterTest {
 public:
  void SetUp() override {
    thrower = Victim("Thrower", -10);
    GameObject* g = w->CreateObject("Spear");
    g->transform().localPosition = {0, 10, 0};  // clear of every victim's body
    g->AddComponent<SpriteRenderer>();
    g->AddComponent<Rigidbody2D>()->gravityScale = 0;
    g->AddComponent<BoxCollider2D>()->isTrigger = true;
    g->AddComponent<TrailRenderer>();
    p = g->AddComponent<Projectile>();
    p->thrower = thrower;
    p->trail = g->GetComponent<TrailRenderer>();
    p->body = g->GetComponent<Rigidbody2D>();
    Frames(1);
  }
  GameObject* Victim(const char* name, float x) {
    GameObject* v = w->CreateObject(name);
    v->layer = kHero2;
    v->transform().localPosition = {x, 0, 0};
    v->AddComponent<Rigidbody2D>()->gravityScale = 0;
    v->AddComponent<DinoStats>();
    auto* c = v->AddComponent<DinoControl>();
    c->stats = v->GetComponent<DinoStats>();
    GameObject* torso = w->CreateObject("Torso", v);
    torso->layer = kHero2;
    torso->AddComponent<BoxCollider2D>();
    Frames(1);
    return v;
  }
  static Collider2D& Part(GameObject* v) {
    return *v->transform().Find("Torso")->gameObject().GetComponent<Collider2D>();
  }
  GameObject* thrower = nullptr;
  Projectile* p = nullptr;
};

TEST_F(ProjectileRulesTest, ThrowerIsNeverHit) {
  p->Activate();
  p->OnTriggerEnter(Part(thrower));
  EXPECT_TRUE(p->activated);
  EXPECT_EQ(Stats(thrower).curHp, 1000);
}

TEST_F(ProjectileRulesTest, EverlastingComboRule) {
  GameObject* va = Victim("VA", 2);
  GameObject* vb = Victim("VB", 4);
  p->everlasting = true;
  p->Activate();
  for (GameObject* v : {va, va}) p->OnTriggerEnter(Part(v));
  EXPECT_EQ(Stats(thrower).curCombo, 1);            // twice through the same fighter: one combo
  EXPECT_FLOAT_EQ(Stats(va).curHp, 1000 - 2 * 90);  // but two hits
  EXPECT_TRUE(p->activated);                        // and it flies on
  for (GameObject* v : {vb, va}) p->OnTriggerEnter(Part(v));
  EXPECT_EQ(Stats(thrower).curCombo, 3);  // A, A, B, A: three
  EXPECT_EQ(Events(*w, "stun").size(), 4u);
}

// A fighter is several colliders; flying through it, the projectile enters them one after the
// other. That is one hit; flying through it again later is another.
TEST_F(ProjectileRulesTest, AnEverlastingProjectileStrikesOncePerPassThroughAFighter) {
  GameObject* v = Victim("V", 2);
  GameObject* sole = w->CreateObject("Sole", v);
  sole->layer = kHero2;
  Collider2D& second = *sole->AddComponent<BoxCollider2D>();
  p->everlasting = true;
  p->Activate();
  p->OnTriggerEnter(Part(v));
  Frames(3);
  p->OnTriggerEnter(second);
  EXPECT_FLOAT_EQ(Stats(v).curHp, 1000 - 90) << "one pass, one hit";
  Run(1);
  p->OnTriggerEnter(second);
  EXPECT_FLOAT_EQ(Stats(v).curHp, 1000 - 2 * 90) << "the next pass strikes again";
  EXPECT_EQ(Events(*w, "stun").size(), 2u);
}

TEST_F(ProjectileRulesTest, EachHitRestartsTheStun) {
  GameObject* v = Victim("V", 2);
  p->everlasting = true;
  p->Activate();
  p->OnTriggerEnter(Part(v));
  Run(2);
  p->OnTriggerEnter(Part(v));  // the pending Unlock of the first hit is cancelled
  Run(2);
  EXPECT_TRUE(Control(v).isLocked);
  Run(1.1);
  EXPECT_FALSE(Control(v).isLocked);
}

TEST_F(ProjectileRulesTest, KnockBackSideAndDeadVictims) {
  struct Row {
    float victimX, expectPush;
    bool dead;
  } rows[] = {{2, 3, false}, {-2, -3, false}, {0, 0, false}, {2, 3, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.victimX);
    GameObject* v = Victim("V", r.victimX);
    if (r.dead) {
      Stats(v).curHp = 0;
      Control(v).isDead = true;
    }
    p->everlasting = true;  // stays armed for the next row
    p->Activate();
    p->OnTriggerEnter(Part(v));
    EXPECT_NEAR(Body(v).velocity().x, r.expectPush, 1e-4f);
    EXPECT_FLOAT_EQ(Stats(v).curHp, r.dead ? 0 : 910);
    EXPECT_EQ(Control(v).isLocked, !r.dead);  // Lock refuses a dead fighter
    w->Destroy(v);
  }
}

TEST_F(ProjectileRulesTest, HitLateInTheFlightFadesInsteadOfVanishingAtThree) {
  GameObject* v = Victim("V", 2);
  p->timeDespawn = 0.5f;
  p->Throw();
  Run(2.9);
  p->OnTriggerEnter(Part(v));
  EXPECT_FALSE(p->activated);
  EXPECT_TRUE(p->body->isKinematic);
  Ref<GameObject> handle = &p->gameObject();
  Run(0.2);
  ASSERT_TRUE(handle);  // not removed at 3 s
  const float alpha = p->GetComponent<SpriteRenderer>()->color.a;
  EXPECT_NEAR(alpha, 1 - 0.2f / 0.5f, 0.05f);
  Run(0.35);
  EXPECT_FALSE(handle);
  p = nullptr;
}

TEST_F(ProjectileRulesTest, ShockWaveSizedByPainAndForce) {
  GameObject* v = Victim("V", 2);
  GameObject* parent = w->CreateObject("Effects");
  p->shockwaveModel = w->LoadTemplate("ring");
  p->shockwaveContainer = &parent->transform();
  p->painIndex = 2;
  p->force = 5;
  p->Activate();
  p->OnTriggerEnter(Part(v));
  const auto rings = w->FindObjectsOfType<ShockWave>();
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_FLOAT_EQ(rings[0]->maxSize, 2 * 5 / 10.f + 1);
  EXPECT_EQ(rings[0]->transform().parent(), &parent->transform());
}

}  // namespace
}  // namespace cc::test
