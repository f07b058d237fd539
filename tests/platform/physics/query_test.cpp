// OverlapCircle and world poses of colliders (scale, mirroring).
#include "physics_fixture.h"

namespace cc::test {
namespace {

// With an empty list this is a default LayerMask, which the "Empty" case expects to match no
// layer.
LayerMask Mask(std::initializer_list<int> layers) {
  LayerMask m;
  for (int l : layers) m.Add(l);
  return m;
}

// One query mask and what it must find among the objects that the test places around the origin.
struct MaskCase {
  const char* name;
  LayerMask mask;
  const char* found;  // "" : none, "?" : either (the broad phase's choice)
  int all;
};

class MaskTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(MaskTest, OverlapCircleHonoursTheMask) {
  const MaskCase& tc = GetParam();
  AddCollider<CircleCollider2D>(Object("One", {0, 0}, nullptr, kHero1));
  GameObject* two = Object("Two", {0.5f, 0}, nullptr, kHero2);
  // Zero gravity keeps Two at x = 0.5 through the step.
  Body(two, 0);
  AddCollider<BoxCollider2D>(two)->isTrigger = true;  // triggers are found too
  // Off shares One's place and layer, so only its disabled collider keeps it out: if it were
  // found, the Hero1 count would be 2, not 1.
  GameObject* off = Object("Off", {0, 0}, nullptr, kHero1);
  AddCollider<CircleCollider2D>(off)->enabled = false;
  // Far passes the Hero1 mask but lies 50 units away, well outside the query radius of 2.
  AddCollider<CircleCollider2D>(Object("Far", {50, 0}, nullptr, kHero1));
  Steps(1);

  Collider2D* c = physics->OverlapCircle({0, 0}, 2, tc.mask);
  if (std::string(tc.found) == "?")
    EXPECT_NE(c, nullptr);
  else
    EXPECT_EQ(c ? c->gameObject().name : std::string(), tc.found);
  std::vector<Collider2D*> all;
  EXPECT_EQ(physics->OverlapCircleAll({0, 0}, 2, tc.mask, all), tc.all);
  // The overload that returns a vector must agree with the one that fills the caller's.
  EXPECT_EQ(physics->OverlapCircleAll({0, 0}, 2, tc.mask).size(), static_cast<size_t>(tc.all));
}

INSTANTIATE_TEST_SUITE_P(Masks, MaskTest,
                         ::testing::Values(MaskCase{"Hero1", Mask({kHero1}), "One", 1},
                                           MaskCase{"Hero2", Mask({kHero2}), "Two", 1},
                                           MaskCase{"Ground", Mask({kGround}), "", 0},
                                           MaskCase{"Empty", Mask({}), "", 0},
                                           MaskCase{"Both", Mask({kHero1, kHero2}), "?", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The centres are about 2.26 apart in the first query, more than the radii's sum of 1 + 1.1 = 2.1.
// In the second they are 1.5 apart, less than 1 + 0.6 = 1.6.
TEST_F(PhysicsTest, OverlapCircleNeedsRealOverlapNotJustBoxes) {
  AddCollider<CircleCollider2D>(Object("Ball", {0, 0}))->radius = 1;
  Steps(1);
  // Bounding boxes of the two circles overlap at (1.6, 1.6); the circles do not.
  EXPECT_EQ(physics->OverlapCircle({1.6f, 1.6f}, 1.1f, LayerMask{~0u}), nullptr);
  EXPECT_NE(physics->OverlapCircle({1.5f, 0}, 0.6f, LayerMask{~0u}), nullptr);
}

// The mirrored parent is tried with and without a Rigidbody2D, as the collider's pose must come
// out the same either way.
struct MirrorCase {
  const char* name;
  bool onBody;
};

class MirrorTest : public PhysicsTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(MirrorTest, MirroredParentMirrorsChildCollider) {
  GameObject* parent = Object("Fighter", {5, 0});
  if (GetParam().onBody) Body(parent, 0);
  parent->transform().localScale = {-2, 1, 1};  // facing the other way, twice as wide
  GameObject* hand = Object("Hand", {1, 0}, parent);
  auto* box = AddCollider<BoxCollider2D>(hand, {0.5f, 0.5f});
  box->offset = {0.25f, 0};
  Steps(1);
  // Local centre x 1.25 maps to 5 - 2 * 1.25.
  EXPECT_NEAR(box->bounds().center.x, 2.5f, 1e-5f);
  // Half of 0.5 times the scale's magnitude: 0.25 * 2 = 0.5. The extent stays positive though the
  // scale is negative.
  EXPECT_NEAR(box->bounds().extents.x, 0.5f, 1e-5f);
  EXPECT_EQ(physics->OverlapCircle({2.5f, 0}, 0.05f, LayerMask{~0u}), box);
  // Unmirrored, the centre would be at 5 + 2 * 1.25 = 7.5, so a hit here would mean that the sign
  // of the scale was lost.
  EXPECT_EQ(physics->OverlapCircle({7.5f, 0}, 0.05f, LayerMask{~0u}), nullptr);

  // Turning around again moves the fixture to the other side.
  parent->transform().localScale = {2, 1, 1};
  // The new scale reaches the fixture during a step, so the queries have to come after it.
  Steps(1);
  EXPECT_EQ(physics->OverlapCircle({7.5f, 0}, 0.05f, LayerMask{~0u}), box);
  EXPECT_EQ(physics->OverlapCircle({2.5f, 0}, 0.05f, LayerMask{~0u}), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Parents, MirrorTest,
                         ::testing::Values(MirrorCase{"Static", false}, MirrorCase{"Body", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TurnedBoxCase {
  const char* name;
  float degrees, turnTo;  // the box's turn, then the turn it is animated to
  float scaleX;           // the parent's: -1 mirrors
  bool onBody;
};

class TurnedBoxTest : public PhysicsTest, public ::testing::WithParamInterface<TurnedBoxCase> {};

// A 2 x 0.5 box on a turned (and maybe mirrored) part: the broad phase and the shape are where
// the transforms say, before and after the part turns further.
TEST_P(TurnedBoxTest, QueriesFindTheBoxWhereItsTransformsPutIt) {
  const TurnedBoxCase& tc = GetParam();
  GameObject* parent = Object("Fighter", {3, 1});
  if (tc.onBody) Body(parent, 0);
  parent->transform().localScale = {tc.scaleX, 1, 1};
  GameObject* part = Object("Tail", {0.5f, 0}, parent);
  auto* box = AddCollider<BoxCollider2D>(part, {2, 0.5f});
  // The second pass turns the same collider instead of building a new one, so a fixture left at
  // the first angle would fail.
  for (float degrees : {tc.degrees, tc.turnTo}) {
    part->transform().localRotation = degrees;
    Steps(1);
    // Taken anew on each pass, so the probes below follow the part's current turn and the parent's
    // mirroring.
    const Transform::Affine m = part->transform().localToWorld();
    auto at = [&](Vec2 local) { return m.Apply(local); };
    // The box's half size is 1 x 0.25, so these points lie at least 0.05 inside its edges, more
    // than the probe radius of 0.01.
    for (Vec2 inside : {Vec2{0.9f, 0.2f}, Vec2{-0.9f, -0.2f}, Vec2{0, 0}})
      EXPECT_EQ(physics->OverlapCircle(at(inside), 0.01f, LayerMask{~0u}), box)
          << degrees << " degrees, at " << inside.x << ", " << inside.y;
    // Each point is 0.1 beyond an edge: 1.1 against 1 in x, or 0.35 against 0.25 in y.
    for (Vec2 outside : {Vec2{1.1f, 0}, Vec2{0, 0.35f}, Vec2{-1.1f, -0.2f}})
      EXPECT_EQ(physics->OverlapCircle(at(outside), 0.01f, LayerMask{~0u}), nullptr)
          << degrees << " degrees, at " << outside.x << ", " << outside.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnedBoxTest,
                         ::testing::Values(TurnedBoxCase{"Level", 0, 90, 1, true},
                                           TurnedBoxCase{"Turned", 30, -60, 1, true},
                                           TurnedBoxCase{"MirroredTurned", 30, 75, -1, true},
                                           TurnedBoxCase{"StaticMirroredTurned", -45, 10, -1,
                                                         false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses a world of its own, because the fixture's constructor has already installed physics in w.
TEST_F(PhysicsTest, WithoutTheServiceCollidersAndBodiesDoNothing) {
  World bare(WorldOptions{CC_PHYSICS_TEST_DATA});
  GameObject* g = bare.CreateObject("Lonely");
  auto* rb = g->AddComponent<Rigidbody2D>();
  g->AddComponent<BoxCollider2D>();
  // With the service running this would push the body along x; here the position must stay at 0.
  rb->AddImpulse({1, 0});
  bare.Frame(0.02f);
  EXPECT_FLOAT_EQ(g->transform().position().x, 0);
  // Neither adding the components nor running a frame may install the service by itself.
  EXPECT_EQ(bare.findSystem<Physics2D>(), nullptr);
}

}  // namespace
}  // namespace cc::test
