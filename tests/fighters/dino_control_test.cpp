// The fighter controller: walking, jumping and ducking rules, facing, the target scan, stun
// timing, death and the per-frame animation parameters, on the test fighter over real physics.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fighters/fighter_fixture.h"
#include "platform/asset_store.h"
#include "platform/log.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_world.h"

namespace cc::test {
namespace {

class DinoControlTest : public FighterTest {
 public:
  // One fighter standing on the floor, past its first tick.
  GameObject* Standing(float x = 0, int side = 1) {
    if (!floor_) floor_ = Floor();
    GameObject* f = Fighter(side == 1 ? "F1" : "F2", x, side);
    Run(0.5);
    return f;
  }
  // Whether a trigger was fired since the last call (and clears it).
  static bool Fired(GameObject* f, const char* trigger) {
    Animator& a = Anim(f);
    const bool set = a.GetTrigger(trigger);
    a.ResetTrigger(trigger);
    return set;
  }
  GameObject* floor_ = nullptr;
};

TEST_F(DinoControlTest, FirstTickSetsUpTheFighter) {
  GameObject* container = w->CreateObject("Container");
  GameObject* tmpl = w->LoadTemplate("test_fighter");
  GameObject* f = w->Instantiate(*tmpl, Vec3{0, 5, 0}, 0, &container->transform());
  Stats(f).animSpeed = 1.5f;
  Body(f).gravityScale = 0.5f;
  f->transform().localScale = {2, 3, 1};
  Frames(1);
  DinoControl& c = Control(f);
  EXPECT_EQ(c.container.get(), &container->transform());  // falls back to the parent
  EXPECT_EQ(c.hand1->shockwaveContainer.get(), container);
  EXPECT_EQ(c.projectileModel->GetComponent<Projectile>()->shockwaveContainer.get(),
            &container->transform());
  EXPECT_TRUE(Anim(f).GetBool("isReady"));
  EXPECT_FLOAT_EQ(Anim(f).speed, 1.5f);
  EXPECT_FALSE(c.shieldOn->activeSelf());
  EXPECT_TRUE(c.shieldOff->activeSelf());
  // Walking left turns to face left: the positive scale of the drawings.
  c.Walk(false);
  Frames(1);
  EXPECT_FLOAT_EQ(f->transform().localScale.x, 2);
  c.Walk(true);
  Frames(1);
  EXPECT_FLOAT_EQ(f->transform().localScale.x, -2);
  EXPECT_FLOAT_EQ(f->transform().localScale.y, 3);
  c.StopGravity();
  EXPECT_EQ(Body(f).gravityScale, 0);
  c.StartGravity();
  EXPECT_EQ(Body(f).gravityScale, 0.5f);  // the scale captured at the first tick
}

TEST_F(DinoControlTest, WalkIsRefusedWhileLockedAndStopAlwaysWorks) {
  GameObject* f = Standing();
  DinoControl& c = Control(f);
  c.Walk(true);
  c.isLocked = true;
  c.Walk(false);
  EXPECT_EQ(c.direction, 1);  // keeps its old direction and resumes when unlocked
  c.Stop();
  EXPECT_EQ(c.direction, 0);
  c.isLocked = false;
  c.isDead = true;
  c.Walk(true);
  EXPECT_EQ(c.direction, 0);
}

TEST_F(DinoControlTest, WalkingIsCappedAtSpeedEvenAgainstAPush) {
  GameObject* f = Standing();
  DinoControl& c = Control(f);
  c.Walk(true);
  Run(2);
  EXPECT_NEAR(Body(f).velocity().x, Stats(f).speed, 0.2f);
  EXPECT_GT(f->transform().position().x, 5);

  Body(f).SetVelocity({-20, 0});  // a push the other way, faster than the cap
  Frames(1);
  EXPECT_FLOAT_EQ(Body(f).velocity().x, 8);

  c.isLocked = true;  // a stunned fighter keeps the full push
  Body(f).SetVelocity({-20, 0});
  Frames(1);
  EXPECT_LT(Body(f).velocity().x, -15);
}

TEST_F(DinoControlTest, DuckingStopsTheWalkingForce) {
  GameObject* f = Standing();
  DinoControl& c = Control(f);
  c.Duck();
  c.Walk(true);
  Run(1);
  EXPECT_NEAR(Body(f).velocity().x, 0, 1e-3f);
  EXPECT_TRUE(Stats(f).isShielding);
  EXPECT_TRUE(Anim(f).GetBool("isDucking"));
  EXPECT_TRUE(c.shieldOn->activeSelf());
  EXPECT_FALSE(c.shieldOff->activeSelf());
  c.UnDuck();
  EXPECT_FALSE(c.CheckDuck());
  EXPECT_FALSE(Stats(f).isShielding);
  EXPECT_FALSE(Anim(f).GetBool("isDucking"));
  Run(1);
  EXPECT_GT(Body(f).velocity().x, 1);
}

TEST_F(DinoControlTest, WalkingJumpNeedsGroundAndAHalfSecondRest) {
  GameObject* f = Standing();
  DinoControl& c = Control(f);
  EXPECT_TRUE(Anim(f).GetBool("isOnGround"));  // the feet reported the floor
  c.Jump();
  EXPECT_TRUE(Fired(f, "jump"));
  Frames(1);
  EXPECT_FALSE(Anim(f).GetBool("isOnGround"));
  EXPECT_NEAR(Body(f).velocity().x, 0, 1e-4f);  // standing: no push, no vertical force
  EXPECT_NEAR(Body(f).velocity().y, 0, 1e-3f);

  c.TouchGround();  // contact again, but within 0.5 s of the jump
  c.Jump();
  EXPECT_FALSE(Fired(f, "jump"));
  Run(0.6);
  c.SetDown();
  c.Jump();
  EXPECT_FALSE(Fired(f, "jump"));  // knocked down
  c.SetUp();
  c.Jump();
  EXPECT_TRUE(Fired(f, "jump"));

  Run(0.6);  // still standing on the floor, so no new contact has been reported
  c.Jump();
  EXPECT_FALSE(Fired(f, "jump"));
  for (bool locked : {true, false}) {
    c.TouchGround();
    c.isLocked = locked;
    c.isDead = !locked;
    c.Jump();
    EXPECT_FALSE(Fired(f, "jump"));
  }
}

TEST_F(DinoControlTest, WalkingJumpPushesLikeOneWalkingFrame) {
  GameObject* f = Standing();
  DinoControl& c = Control(f);
  c.direction = 1;
  c.LockMovement();  // no walking force, so the push seen is the jump's alone
  c.Jump();
  EXPECT_TRUE(Fired(f, "jump"));
  Frames(2);
  // One frame's force m × acceleration × 1000 × dt over one step of 0.02 s on a mass of 1.
  const float expected = Stats(f).acceleration * 1000 * (1.f / 60) * 0.02f;
  EXPECT_NEAR(Body(f).velocity().x, expected, 0.05f);
}

TEST_F(DinoControlTest, FloaterThrustsAndIsCappedAtSpeed) {
  GameObject* f = Standing();
  DinoControl& c = Control(f);
  c.isFloater = true;
  Body(f).SetVelocity({0, -20});
  c.Jump();
  EXPECT_FLOAT_EQ(Body(f).velocity().y, 8);  // at once
  EXPECT_FALSE(Fired(f, "jump"));            // a floater fires no trigger
  Body(f).SetVelocity({0, 20});
  c.Duck();
  EXPECT_FLOAT_EQ(Body(f).velocity().y, -8);
  EXPECT_TRUE(c.CheckDuck());

  c.isLocked = true;
  Body(f).SetVelocity({0, -20});
  c.Jump();
  EXPECT_FLOAT_EQ(Body(f).velocity().y, -20);
}

TEST_F(DinoControlTest, FacingTheTargetIsRecheckedAtMostEveryOneAndAHalfSeconds) {
  GameObject* a = Standing(0, 1);
  GameObject* b = Fighter("F2", 5, 2);
  Frames(2);
  DinoControl& c = Control(a);
  EXPECT_EQ(c.target.get(), b);               // found by the scan
  EXPECT_LT(a->transform().localScale.x, 0);  // faces right, toward b

  // Swapping sides: each turn waits for the cool-down started by the previous check.
  auto turnTime = [&](float side) {
    b->transform().SetPosition({5 * side, 1.05f, 0});
    const double start = w->time();
    while (std::signbit(a->transform().localScale.x) != (side > 0) && w->time() - start < 3)
      w->Frame(1.f / 60);
    return w->time();
  };
  const double t1 = turnTime(-1);
  const double t2 = turnTime(1);
  const double t3 = turnTime(-1);
  EXPECT_NEAR(t2 - t1, 1.5, 0.04);
  EXPECT_NEAR(t3 - t2, 1.5, 0.04);
  EXPECT_GT(a->transform().localScale.x, 0);
  b->transform().SetPosition({5, 1.05f, 0});
  Run(1.6);
  EXPECT_LT(a->transform().localScale.x, 0);

  // With a live target the fighter keeps facing it while walking away.
  c.Walk(false);
  Run(1.6);
  EXPECT_LT(a->transform().localScale.x, 0);
  EXPECT_LT(Anim(a).GetFloat("direction"), 0);  // backing away
}

TEST_F(DinoControlTest, DeadTargetIsDroppedAndAnotherLivingOneFound) {
  GameObject* a = Standing(0, 1);
  GameObject* b = Fighter("F2", 5, 2);
  Frames(2);
  ASSERT_EQ(Control(a).target.get(), b);
  Control(b).isDespawn = false;
  Stats(b).curHp = 0;
  Run(1.6);
  EXPECT_EQ(Control(a).target.get(), nullptr);
  GameObject* other = Fighter("F3", -4, 2);
  Run(0.1);
  EXPECT_EQ(Control(a).target.get(), other);
}

// The scan takes the first collider found on the target layers. While the faced opponent is the
// only fighter with colliders there, the scan is left out (it could only confirm it); a second
// fighter on those layers, however it got there, must be found again.
TEST_F(DinoControlTest, TheScanFindsEveryOtherFighterThatComesOntoTheTargetLayers) {
  enum class Comes { Enters, TurnsToTheLayer, OnlyItsFeetTurn, GainsAPart };
  struct Case {
    const char* what;
    Comes comes;
  };
  const Case cases[] = {{"a new fighter enters", Comes::Enters},
                        {"a fighter's parts move onto the layer", Comes::TurnsToTheLayer},
                        {"only a fighter's feet move onto the layer", Comes::OnlyItsFeetTurn},
                        {"a fighter gains a part with a collider there", Comes::GainsAPart}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GameObject* a = Standing(0, 1);
    GameObject* b = Fighter("F2", 5, 2);
    Frames(2);
    ASSERT_EQ(Control(a).target.get(), b);
    // Out of the scan's reach: nothing is found there, so the target stays.
    b->transform().SetPosition({60, 1.05f, 0});
    Run(0.2);
    ASSERT_EQ(Control(a).target.get(), b);

    std::function<void(GameObject&, int)> layerAll = [&](GameObject& g, int layer) {
      g.layer = layer;
      for (Transform* child : g.transform().children()) layerAll(child->gameObject(), layer);
    };
    GameObject* c = nullptr;
    if (k.comes == Comes::Enters) {
      c = Fighter("F3", -4, 2);
    } else {
      c = Fighter("F3", -4, 2);
      layerAll(*c, 0);  // on no one's target layer
      Run(0.3);
      ASSERT_EQ(Control(a).target.get(), b);
      if (k.comes == Comes::TurnsToTheLayer) {
        layerAll(*c, kHero2);
      } else if (k.comes == Comes::OnlyItsFeetTurn) {
        c->Find("Feet")->layer = kHero2;
      } else {
        GameObject* part = w->CreateObject("Crest", c);
        part->layer = kHero2;
        part->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
      }
    }
    Run(0.2);
    EXPECT_EQ(Control(a).target.get(), c);
    for (GameObject* g : {a, b, c}) w->Destroy(g);
    Frames(1);
  }
}

struct StunCase {
  float endurance, lockTime, expectSeconds;
};

TEST_F(DinoControlTest, LockUnlockAndImmunityTiming) {
  const StunCase cases[] = {{0, 3, 3}, {50, 3, 1.5f}, {100, 3, 0}, {150, 3, 0}, {-100, 1, 2}};
  for (const StunCase& s : cases) {
    SCOPED_TRACE(s.endurance);
    GameObject* f = Standing();
    DinoControl& c = Control(f);
    Stats(f).stunEndurance = s.endurance;
    LogCapture log;
    const double start = w->time();
    c.Lock(s.lockTime);
    EXPECT_TRUE(c.isLocked);
    EXPECT_TRUE(c.CheckStunImmunity());
    EXPECT_TRUE(c.stunStars->activeSelf());
    EXPECT_TRUE(Anim(f).GetBool("isStunned"));
    if (s.expectSeconds > 0.05f) {
      while (w->time() - start < s.expectSeconds - 0.05) w->Frame(1.f / 60);
      EXPECT_TRUE(c.isLocked);
    }
    while (w->time() - start < s.expectSeconds + 0.05) w->Frame(1.f / 60);
    EXPECT_FALSE(c.isLocked);
    EXPECT_FALSE(c.stunStars->activeSelf());
    EXPECT_FALSE(Anim(f).GetBool("isStunned"));
    EXPECT_TRUE(c.CheckStunImmunity());  // immune for 2 s after the stun
    Run(1.9);
    EXPECT_TRUE(c.CheckStunImmunity());
    EXPECT_FALSE(log.Contains("Immunity Revoked"));
    Run(0.2);
    EXPECT_FALSE(c.CheckStunImmunity());
    EXPECT_EQ(log.Count("Immunity Revoked"), 1);
    w->Destroy(f);
  }
  const auto stuns = Events(*w, "stun");
  ASSERT_EQ(stuns.size(), 5u);
  EXPECT_NE(stuns[1].find("\"seconds\":1.5"), std::string::npos) << stuns[1];
}

TEST_F(DinoControlTest, UnlockDueAfterTheFightEndedUnlocksAgain) {
  GameObject* f = Standing();
  DinoControl& c = Control(f);
  c.Lock(1);
  Run(0.5);
  c.isLocked = true;  // the fight manager locks everyone at the end
  Run(0.6);
  EXPECT_FALSE(c.isLocked);
}

TEST_F(DinoControlTest, LockOnADeadFighterDoesNothing) {
  GameObject* f = Standing();
  DinoControl& c = Control(f);
  c.isDead = true;
  c.Lock(3);
  EXPECT_FALSE(c.isLocked);
  EXPECT_FALSE(c.stunStars->activeSelf());
  EXPECT_FALSE(c.CheckStunImmunity());
  EXPECT_TRUE(Events(*w, "stun").empty());
}

TEST_F(DinoControlTest, DeathLatchesOnceAndDespawnsAfterThreeSeconds) {
  GameObject* f = Standing();
  DinoControl& c = Control(f);
  Ref<GameObject> handle = f;
  Stats(f).curHp = 0;
  Frames(1);
  EXPECT_TRUE(c.isDead);
  Frames(2);
  EXPECT_EQ(Anim(f).currentStateName(), "Dead");
  for (Collider2D* col : f->GetComponentsInChildren<Collider2D>()) EXPECT_FALSE(col->enabled);

  Stats(f).curHp = 500;  // only the fight manager's revive clears the latch
  c.Walk(true);
  c.Duck();
  c.HitUp();
  Frames(1);
  EXPECT_TRUE(c.isDead);
  EXPECT_EQ(c.direction, 0);
  EXPECT_FALSE(c.CheckDuck());
  EXPECT_FALSE(Fired(f, "hitUp"));
  EXPECT_EQ(Events(*w, "death").size(), 1u);

  Stats(f).pain = 7;  // a dead fighter still feeds its per-frame parameters
  Frames(1);
  EXPECT_FLOAT_EQ(Anim(f).GetFloat("painIndex"), 7);

  Run(2.8);
  EXPECT_TRUE(handle);
  Run(0.3);
  EXPECT_FALSE(handle);
}

TEST_F(DinoControlTest, FighterWithoutDespawnStaysAfterDeath) {
  GameObject* f = Standing();
  Control(f).isDespawn = false;
  Ref<GameObject> handle = f;
  Stats(f).curHp = -5;
  Run(4);
  EXPECT_TRUE(handle);
  EXPECT_TRUE(Control(f).isDead);
  for (Collider2D* col : f->GetComponentsInChildren<Collider2D>()) EXPECT_TRUE(col->enabled);
}

TEST_F(DinoControlTest, FloatOnDeathHasNoGravityAliveAndRisesDead) {
  GameObject* f = Standing();
  DinoControl& c = Control(f);
  c.isFloatOnDeath = true;
  c.isDespawn = false;
  Frames(1);
  EXPECT_EQ(Body(f).gravityScale, 0);
  c.StartGravity();
  Frames(1);
  EXPECT_EQ(Body(f).gravityScale, 0);  // every frame while alive, whatever the hooks set
  const float y = f->transform().position().y;
  Stats(f).curHp = 0;
  Run(1);
  EXPECT_EQ(Body(f).gravityScale, -0.25f);
  EXPECT_GT(f->transform().position().y, y + 0.5f);
}

TEST_F(DinoControlTest, AnimationParametersFollowTheStateEveryFrame) {
  GameObject* f = Standing();
  DinoControl& c = Control(f);
  f->transform().localScale.x = 1.5f;
  c.LockMovement();
  c.direction = 1;
  c.SetDown();
  Stats(f).pain = 3;
  c.isLocked = true;  // so the facing step leaves the scale alone
  Frames(1);
  EXPECT_FLOAT_EQ(Anim(f).GetFloat("direction"), -1.5f);  // backing away from its facing
  EXPECT_TRUE(Anim(f).GetBool("isDown"));
  EXPECT_FLOAT_EQ(Anim(f).GetFloat("painIndex"), 3);
  c.SetUp();
  c.direction = -1;
  Frames(1);
  EXPECT_FLOAT_EQ(Anim(f).GetFloat("direction"), 1.5f);
  EXPECT_FALSE(Anim(f).GetBool("isDown"));
}

TEST_F(DinoControlTest, VictoryLocksAndCelebrates) {
  GameObject* f = Standing();
  Control(f).Victory();
  EXPECT_TRUE(Control(f).isLocked);
  EXPECT_TRUE(Fired(f, "victory"));
}

// A fighter's hidden parts have their pictures read as it enters: the stun stars or the
// shield shown later, in the middle of the fight, read nothing from the disk.
TEST_F(DinoControlTest, HiddenPartsPicturesAreReadAsTheFighterEnters) {
  Floor();
  GameObject* f = Fighter("F", 0, 1);
  GameObject* stars = Control(f).stunStars.get();
  ASSERT_NE(stars, nullptr);
  ASSERT_FALSE(stars->activeSelf());
  stars->AddComponent<SpriteRenderer>()->sprite.path = "art/stars.svg";
  Frames(1);
  const size_t read = w->assets().loadedCount();
  ASSERT_NE(w->assets().Get<Sprite>("art/stars.svg"), nullptr);
  EXPECT_EQ(w->assets().loadedCount(), read) << "the hidden stars' picture was not read";
}

}  // namespace
}  // namespace cc::test
