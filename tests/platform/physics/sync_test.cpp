// A collider's fixture is passed over while nothing its shape comes from changed, and made again
// from whatever did. Each case changes such values between steps of one world; its shape must
// then be, to the bit, the shape a fresh world builds with only the values it ended on.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc::test {
namespace {

// A fighter's arm: Fighter (the body) / Arm / Hand with a box on the hand, and a second fighter
// to hand it over to. Nothing falls (gravity 0), so both worlds keep their bodies where they are.
struct Arm {
  std::unique_ptr<World> w;
  Physics2D* physics = nullptr;
  GameObject *fighter = nullptr, *arm = nullptr, *hand = nullptr, *other = nullptr;
  BoxCollider2D* box = nullptr;

  explicit Arm(bool trigger) : w(MakeWorld({CC_PHYSICS_TEST_DATA})) {
    physics = &Physics2D::Install(*w);
    fighter = Object("Fighter", {2, 1}, nullptr);
    fighter->AddComponent<Rigidbody2D>()->gravityScale = 0;
    arm = Object("Arm", {0.6f, 0.3f}, fighter);
    arm->transform().localRotation = 20;
    hand = Object("Hand", {0.5f, -0.1f}, arm);
    box = hand->AddComponent<BoxCollider2D>();
    box->size = {0.4f, 0.2f};
    box->offset = {0.1f, 0};
    box->isTrigger = trigger;
    other = Object("Other", {-3, 2}, nullptr);
    other->AddComponent<Rigidbody2D>()->gravityScale = 0;
    other->transform().localScale = {-1, 1, 1};
  }
  GameObject* Object(const std::string& name, Vec2 pos, GameObject* parent) {
    GameObject* g = w->CreateObject(name, parent);
    g->transform().localPosition = {pos.x, pos.y, 0};
    return g;
  }
  void Step() { w->Frame(World::kFixedDeltaTime); }

  // The shape Box2D holds for the hand, in its body's space: the bits of every vertex and normal
  // and the body it is on (an empty list when it has none).
  std::vector<uint32_t> Shape() const {
    std::vector<uint32_t> out;
    auto polygon = [&](const b2Body* body, const b2Shape* s) {
      out.push_back(body->GetType() == b2_staticBody ? 0u : body == Body(fighter) ? 1u : 2u);
      const auto* p = static_cast<const b2PolygonShape*>(s);
      for (int i = 0; i < p->m_count; ++i)
        for (float v :
             {p->m_vertices[i].x, p->m_vertices[i].y, p->m_normals[i].x, p->m_normals[i].y})
          out.push_back(std::bit_cast<uint32_t>(v));
    };
    if (box->isTrigger) {
      std::vector<Physics2D::TriggerPiece> pieces;
      physics->TriggerPieces(pieces);
      for (const auto& t : pieces) polygon(t.body, t.shape);
      return out;
    }
    for (const b2Body* b = physics->box2dWorld().GetBodyList(); b; b = b->GetNext())
      for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (const_cast<b2Fixture*>(f)->GetUserData().pointer == reinterpret_cast<uintptr_t>(box))
          polygon(b, f->GetShape());
    return out;
  }
  const b2Body* Body(const GameObject* g) const {
    for (const b2Body* b = physics->box2dWorld().GetBodyList(); b; b = b->GetNext())
      if (const_cast<b2Body*>(b)->GetUserData().pointer ==
          reinterpret_cast<uintptr_t>(g->GetComponent<Rigidbody2D>()))
        return b;
    return nullptr;
  }
};

struct SyncCase {
  const char* name;
  // The changes, one a step; a fresh world makes them all before it steps.
  std::vector<std::function<void(Arm&)>> changes;
};

class SyncTest : public ::testing::TestWithParam<std::tuple<SyncCase, bool>> {
 protected:
  void SetUp() override { Log::SetQuiet(true); }
  void TearDown() override { Log::SetQuiet(false); }
};

TEST_P(SyncTest, ShapeIsWhatAFreshWorldBuildsFromTheSameValues) {
  const auto& [tc, trigger] = GetParam();
  Arm stepped(trigger), fresh(trigger);
  stepped.Step();
  const std::vector<uint32_t> before = stepped.Shape();
  ASSERT_FALSE(before.empty());
  for (const auto& change : tc.changes) {
    change(stepped);
    stepped.Step();
    stepped.Step();  // and once more with nothing changed: passed over, kept as it is
  }
  for (const auto& change : tc.changes) change(fresh);
  fresh.Step();
  fresh.Step();  // a component destroyed goes at the end of the frame
  EXPECT_EQ(stepped.Shape(), fresh.Shape());
  if (tc.changes.size() == 1) {
    EXPECT_NE(stepped.Shape(), before);
  }
}

void MoveHand(Arm& a) {
  a.hand->transform().localPosition = {0.7f, 0.05f, 0};
}
void TurnArm(Arm& a) {
  a.arm->transform().localRotation = -35;
}

const SyncCase kCases[] = {
    {"HandMoves", {MoveHand}},
    {"ArmTurns", {TurnArm}},
    {"ArmMirrors", {[](Arm& a) {
       a.arm->transform().localScale = {-1, 1, 1};
     }}},
    {"ArmStretches", {[](Arm& a) {
       a.arm->transform().localScale = {1.5f, 0.75f, 1};
     }}},
    {"BodyMirrors", {[](Arm& a) {
       a.fighter->transform().localScale = {-1, 1, 1};
     }}},
    {"BoxGrows", {[](Arm& a) {
       a.box->size = {0.6f, 0.3f};
     }}},
    {"OffsetMoves", {[](Arm& a) {
       a.box->offset = {0.2f, 0.05f};
     }}},
    {"HandToTheOtherFighter",
     {[](Arm& a) { a.hand->transform().SetParent(&a.other->transform(), false); }}},
    {"HandStraightOnTheBody",
     {[](Arm& a) { a.hand->transform().SetParent(&a.fighter->transform(), false); }}},
    {"ArmUnderANewShoulder", {[](Arm& a) {
       GameObject* shoulder = a.Object("Shoulder", {0.1f, 0.4f}, a.fighter);
       shoulder->transform().localRotation = 10;
       a.arm->transform().SetParent(&shoulder->transform(), false);
     }}},
    {"BodyTakenAway", {[](Arm& a) { a.w->Destroy(a.fighter->GetComponent<Rigidbody2D>()); }}},
    // Each part moves on a later step than the one below it, then the first goes back: every
    // matrix kept from an earlier step must be the one of the pose it now has.
    {"PartsMoveOneAfterAnotherAndBack",
     {MoveHand, TurnArm,
      [](Arm& a) {
        a.fighter->transform().localPosition = {2.5f, 1, 0};
      },
      [](Arm& a) {
        a.hand->transform().localPosition = {0.5f, -0.1f, 0};
      }}},
};

INSTANTIATE_TEST_SUITE_P(Changes, SyncTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "Trigger" : "Solid");
                         });

}  // namespace
}  // namespace cc::test
