// An animated part carries its collider: a clip swinging an arm up moves the arm's trigger box
// for queries and for contacts, which the physics service rebuilds before its next step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc {

class TriggerRecorder : public Component {
 public:
  std::vector<std::string> entered;
  // Notes the object that owns the other collider itself, here the arm and not the fighter
  // carrying the rigid body.
  void OnTriggerEnter(Collider2D& other) override { entered.push_back(other.gameObject().name); }
};
CC_TEST_COMPONENT(TriggerRecorder) {}

namespace test {
namespace {

TEST(AnimatedCollider, ASwungArmMovesItsCollider) {
  auto world = MakeWorld({.contentRoot = CC_TEST_DATA_DIR "/anim"});
  Physics2D& physics = Physics2D::Install(*world);
  physics.SetGravity({0, 0});
  AnimationSystem::Install(*world);

  GameObject* fighter = world->CreateObject("Fighter");
  auto* body = fighter->AddComponent<Rigidbody2D>();
  // With no gravity and no rotation the fighter stays at the origin, so the positions below depend
  // on the clip alone.
  body->gravityScale = 0;
  body->freezeRotation = true;
  GameObject* torso = world->CreateObject("Body", fighter);
  GameObject* arm = world->CreateObject("Arm", torso);
  auto* box = arm->AddComponent<BoxCollider2D>();
  box->isTrigger = true;
  // One unit out from the shoulder: turning the arm by 90 degrees carries the center from (1, 0)
  // to (0, 1).
  box->offset = {1, 0};
  box->size = {0.6f, 0.2f};
  auto* animator = fighter->AddComponent<Animator>();
  animator->controller = Asset<AnimatorController>("swing.controller.json");

  // Above the shoulder, out of reach of the resting arm.
  GameObject* target = world->CreateObject("Target");
  // The circle reaches down to 1.5 - 0.3 = 1.2. The raised box spans 0.7 to 1.3 in y and overlaps
  // it by 0.1, while the resting box ends at 0.1.
  target->transform().localPosition = {0, 1.5f, 0};
  target->AddComponent<CircleCollider2D>()->radius = 0.3f;
  target->AddComponent<TriggerRecorder>();
  const LayerMask all{0xffffffffu};

  world->RunFor(0.2);
  EXPECT_NEAR(box->bounds().center.x, 1, 1e-4f);
  EXPECT_NEAR(box->bounds().center.y, 0, 1e-4f);
  EXPECT_EQ(physics.OverlapCircle({1, 0}, 0.05f, all), box);
  EXPECT_TRUE(target->GetComponent<TriggerRecorder>()->entered.empty());

  animator->SetTrigger("hitRight");
  world->RunFor(0.5);
  ASSERT_TRUE(animator->IsInState("Swing"));
  EXPECT_FLOAT_EQ(arm->transform().localRotation, 90.f);
  EXPECT_NEAR(box->bounds().center.x, 0, 1e-4f);
  EXPECT_NEAR(box->bounds().center.y, 1, 1e-4f);
  EXPECT_EQ(physics.OverlapCircle({0, 1}, 0.05f, all), box);
  // The old place must be empty, or the rebuild would have left a second shape behind.
  EXPECT_EQ(physics.OverlapCircle({1, 0}, 0.05f, all), nullptr);
  // Exactly one entry: rebuilding the moving collider between steps must not report the same
  // contact again.
  EXPECT_EQ(target->GetComponent<TriggerRecorder>()->entered, std::vector<std::string>{"Arm"});
}

}  // namespace
}  // namespace test
}  // namespace cc
