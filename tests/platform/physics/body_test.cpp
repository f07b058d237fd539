// Bodies: falling and resting, forces and impulses, pose write-back, kinematic following,
// content validation, determinism.
#include <cmath>

#include "physics_fixture.h"
#include "platform/log.h"

namespace cc::test {
namespace {

struct RestCase {
  const char* name;
  // 0 box 1x1, 1 circle r 0.5, 2 capsule 0.5 x 2, 3 triangle of height 1, 4 an L (concave,
  // two pieces on the floor), 5 a 12-gon of radius 0.5 (more points than one Box2D polygon)
  int shape;
  float restY;
};

class RestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestTest, BodyFallsAndRestsOnStaticFloor) {
  const RestCase& tc = GetParam();
  GameObject* floor = Floor();
  auto* floorRec = floor->AddComponent<ContactRecorder>();
  GameObject* g = Object("Faller", {0, 3});
  auto* rec = g->AddComponent<ContactRecorder>();
  Rigidbody2D* rb = Body(g);
  rb->freezeRotation = true;
  switch (tc.shape) {
    case 0:
      AddCollider<BoxCollider2D>(g, {1, 1});
      break;
    case 1:
      AddCollider<CircleCollider2D>(g)->radius = 0.5f;
      break;
    case 2:
      AddCollider<CapsuleCollider2D>(g, {0.5f, 2});
      break;
    case 3:
      AddCollider<PolygonCollider2D>(g)->points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}};
      break;
    case 4:
      AddCollider<PolygonCollider2D>(g)->points = {{-0.5f, -0.5f}, {1, -0.5f}, {1, 0},
                                                   {0, 0},         {0, 1},     {-0.5f, 1}};
      break;
    case 5: {
      auto* poly = AddCollider<PolygonCollider2D>(g);
      poly->points.clear();
      for (int i = 0; i < 12; ++i) {
        float a = (-90 + 30 * i) * mathf::kDeg2Rad;
        poly->points.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
      }
      break;
    }
  }
  Steps(150);  // 3 s
  // Box2D keeps shapes a skin (polygon radius) apart and lets them sink by up to a slop.
  EXPECT_NEAR(g->transform().position().y, tc.restY, 0.02f);
  EXPECT_NEAR(rb->position().y, g->transform().position().y, 1e-5f);
  EXPECT_NEAR(rb->velocity().Length(), 0, 0.05f);
  EXPECT_EQ(rec->collisions, std::vector<std::string>{"Floor"});
  EXPECT_EQ(floorRec->collisions, std::vector<std::string>{"Faller"});
  // Seen from the faller: the floor pushes up and came at it from below.
  EXPECT_NEAR(rec->last.normal.y, 1, 1e-4f);
  EXPECT_GT(rec->last.relativeVelocity.y, 5);
  EXPECT_EQ(rec->last.rigidbody, nullptr);
  EXPECT_EQ(rec->last.otherRigidbody, rb);
  EXPECT_GE(rec->last.contactCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RestTest,
                         ::testing::Values(RestCase{"Box", 0, 0.5f}, RestCase{"Circle", 1, 0.5f},
                                           RestCase{"Capsule", 2, 1.f},
                                           RestCase{"Triangle", 3, 0.5f},
                                           RestCase{"ConcaveL", 4, 0.5f},
                                           RestCase{"TwelveGon", 5, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ForcesAddUpOverTheNextStepAndImpulsesActAtOnce) {
  GameObject* g = Object("Puck", {0, 0});
  Rigidbody2D* rb = Body(g, 0, 2);
  AddCollider<CircleCollider2D>(g);
  // Before the body was ever simulated an impulse already counts.
  rb->AddImpulse({2, 0});
  EXPECT_FLOAT_EQ(rb->velocity().x, 1);
  Steps(1);
  rb->SetVelocity({0, 0});

  rb->AddForce({10, 0});
  w->Frame(0.01f);  // no step due yet
  EXPECT_FLOAT_EQ(rb->velocity().x, 0);
  rb->AddForce({10, 0});
  w->Frame(0.01f);  // one step: both frames' force over 0.02 s
  EXPECT_NEAR(rb->velocity().x, 2 * 10 * 0.02f / 2, 1e-5f);

  rb->AddImpulse({4, 0});
  EXPECT_NEAR(rb->velocity().x, 0.2f + 4 / 2.f, 1e-5f);
  Steps(3);  // the force was used up; nothing slows the puck
  EXPECT_NEAR(rb->velocity().x, 2.2f, 1e-5f);
}

TEST_F(PhysicsTest, SteppingFollowsGameTime) {
  GameObject* g = Object("Ball", {0, 100});
  Rigidbody2D* rb = Body(g);
  AddCollider<CircleCollider2D>(g);
  w->SetTimeScale(0);
  for (int i = 0; i < 60; ++i) w->Frame(1 / 60.f);
  EXPECT_FLOAT_EQ(g->transform().position().y, 100);
  // A quarter of a real second at time scale 0.25: about 1/16 s of fall (3 steps of 0.02 s).
  w->SetTimeScale(0.25f);
  for (int i = 0; i < 15; ++i) w->Frame(1 / 60.f);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.06f, 1e-3f);
}

TEST_F(PhysicsTest, DynamicBodyWritesBackAndIsTeleportedByItsTransform) {
  GameObject* g = Object("Ball", {0, 10});
  Rigidbody2D* rb = Body(g);
  AddCollider<CircleCollider2D>(g);
  Steps(10);
  EXPECT_LT(g->transform().position().y, 10);
  EXPECT_LT(rb->velocity().y, 0);

  g->transform().SetPosition({5, 20, 0});
  Steps(1);
  EXPECT_NEAR(rb->position().x, 5, 1e-5f);
  EXPECT_NEAR(rb->position().y, 20, 0.1f);
  EXPECT_LT(rb->velocity().y, 0);  // a move keeps the velocity
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndItsVelocity) {
  Floor();
  GameObject* g = Object("Lift", {0, 3});
  Rigidbody2D* rb = Body(g);
  rb->SetKinematic(true);
  AddCollider<BoxCollider2D>(g);
  Steps(20);
  EXPECT_FLOAT_EQ(g->transform().position().y, 3);  // no gravity, nothing pushes it

  g->transform().localPosition = {2, 4, 0};
  Steps(1);
  EXPECT_FLOAT_EQ(rb->position().x, 2);
  EXPECT_FLOAT_EQ(rb->position().y, 4);

  rb->SetVelocity({1, 0});
  Steps(50);
  EXPECT_NEAR(g->transform().position().x, 3, 1e-4f);

  rb->AddImpulse({100, 0});  // nothing pushes a kinematic body
  EXPECT_FLOAT_EQ(rb->velocity().x, 1);

  // Turned dynamic it falls again and lands.
  rb->SetKinematic(false);
  Steps(150);
  EXPECT_NEAR(g->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, ChildOfMovingParentIsPartOfItsBody) {
  GameObject* root = Object("Fighter", {0, 3});
  Rigidbody2D* rb = Body(root);
  rb->freezeRotation = true;
  GameObject* leg = Object("Leg", {0.5f, -1}, root);
  AddCollider<BoxCollider2D>(leg, {0.5f, 1});
  Floor();
  Steps(150);
  // The leg (bottom at 1.5 below the root) carries the body.
  EXPECT_NEAR(root->transform().position().y, 1.5f, 0.02f);
  EXPECT_EQ(leg->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);
}

TEST_F(PhysicsTest, DeactivatedOrDestroyedObjectsLeaveTheSimulation) {
  GameObject* floor = Floor();
  GameObject* a = Object("A", {-5, 0.5f});
  Body(a);
  AddCollider<BoxCollider2D>(a);
  Steps(20);
  const float restY = a->transform().position().y;

  a->SetActive(false);
  Steps(20);
  EXPECT_FLOAT_EQ(a->transform().position().y, restY);  // frozen while out
  a->SetActive(true);
  w->Destroy(floor);
  Steps(20);
  EXPECT_LT(a->transform().position().y, restY - 0.5f);  // the floor is gone
}

TEST_F(PhysicsTest, NotSimulatedBodyStaysPutWithItsColliders) {
  Floor();
  GameObject* a = Object("A", {0, 3});
  Rigidbody2D* rb = Body(a);
  AddCollider<BoxCollider2D>(a);
  rb->SetSimulated(false);
  Steps(20);
  EXPECT_FLOAT_EQ(a->transform().position().y, 3);
  EXPECT_EQ(physics->OverlapCircle({0, 3}, 0.1f, LayerMask{~0u}), nullptr);
  rb->SetSimulated(true);
  Steps(20);
  EXPECT_LT(a->transform().position().y, 3);
}

struct BadValueCase {
  const char* name;
  int kind;
  const char* message;
};

class BadValueTest : public PhysicsTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BadValueTest, IsAContentErrorNamingTheObjectNotACrash) {
  const BadValueCase& tc = GetParam();
  LogCapture log;
  Floor();
  GameObject* root = Object("Root", {0, 3});
  GameObject* part = Object("Part", {0, 0}, root);
  Rigidbody2D* rb = Body(root);
  switch (tc.kind) {
    case 0:
      AddCollider<BoxCollider2D>(part, {0, 1});
      break;
    case 1:
      AddCollider<BoxCollider2D>(part, {NAN, 1});
      break;
    case 2:
      AddCollider<CircleCollider2D>(part)->radius = -1;
      break;
    case 3:
      AddCollider<CapsuleCollider2D>(part, {INFINITY, 1});
      break;
    case 4:
      AddCollider<PolygonCollider2D>(part)->points = {{0, 0}, {1, 0}};
      break;
    case 5:
      AddCollider<BoxCollider2D>(part)->offset = {0, NAN};
      break;
    case 6:
      AddCollider<BoxCollider2D>(part)->friction = -1;
      break;
    case 7:
      AddCollider<PolygonCollider2D>(part)->points = {{0, 0}, {2, 2}, {2, 0}, {0, 1}};
      break;
  }
  Steps(60);
  EXPECT_EQ(log.Count("content error"), 1) << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(log.Contains("Root/Part")) << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(log.Contains(tc.message)) << ::testing::PrintToString(log.lines());
  // Without its collider the body falls through the floor.
  EXPECT_LT(rb->position().y, -0.5f);
  EXPECT_TRUE(std::isfinite(rb->position().y));
}

INSTANTIATE_TEST_SUITE_P(Colliders, BadValueTest,
                         ::testing::Values(BadValueCase{"ZeroBoxSize", 0, "size"},
                                           BadValueCase{"NanBoxSize", 1, "size"},
                                           BadValueCase{"NegativeRadius", 2, "radius"},
                                           BadValueCase{"InfiniteCapsule", 3, "size"},
                                           BadValueCase{"TwoPointPolygon", 4, "points"},
                                           BadValueCase{"NanOffset", 5, "offset"},
                                           BadValueCase{"NegativeFriction", 6, "friction"},
                                           BadValueCase{"CrossedPolygon", 7, "simple polygon"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BadBodyValuesFallBackAndAreReported) {
  LogCapture log;
  GameObject* g = w->CreateObject("Heavy");
  g->SetActive(false);  // as the loader does: fields first, then creation
  auto* rb = g->AddComponent<Rigidbody2D>();
  rb->mass = -3;
  rb->gravityScale = NAN;
  g->SetActive(true);
  AddCollider<BoxCollider2D>(g);
  EXPECT_TRUE(log.Contains("content error: Rigidbody2D on Heavy: mass"));
  EXPECT_TRUE(log.Contains("gravityScale"));
  EXPECT_FLOAT_EQ(rb->mass, 1);
  rb->AddForce({NAN, 0});
  rb->SetVelocity({INFINITY, 0});
  Steps(5);
  EXPECT_TRUE(std::isfinite(rb->position().x));
  EXPECT_FLOAT_EQ(rb->velocity().x, 0);
}

// Same scene, same steps: bit-identical poses.
TEST_F(PhysicsTest, SimulationIsDeterministic) {
  auto run = [](PhysicsTest& t) {
    t.Floor();
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 12; ++i) {
      GameObject* g = t.Object("B" + std::to_string(i), {0.3f * (i % 3), 1.f + 1.1f * i});
      t.Body(g);
      t.AddCollider<BoxCollider2D>(g, {0.8f, 0.8f});
      boxes.push_back(g);
    }
    t.Steps(200);
    std::vector<float> poses;
    for (GameObject* g : boxes) {
      poses.push_back(g->transform().position().x);
      poses.push_back(g->transform().position().y);
      poses.push_back(g->transform().rotation());
    }
    return poses;
  };
  struct Other : PhysicsTest {
    void TestBody() override {}
  } other;
  EXPECT_EQ(run(*this), run(other));
}

// What game code can do at run time that content cannot: move, scale and push things as far as
// a float goes. The physics layer holds everything within the range Box2D is exact in, with one
// line each, and the world keeps stepping (a Box2D assert would end this test's process).
TEST_F(PhysicsTest, FarMovesAtRunTimeAreHeldWithOneLineEach) {
  LogCapture log;
  Floor();
  GameObject* flung = Object("Flung", {0, 2});
  Rigidbody2D* rb = Body(flung);
  AddCollider<BoxCollider2D>(flung);
  GameObject* wall = Object("Wall", {3, 0});
  AddCollider<BoxCollider2D>(wall);
  GameObject* giant = Object("Giant", {-3, 0});
  AddCollider<CircleCollider2D>(giant)->radius = 1;
  // A speck of a limb far out from its body's centre: the body's inertia about its centre is
  // rounding noise in float.
  GameObject* arm = Object("Arm", {0, 5});
  Body(arm, 0);
  GameObject* hand = Object("Hand", {4000, 0}, arm);
  AddCollider<BoxCollider2D>(hand, {0.01f, 0.01f});
  // A sliver whose points are all but in a line, far from the origin: Box2D's hull of it has no
  // area.
  GameObject* sliver = Object("Sliver", {0, 0});
  AddCollider<PolygonCollider2D>(sliver)->points = {
      {4900, 4900}, {4900.001f, 4900.001f}, {4900.002f, 4900.0025f}};
  Steps(2);

  flung->transform().SetPosition({1e20f, 2, 0});
  wall->transform().SetPosition({-1e20f, 0, 0});
  giant->transform().localScale = {1e6f, 1e6f, 1};
  rb->SetVelocity({3e38f, -3e38f});
  rb->AddImpulse({3e38f, 3e38f});
  rb->AddForce({3e38f, 0});
  rb->SetAngularVelocity(3e38f);
  Steps(60);

  EXPECT_EQ(log.Count("Flung"), 1) << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(log.Contains("Rigidbody2D on Flung is at (1e+20, 2)")) << log.lines().front();
  EXPECT_TRUE(std::isfinite(rb->position().x) && std::isfinite(rb->position().y));
  EXPECT_LE(std::fabs(rb->position().x), Physics2D::kMaxExtent);
  EXPECT_LE(std::fabs(flung->transform().position().x), Physics2D::kMaxExtent);
  EXPECT_EQ(log.Count("BoxCollider2D on Wall: the shape reaches beyond 5000 units"), 1);
  EXPECT_EQ(log.Count("CircleCollider2D on Giant: the shape reaches beyond 5000 units"), 1);
  EXPECT_EQ(physics->OverlapCircle({-1e20f, 0}, 1e30f, LayerMask{~0u}), nullptr);
  EXPECT_NE(physics->OverlapCircle({4000, 5}, 0.1f, LayerMask{~0u}), nullptr) << "the hand";
  EXPECT_TRUE(std::isfinite(arm->transform().rotation()));
}

}  // namespace
}  // namespace cc::test
