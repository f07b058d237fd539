// Contact notifications: who gets them, once per overlap, layers and the collision matrix.
#include <cmath>

#include "physics_fixture.h"
#include "platform/type_registry.h"

namespace cc::test {
namespace {

// A fighter-like body floating in place with an arm that carries a trigger hitbox.
class ArmTest : public PhysicsTest {
 public:
  ArmTest() {
    fighter = Object("Fighter", {0, 2});
    Body(fighter, 0)->freezeRotation = true;
    AddCollider<BoxCollider2D>(fighter, {1, 2});
    fighterRec = fighter->AddComponent<ContactRecorder>();
    arm = Object("Arm", {0.5f, 0}, fighter);
    hitbox = AddCollider<BoxCollider2D>(arm, {0.6f, 0.3f});
    hitbox->isTrigger = true;
    armRec = arm->AddComponent<ContactRecorder>();
    target = Object("Target", {3, 2});
    AddCollider<CircleCollider2D>(target)->radius = 0.5f;
    targetRec = target->AddComponent<ContactRecorder>();
  }
  // The arm swings every frame: reach x (local), a small wobble in rotation and height.
  void Swing(float reach, int frames) {
    for (int i = 0; i < frames; ++i, ++frame) {
      arm->transform().localPosition = {reach, 0.05f * std::sin(frame * 0.7f), 0};
      arm->transform().localRotation = 10 * std::sin(frame * 0.3f);
      Steps(1);
    }
  }
  GameObject *fighter, *arm, *target;
  BoxCollider2D* hitbox;
  ContactRecorder *fighterRec, *armRec, *targetRec;
  int frame = 0;
};

TEST_F(ArmTest, AnimatedTriggerEntersOncePerOverlapNotOncePerRebuild) {
  Swing(0.5f, 10);  // well short of the target
  EXPECT_TRUE(armRec->triggers.empty());
  Swing(2.6f, 30);  // reaching into it, moving all the while
  EXPECT_EQ(armRec->triggers, std::vector<std::string>{"Target"});
  Swing(0.5f, 10);
  Swing(2.6f, 10);
  EXPECT_EQ(armRec->triggers, (std::vector<std::string>{"Target", "Target"}));
  // The body's object hears its parts' contacts too; the other side hears the arm.
  EXPECT_EQ(fighterRec->triggers, armRec->triggers);
  EXPECT_EQ(targetRec->triggers, (std::vector<std::string>{"Arm", "Arm"}));
  EXPECT_TRUE(targetRec->collisions.empty());
  // The trigger never pushed the target (static) nor the fighter.
  EXPECT_FLOAT_EQ(fighter->transform().position().x, 0);
}

// A hitbox that jumps in one frame is tested where it now is on that very step, both ways: in
// at once, out at once, and in again for a second enter.
TEST_F(ArmTest, HitboxJumpingInAndOutIsSeenOnTheSameStep) {
  Swing(0.5f, 5);
  const struct {
    float reach;
    size_t enters;
  } kJumps[] = {{2.6f, 1}, {0.5f, 1}, {2.6f, 2}, {2.7f, 2}, {0.4f, 2}, {2.6f, 3}};
  for (const auto& jump : kJumps) {
    arm->transform().localPosition = {jump.reach, 0, 0};
    Steps(1);
    EXPECT_EQ(armRec->triggers.size(), jump.enters) << "reach " << jump.reach;
  }
}

// A solid part sliding back and forth while it rests on the floor keeps touching: one enter,
// and the body stays where it stood.
TEST_F(PhysicsTest, AnimatedSolidLimbOnTheFloorEntersOnce) {
  Floor();
  GameObject* fighter = Object("Fighter", {0, 1.0f});
  Body(fighter, 1, 60)->freezeRotation = true;
  AddCollider<BoxCollider2D>(fighter, {1, 1});
  auto* rec = fighter->AddComponent<ContactRecorder>();
  GameObject* foot = Object("Foot", {0.2f, -0.55f}, fighter);  // below the body: it stands on it
  AddCollider<BoxCollider2D>(foot, {0.6f, 0.1f});
  Steps(50);
  ASSERT_EQ(rec->collisions.size(), 1u);
  const float standing = fighter->transform().position().y;
  for (int i = 0; i < 100; ++i) {
    foot->transform().localPosition = {0.2f * std::sin(i * 0.4f), -0.55f, 0};
    Steps(1);
  }
  EXPECT_EQ(rec->collisions.size(), 1u);
  EXPECT_NEAR(fighter->transform().position().y, standing, 0.02f);
}

TEST_F(ArmTest, OnlyEnabledComponentsOfActiveObjectsHear) {
  armRec->enabled = false;
  Swing(2.6f, 5);
  EXPECT_TRUE(armRec->triggers.empty());
  EXPECT_EQ(fighterRec->triggers, std::vector<std::string>{"Target"});
  fighter->GetComponent<Rigidbody2D>()->enabled = true;
  fighterRec->enabled = false;
  armRec->enabled = true;
  Swing(0.5f, 5);
  Swing(2.6f, 5);
  EXPECT_EQ(armRec->triggers, std::vector<std::string>{"Target"});
  EXPECT_EQ(fighterRec->triggers.size(), 1u);
}

struct LeaveCase {
  const char* name;
  bool viaEnabled;  // else by deactivating the object
};

class LeaveTest : public ArmTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, SwitchedOffColliderLeavesItsPairsAndEntersAgain) {
  Swing(2.6f, 5);
  ASSERT_EQ(targetRec->triggers.size(), 1u);
  auto set = [&](bool on) {
    if (GetParam().viaEnabled)
      hitbox->enabled = on;
    else
      arm->SetActive(on);
  };
  set(false);
  Swing(2.6f, 5);
  EXPECT_EQ(targetRec->triggers.size(), 1u);
  set(true);
  Swing(2.6f, 5);
  EXPECT_EQ(targetRec->triggers.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveTest,
                         ::testing::Values(LeaveCase{"Disabled", true},
                                           LeaveCase{"Deactivated", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArmTest, KinematicSwitchKeepsATouchingPairWithoutASecondEnter) {
  Body(target, 0);  // Box2D has no contacts between kinematic and static bodies
  arm->transform().localPosition = {2.6f, 0, 0};  // held still: no fixture rebuilds
  Steps(5);
  ASSERT_EQ(targetRec->triggers.size(), 1u);
  Rigidbody2D* rb = fighter->GetComponent<Rigidbody2D>();
  rb->SetKinematic(true);
  rb->SetVelocity({0, 0});
  Steps(5);
  rb->isKinematic = false;  // written as a field, applied at the next step
  Steps(5);
  EXPECT_EQ(targetRec->triggers.size(), 1u);
  EXPECT_EQ(fighterRec->triggers.size(), 1u);
}

struct MatrixCase {
  const char* name;
  int faller, floor;
  bool collide;
};

class MatrixTest : public PhysicsTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(MatrixTest, CollisionMatrixDecidesContactAndEnter) {
  const MatrixCase& tc = GetParam();
  auto* floorRec = Floor(tc.floor)->AddComponent<ContactRecorder>();
  GameObject* g = Object("Faller", {0, 2}, nullptr, tc.faller);
  Body(g);
  AddCollider<BoxCollider2D>(g);
  auto* rec = g->AddComponent<ContactRecorder>();
  Steps(100);
  const float y = g->transform().position().y;
  if (tc.collide) {
    EXPECT_NEAR(y, 0.5f, 0.02f);
    EXPECT_EQ(rec->collisions.size(), 1u);
    EXPECT_EQ(floorRec->collisions.size(), 1u);
  } else {
    EXPECT_LT(y, -5);
    EXPECT_TRUE(rec->collisions.empty());
    EXPECT_TRUE(floorRec->collisions.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, MatrixTest,
                         ::testing::Values(MatrixCase{"DefaultOnGround", 0, kGround, true},
                                           MatrixCase{"Hero1OnHero2", kHero1, kHero2, true},
                                           MatrixCase{"GhostOnGround", kGhost, kGround, false},
                                           MatrixCase{"Hero1OnHero1", kHero1, kHero1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, LayerChangeAppliesFromTheNextStep) {
  Floor();
  GameObject* g = Object("Faller", {0, 0.5f});
  Body(g);
  AddCollider<BoxCollider2D>(g);
  Steps(30);
  ASSERT_NEAR(g->transform().position().y, 0.5f, 0.02f);
  g->layer = kGhost;
  Steps(30);
  EXPECT_LT(g->transform().position().y, -1);
}

TEST_F(PhysicsTest, TriggersNeverPush) {
  GameObject* floor = Floor();
  floor->GetComponent<BoxCollider2D>()->isTrigger = true;
  auto* floorRec = floor->AddComponent<ContactRecorder>();
  GameObject* g = Object("Faller", {0, 2});
  Body(g);
  AddCollider<BoxCollider2D>(g);
  Steps(100);
  EXPECT_LT(g->transform().position().y, -2);
  EXPECT_EQ(floorRec->triggers, std::vector<std::string>{"Faller"});
}

// Destroys whatever lands on it and drops a new collider into the world in its place.
class Smasher : public Component {
 public:
  void OnCollisionEnter(Collision2D& c) override {
    world().Destroy(c.gameObject());
    GameObject* g = world().CreateObject("Spawned");
    g->AddComponent<CircleCollider2D>();
  }
};
CC_TEST_COMPONENT(Smasher) {}

TEST_F(PhysicsTest, ReceiverMayDestroyAndCreateDuringNotifications) {
  Floor()->AddComponent<Smasher>();
  for (int i = 0; i < 3; ++i) {
    GameObject* g = Object("Faller", {3.f * i, 1});
    Body(g);
    AddCollider<BoxCollider2D>(g);
  }
  Steps(60);
  EXPECT_EQ(w->Find("Faller"), nullptr);
  EXPECT_NE(w->Find("Spawned"), nullptr);
}

}  // namespace
}  // namespace cc::test
