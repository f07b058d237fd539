// Triggers: which pairs meet (body kinds, trigger against trigger), pairs that fall asleep, split
// polygons, and triggers that come and go while others stay.
#include "physics_fixture.h"

namespace cc::test {
namespace {

enum class Kind { Static, Kinematic, Dynamic };

struct MeetCase {
  const char* name;
  Kind first, second;
  bool secondIsTrigger;
  bool meet;
};

class MeetTest : public PhysicsTest, public ::testing::WithParamInterface<MeetCase> {
 public:
  // A 1 x 1 trigger and an overlapping 1 x 1 collider, neither falling.
  GameObject* Make(const char* name, Vec2 pos, Kind kind, bool trigger) {
    GameObject* g = Object(name, pos);
    if (kind != Kind::Static) Body(g, 0)->isKinematic = kind == Kind::Kinematic;
    AddCollider<BoxCollider2D>(g)->isTrigger = trigger;
    return g;
  }
};

// As Box2D pairs a sensor: at least one of the two bodies is dynamic.
TEST_P(MeetTest, TriggerMeetsWhenOneSideIsDynamic) {
  const MeetCase& tc = GetParam();
  auto* first = Make("First", {0, 0}, tc.first, true)->AddComponent<ContactRecorder>();
  auto* second =
      Make("Second", {0.6f, 0.2f}, tc.second, tc.secondIsTrigger)->AddComponent<ContactRecorder>();
  Steps(5);
  const std::vector<std::string> none;
  EXPECT_EQ(first->triggers, tc.meet ? std::vector<std::string>{"Second"} : none);
  EXPECT_EQ(second->triggers, tc.meet ? std::vector<std::string>{"First"} : none);
  EXPECT_TRUE(first->collisions.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MeetTest,
    ::testing::Values(
        MeetCase{"StaticOnStatic", Kind::Static, Kind::Static, false, false},
        MeetCase{"StaticOnDynamic", Kind::Static, Kind::Dynamic, false, true},
        MeetCase{"KinematicOnStatic", Kind::Kinematic, Kind::Static, false, false},
        MeetCase{"KinematicOnKinematicTrigger", Kind::Kinematic, Kind::Kinematic, true, false},
        MeetCase{"KinematicOnDynamicTrigger", Kind::Kinematic, Kind::Dynamic, true, true},
        MeetCase{"DynamicOnStaticTrigger", Kind::Dynamic, Kind::Static, true, true},
        MeetCase{"DynamicOnDynamicTrigger", Kind::Dynamic, Kind::Dynamic, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two hitboxes of fighters on layers that do not collide never meet, however they overlap.
TEST_F(PhysicsTest, TriggersOnLayersThatDoNotCollideNeverMeet) {
  GameObject* a = Object("A", {0, 0}, nullptr, kHero1);
  Body(a, 0);
  AddCollider<BoxCollider2D>(a)->isTrigger = true;
  auto* rec = a->AddComponent<ContactRecorder>();
  GameObject* b = Object("B", {0.3f, 0}, nullptr, kHero1);
  Body(b, 0);
  AddCollider<BoxCollider2D>(b)->isTrigger = true;
  Steps(5);
  EXPECT_TRUE(rec->triggers.empty());
  b->layer = kHero2;
  Steps(5);
  EXPECT_EQ(rec->triggers, std::vector<std::string>{"B"});
}

// A body that comes to rest in a trigger zone falls asleep there: the pair stays as it was, so
// waking it up again is no second enter.
TEST_F(PhysicsTest, SleepingInATriggerKeepsThePairWithoutASecondEnter) {
  Floor();
  GameObject* zone = Object("Zone", {0, 0.5f});
  AddCollider<BoxCollider2D>(zone, {4, 2})->isTrigger = true;
  auto* zoneRec = zone->AddComponent<ContactRecorder>();
  GameObject* crate = Object("Crate", {0, 0.6f});
  Rigidbody2D* rb = Body(crate);
  AddCollider<BoxCollider2D>(crate);
  Steps(200);
  ASSERT_FALSE(rb->IsAwake());
  EXPECT_EQ(zoneRec->triggers, std::vector<std::string>{"Crate"});
  Steps(20);
  rb->AddImpulse({0.5f, 0});
  Steps(20);
  EXPECT_TRUE(rb->IsAwake());
  EXPECT_EQ(zoneRec->triggers, std::vector<std::string>{"Crate"});
}

// A concave trigger is split into triangles; several of them touching is still one enter.
TEST_F(PhysicsTest, SplitTriggerEntersOnceForAllItsPieces) {
  GameObject* hook = Object("Hook", {0, 0});
  auto* poly = hook->AddComponent<PolygonCollider2D>();
  poly->points = {{-1, -1}, {1, -1}, {1, 1}, {0, 0}, {-1, 1}};
  poly->isTrigger = true;
  auto* rec = hook->AddComponent<ContactRecorder>();
  GameObject* bar = Object("Bar", {0, -0.5f});
  Body(bar, 0);
  AddCollider<BoxCollider2D>(bar, {1.8f, 0.4f});
  Steps(5);
  EXPECT_EQ(rec->triggers, std::vector<std::string>{"Bar"});
}

// Triggers removed in any order leave the others working: each still enters where it is and is
// found by queries, a removed one never is.
TEST_F(PhysicsTest, TriggersLeavingKeepTheOthersInPlace) {
  Floor();
  std::vector<GameObject*> hands;
  std::vector<ContactRecorder*> recs;
  for (int i = 0; i < 4; ++i) {
    GameObject* fighter = Object("Fighter" + std::to_string(i), {i * 5.f, 3});
    Body(fighter, 0);
    AddCollider<BoxCollider2D>(fighter);
    GameObject* hand = Object("Hand" + std::to_string(i), {0.8f, 0}, fighter);
    AddCollider<BoxCollider2D>(hand, {0.4f, 0.4f})->isTrigger = true;
    hands.push_back(hand);
    recs.push_back(hand->AddComponent<ContactRecorder>());
  }
  Steps(2);
  w->Destroy(&hands[0]->transform().parent()->gameObject());  // body and hand together
  hands[2]->SetActive(false);
  Steps(2);
  for (int i : {1, 3}) {
    hands[i]->transform().localPosition = {0.8f, -2.9f, 0};  // down into the floor
    Steps(2);
    EXPECT_EQ(recs[i]->triggers, std::vector<std::string>{"Floor"}) << "hand " << i;
    LayerMask all;
    all.bits = ~0u;
    const Vec2 at = hands[i]->transform().position().xy();
    std::vector<Collider2D*> found;
    physics->OverlapCircleAll(at, 0.15f, all, found);
    ASSERT_EQ(found.size(), 2u) << "hand " << i;  // the hand and the floor
  }
  EXPECT_TRUE(recs[2]->triggers.empty());
}

// A body switched off takes its triggers out of queries at once, as its fixtures go.
TEST_F(PhysicsTest, SwitchedOffBodyTakesItsTriggersOutOfQueries) {
  GameObject* g = Object("Ghostly", {0, 0});
  Rigidbody2D* rb = Body(g, 0);
  AddCollider<CircleCollider2D>(g)->isTrigger = true;
  Steps(1);
  LayerMask all;
  all.bits = ~0u;
  ASSERT_NE(physics->OverlapCircle({0, 0}, 0.1f, all), nullptr);
  rb->SetSimulated(false);
  EXPECT_EQ(physics->OverlapCircle({0, 0}, 0.1f, all), nullptr);
  rb->SetSimulated(true);
  Steps(1);
  EXPECT_NE(physics->OverlapCircle({0, 0}, 0.1f, all), nullptr);
}

}  // namespace
}  // namespace cc::test
