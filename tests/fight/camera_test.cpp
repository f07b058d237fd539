// The fight camera: following, zoom, bounds, two-fighter framing, the added distance, the
// distance overrides and the target changer.
#include <gtest/gtest.h>

#include "fight/camera_distance_override.h"
#include "fight/camera_follow.h"
#include "fight/camera_target_changer.h"
#include "fight/dino_game_manager.h"
#include "fight/fight_fixture.h"
#include "platform/pref_store.h"
#include "platform/render/camera.h"
#include "platform/transform.h"

namespace cc::test {
namespace {

// Checks how the fight camera gets its place and size. The fixtures build a camera with a follow
// component and bare fighters, set fields by hand, run frames and compare the result with worked
// numbers. Three sources feed one follow component: a target transform, the two fighters held by
// the game manager, and the distance overrides, which write into the follow's `distance`,
// `heightModifier` and `isOverriding`. Tests that need the plain distance of 3 set `isOverriding`
// before the first frame, because body following otherwise raises it to 8. The last test drives
// the target from a changer on a timer.
class CameraTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    GameObject* g = w->CreateObject("Camera");
    // The follow moves x and y only, so later checks expect this z of -10 to survive.
    g->transform().localPosition = {0, 0, -10};
    camera = g->AddComponent<Camera>();
    camera->orthographicSize = 10;
    follow = g->AddComponent<CameraFollow>();
  }
  // A fighter root with a Body/Neck/Head chain, facing right (negative x scale) by default.
  GameObject* Target(Vec3 at, float scaleX = -1) {
    DinoControl* f = MakeFighter("Rex", at);
    GameObject* g = &f->gameObject();
    g->transform().localScale.x = scaleX;
    GameObject* body = w->CreateObject("Body", g);
    GameObject* neck = w->CreateObject("Neck", body);
    GameObject* head = w->CreateObject("Head", neck);
    head->transform().localPosition = {-2, 3, 0};  // mirrored by the root's scale
    return g;
  }
  Vec3 Cam() const { return follow->transform().position(); }
  // One frame of a chosen length, for tests whose easing depends on the exact time step.
  void Step(float dt) { w->Frame(dt); }

  Camera* camera = nullptr;
  CameraFollow* follow = nullptr;
};

// The distance starts at 3 and takes in the added 5 on the first frame. The added part is then
// zeroed, so five more frames leave 8 rather than piling up.
TEST_F(CameraTest, BodyCameraAddsItsDistanceOnce) {
  follow->target = &Target({0, 0, 0})->transform();
  Frames(1);
  EXPECT_FLOAT_EQ(follow->distance, 8);
  EXPECT_FLOAT_EQ(follow->bodyCameraAddedDistance, 0);
  Frames(5);
  EXPECT_FLOAT_EQ(follow->distance, 8);
}

// With the flag set before any frame, the added distance is not applied to the 4 written here.
TEST_F(CameraTest, AnOverrideInForceKeepsItsDistance) {
  follow->target = &Target({0, 0, 0})->transform();
  follow->isOverriding = true;
  follow->distance = 4;
  Frames(5);
  EXPECT_FLOAT_EQ(follow->distance, 4);
}

// With distance 3 and height modifier 1, the target at (10, 2) gives a snap to (13, 3). The next
// frame covers 5 * 0.02 = 0.1 of the gap to 7, reaching 12.4.
TEST_F(CameraTest, SnapsToThePlusXSideThenEasesTowardTheFacingSide) {
  GameObject* t = Target({10, 2, 0}, 1);  // facing left
  follow->target = &t->transform();
  follow->isOverriding = true;
  follow->heightModifier = 1;
  follow->transitionSpeed = 0;  // the first frame shows the snap alone
  Step(0.02f);
  EXPECT_EQ(Cam(), Vec3(13, 3, -10));  // the snap ignores the facing
  // Facing left puts the goal at x 7; 10 % of the gap per 0.02 s frame at speed 5.
  follow->transitionSpeed = 5;
  Step(0.02f);
  EXPECT_FLOAT_EQ(Cam().x, 13 + (7 - 13) * 0.1f);
  EXPECT_FLOAT_EQ(Cam().z, -10);
  t->transform().localScale.x = -1;  // now facing right: goal 13
  const float x = Cam().x;
  Step(0.02f);
  EXPECT_FLOAT_EQ(Cam().x, x + (13 - x) * 0.1f);
}

// The scale of 2 doubles the frame's game time, and the easing share reaches the whole gap: x is
// 20 + 3 = 23, with no remainder left to ease.
TEST_F(CameraTest, AFrameOfAFifthOfASecondJumpsToTheGoal) {
  GameObject* t = Target({0, 0, 0});
  follow->target = &t->transform();
  follow->isOverriding = true;
  Step(0.02f);
  t->transform().localPosition = {20, 4, 0};
  w->SetTimeScale(2);  // 0.1 s real (the cap) = 0.2 s of game time
  Step(0.1f);
  EXPECT_FLOAT_EQ(Cam().x, 23);
  EXPECT_FLOAT_EQ(Cam().y, 4);
}

// A speed of 100 over 0.02 s gives a share of 2, yet the camera lands on the goal without
// overshooting. The goal x of -97 is held at -10 only once the horizontal bounds are on.
TEST_F(CameraTest, VerticalBoundsAlwaysApplyHorizontalOnlyWhenEnabled) {
  GameObject* t = Target({0, 0, 0});
  follow->target = &t->transform();
  follow->isOverriding = true;
  follow->transitionSpeed = 100;  // straight to the goal
  Step(0.02f);
  t->transform().localPosition = {100, 50, 0};
  Step(0.02f);
  EXPECT_FLOAT_EQ(Cam().x, 103);
  EXPECT_FLOAT_EQ(Cam().y, 10);
  t->transform().localPosition = {-100, -50, 0};
  follow->enableXPaddings = true;
  Step(0.02f);
  EXPECT_FLOAT_EQ(Cam().x, -10);
  EXPECT_FLOAT_EQ(Cam().y, -10);
  // Crossed bounds: the lower one wins.
  follow->minYPaddings = 5;
  follow->maxYPaddings = 0;
  Step(0.02f);
  EXPECT_FLOAT_EQ(Cam().y, 5);
}

// A height of 5 aims at size 12.5 and a height of 30 at 15; each frame covers 0.02 of the gap. The
// taller fighter is first one, then the other, so both sides are compared.
TEST_F(CameraTest, ZoomAimsAtTheTallerFighterAndWaitsForHeights) {
  follow->target = &Target({0, 0, 0})->transform();
  Step(0.02f);
  Step(0.02f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 10);  // heights 0 and 0: untouched
  follow->fighter1Y = 5;
  follow->fighter2Y = 2;
  Step(0.02f);
  EXPECT_FLOAT_EQ(follow->maxFighterY, 5);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 10 + (12.5f - 10) * 0.02f);
  follow->fighter2Y = 30;
  // Put back to 10 so that the second easing starts from a known size.
  camera->orthographicSize = 10;
  Step(0.02f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 10 + (15 - 10) * 0.02f);
}

// The preference at 1 selects the head, at 0 the root. After the change one frame is spent on
// picking the new target, so the root's place, 0 + 8, is expected only after the second.
TEST_F(CameraTest, HeadCameraTracksTheHeadAndSwitchesAtTheNextLateTick) {
  w->prefs().SetFloat("CameraMovement", 1);
  GameObject* t = Target({0, 0, 0});  // head at world (2, 3)
  follow->target = &t->transform();
  follow->transitionSpeed = 100;
  Step(0.02f);
  EXPECT_EQ(Cam(), Vec3(5, 3, -10));  // snapped beside the head
  Step(0.02f);
  EXPECT_FLOAT_EQ(Cam().x, 5);
  EXPECT_FLOAT_EQ(follow->distance, 3);  // no added distance in head camera
  w->prefs().SetFloat("CameraMovement", 0);
  Step(0.02f);  // the late tick picks the root and adds the distance
  Step(0.02f);
  EXPECT_FLOAT_EQ(follow->distance, 8);
  EXPECT_FLOAT_EQ(Cam().x, 8);
  EXPECT_FLOAT_EQ(Cam().y, 0);
}

// This fighter has no Body/Neck/Head chain. Neither its root at (4, 4) nor the height of 8 may
// move or zoom the camera.
TEST_F(CameraTest, HeadCameraWithoutAHeadStandsStill) {
  w->prefs().SetFloat("CameraMovement", 1);
  GameObject* t = &MakeFighter("Headless", {4, 4, 0})->gameObject();
  follow->target = &t->transform();
  follow->fighter1Y = 8;
  Frames(3);
  EXPECT_EQ(Cam(), Vec3(0, 0, -10));
  EXPECT_FLOAT_EQ(camera->orthographicSize, 10);
}

class TwoFighterFraming : public CameraTest {
 protected:
  // Both fighters get an override because the framing uses their body distances. No layer is set
  // here, so a test that wants a measured edge must set it itself.
  void Build(float x2, float y2) {
    follow->isMultiplayer = true;
    gm = w->CreateObject("Manager")->AddComponent<DinoGameManager>();
    follow->gameManager = gm;
    f1 = MakeFighter("One", {0, 0, 0});
    f2 = MakeFighter("Two", {x2, y2, 0});
    o1 = f1->AddComponent<CameraDistanceOverride>();
    o2 = f2->AddComponent<CameraDistanceOverride>();
    gm->fighter1 = f1;
    gm->fighter2 = f2;
  }
  DinoGameManager* gm = nullptr;
  DinoControl *f1 = nullptr, *f2 = nullptr;
  CameraDistanceOverride *o1 = nullptr, *o2 = nullptr;
};

// A gap of 66 gives size 20 and a gap of 10 gives 10. Both body distances sit at their floor of
// 20, so x is ((0 + 20) + (66 - 20)) / 2 = 33.
TEST_F(TwoFighterFraming, SizeGrowsWithTheDistanceFromTheMinimum) {
  Build(66, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 20);
  EXPECT_FLOAT_EQ(Cam().x, 33);  // equal body distances: the midpoint
  f2->transform().localPosition = {10, 0, 0};
  Frames(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 10);
  EXPECT_FLOAT_EQ(Cam().y, 0);
}

// Unequal body distances pull the centre off the midpoint of -20. The layer must be set for the
// left edge to be measured: -40 - (-65) = 25, above the floor of 20.
TEST_F(TwoFighterFraming, EachFighterIsMovedTowardTheOtherByItsBodyDistance) {
  Build(-40, 0);
  f2->gameObject().layer = kHero2;
  f2->stats->leftmostXPosition = -65;  // 25 from its root: body distance 25
  Frames(1);
  ASSERT_FLOAT_EQ(o2->GetOverrideDistance("body"), 25);
  // Fighter 1 is to the right: ((0 - 20) + (-40 + 25)) / 2.
  EXPECT_FLOAT_EQ(Cam().x, -17.5f);
}

// `isMultiplayer` stays true, so setting a target is enough to end the framing. The expected x
// reads the distance in force, as the overrides can write it too.
TEST_F(TwoFighterFraming, AWinnerAsTargetSwitchesToFollowing) {
  Build(40, 0);
  Frames(1);
  follow->target = &f2->transform();
  follow->isOverriding = true;
  follow->transitionSpeed = 100;
  Frames(2);
  EXPECT_FLOAT_EQ(Cam().x, f2->transform().position().x - follow->distance);  // faces left
}

// ---- distance overrides ----

class OverrideTest : public CameraTest {
 protected:
  // Edges are world x positions, not offsets from the root. The modifier of 1 is added to whatever
  // distance is sent to the camera.
  CameraDistanceOverride* Fighter(int layer, float rootX, float right, float left) {
    DinoControl* f = MakeFighter("F", {rootX, 0, 0});
    f->gameObject().layer = layer;
    f->stats->rightmostXPosition = right;
    f->stats->leftmostXPosition = left;
    auto* o = f->AddComponent<CameraDistanceOverride>();
    o->bodyOverrideDistanceModifier = 1;
    o->overrideHeight = 0.5f;
    return o;
  }
};

// The right edge at 5 less the root at 2 gives 3, and the modifier makes 4 in the camera.
TEST_F(OverrideTest, PlayerSideWritesItsRightEdgeDistanceIntoTheCamera) {
  auto* o = Fighter(kHero1, 2, 5, -1);
  Frames(1);
  EXPECT_FLOAT_EQ(o->calculatedDistance, 3);
  EXPECT_FLOAT_EQ(follow->distance, 4);
  EXPECT_FLOAT_EQ(follow->heightModifier, 0.5f);
  EXPECT_TRUE(follow->isOverriding);
}

// The root at 2 less the left edge at -4 gives 6. The query still answers 20, its floor, and the
// follow keeps its initial 3.
TEST_F(OverrideTest, OpponentSideMeasuresItsLeftEdgeAndLeavesTheCamera) {
  auto* o = Fighter(kHero2, 2, 5, -4);
  Frames(1);
  EXPECT_FLOAT_EQ(o->calculatedDistance, 6);
  EXPECT_FLOAT_EQ(o->GetOverrideDistance("body"), 20);
  EXPECT_FLOAT_EQ(follow->distance, 3);
  EXPECT_FALSE(follow->isOverriding);
}

// On layer 0 the edges are ignored: the preset 7 plus the modifier 1 gives 8.
TEST_F(OverrideTest, AFighterOnNeitherSideSendsItsAuthoredDistance) {
  auto* o = Fighter(0, 2, 5, -4);
  o->calculatedDistance = 7;
  Frames(1);
  EXPECT_FLOAT_EQ(follow->distance, 8);
  EXPECT_TRUE(follow->isOverriding);
}

// The head preference is on, yet the result is the body's (5 - 2) + 1 = 4.
TEST_F(OverrideTest, TwoPlayerScenesMeasureTheBodyEvenInHeadCamera) {
  w->prefs().SetFloat("CameraMovement", 1);
  follow->isMultiplayer = true;
  Fighter(kHero1, 2, 5, -1);
  Frames(1);
  EXPECT_FLOAT_EQ(follow->distance, 4);
  EXPECT_TRUE(follow->isOverriding);
}

// The head at 4.5 less the neck edge at 3 gives 1.5, plus the head modifier 0.25. The body edges
// passed to the helper play no part, and the head query answers its own floor of 15.
TEST_F(OverrideTest, HeadCameraMeasuresFromTheHeadAfterRecomputingTheNeckBounds) {
  w->prefs().SetFloat("CameraMovement", 1);
  auto* o = Fighter(kHero1, 2, 5, -1);
  o->headOverrideDistanceModifier = 0.25f;
  GameObject* body = w->CreateObject("Body", &o->gameObject());
  GameObject* neck = w->CreateObject("Neck", body);
  neck->transform().localPosition = {1, 2, 0};  // no sprites: both edges at the neck, x 3
  w->CreateObject("Head", neck)->transform().localPosition = {1.5f, 1, 0};  // x 4.5
  LogCapture log;
  Frames(1);
  EXPECT_FLOAT_EQ(o->GetOverrideDistance("head"), 15);
  EXPECT_FLOAT_EQ(follow->distance, 0.25f + 1.5f);
  EXPECT_FALSE(follow->isOverriding);
  EXPECT_FLOAT_EQ(follow->heightModifier, 0);
  EXPECT_TRUE(log.Contains("Head Override"));
}

// Body answers are at least 20 and head answers at least 15. Names are case-sensitive, and an
// unknown one gives 20 even while the body holds 25.
TEST_F(OverrideTest, DistanceQueriesAreExactAndBoundedBelow) {
  auto* o = w->CreateObject("Alone")->AddComponent<CameraDistanceOverride>();
  o->overrideDistanceForBody = 3;
  EXPECT_FLOAT_EQ(o->GetOverrideDistance("body"), 20);
  o->overrideDistanceForBody = 25;
  EXPECT_FLOAT_EQ(o->GetOverrideDistance("body"), 25);
  EXPECT_FLOAT_EQ(o->GetOverrideDistance("Body"), 20);
  o->overrideDistanceForHead = 16;
  EXPECT_FLOAT_EQ(o->GetOverrideDistance("head"), 16);
  EXPECT_FLOAT_EQ(o->GetOverrideDistance(""), 20);
}

// Disabling the follow is enough to stop the measuring: the preset 9 stays instead of becoming 3.
TEST_F(OverrideTest, WithoutACameraNothingIsMeasured) {
  follow->enabled = false;
  auto* o = Fighter(kHero1, 2, 5, -1);
  o->calculatedDistance = 9;
  Frames(1);
  EXPECT_FLOAT_EQ(o->calculatedDistance, 9);
}

// Each round checks just before and just after a ten-second mark: 9.8 s keeps the target, 10.05 s
// has the next. Three handovers over three targets also show the wrap back to the first.
TEST_F(CameraTest, TargetChangerHandsOverOneTargetAfterAnother) {
  auto* changer = w->CreateObject("Changer")->AddComponent<CameraTargetChanger>();
  changer->camFol = follow;
  for (int i = 0; i < 3; ++i) changer->targets.emplace_back(&w->CreateObject("T")->transform());
  std::vector<int> seen;
  // Gives the index of the followed target, or -1 if the camera follows none of them, which would
  // fail the sequence below.
  auto current = [&] {
    for (int i = 0; i < 3; ++i)
      if (follow->target == changer->targets[static_cast<size_t>(i)].get()) return i;
    return -1;
  };
  Frames(1);
  seen.push_back(current());
  for (int k = 0; k < 3; ++k) {
    RunGame(9.8);
    EXPECT_EQ(current(), seen.back());
    RunGame(0.25);
    seen.push_back(current());
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
}

}  // namespace
}  // namespace cc::test
