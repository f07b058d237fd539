/*
 * Builds the world the fighter tests run in and fills it on request. The constructor installs
 * physics, animation and audio before a test creates objects, and the tests reach these systems
 * through the fixture's pointers. Fighters are copies of one template, told apart by the layers
 * and targets their side gives them.
 */
#include "fighters/fighter_fixture.h"

#include <functional>

#include "platform/anim/animation_system.h"
#include "platform/internal/content_loader.h"
#include "platform/physics/box_collider2d.h"
#include "platform/type_registry.h"
#include "support/test_world.h"

namespace cc::test {

namespace {

void SetLayers(GameObject& g, int layer, int keep) {
  // An object on the kept layer stays there, but its children are still visited.
  if (g.layer != keep) g.layer = layer;
  for (Transform* child : g.transform().children()) SetLayers(child->gameObject(), layer, keep);
}

}  // namespace

namespace {
TestWorldOptions FighterWorld(uint64_t seed) {
  TestWorldOptions o;
  o.contentRoot = std::string(CC_TEST_DATA_DIR) + "/fighters";
  o.seed = seed;
  return o;
}
}  // namespace

FighterTest::FighterTest(uint64_t seed) : TestContext(FighterWorld(seed)) {
  physics = &Physics2D::Install(*w);
  AnimationSystem::Install(*w);
  audio = &AudioSystem::Install(*w);
}

GameObject* FighterTest::Floor(float friction) {
  GameObject* g = w->CreateObject("Floor");
  g->layer = kGround;
  // The box is 1 high, so its centre at -0.5 puts the top at y 0.
  g->transform().localPosition = {0, -0.5f, 0};
  auto* box = g->AddComponent<BoxCollider2D>();
  box->size = {400, 1};
  box->friction = friction;
  return g;
}

GameObject* FighterTest::Fighter(const std::string& name, float x, int side, float y) {
  GameObject* tmpl = w->LoadTemplate("test_fighter");
  EXPECT_NE(tmpl, nullptr);
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(w->content().errors().empty()) << w->content().errors().front();
  GameObject* f = w->Instantiate(*tmpl, Vec3{x, y, 0}, 0);
  f->name = name;
  SetLayers(*f, side == 1 ? kHero1 : kHero2, kProjectile);
  LayerMask targets;
  targets.Add(side == 1 ? kHero2 : kHero1);
  Control(f).targets = targets;
  return f;
}

void FighterTest::CallOp(Component& c, const std::string& op) {
  const OperationInfo* info = c.type().FindOperation(op);
  // On an unknown name this leaves CallOp before the dereference below, but the calling test
  // carries on.
  ASSERT_NE(info, nullptr) << op;
  c.type().Call(c, *info, {});
}

int FighterTest::CountLive(const char* componentType) const {
  int n = 0;
  for (Component* c : w->liveComponents())
    if (c->type().name() == componentType && c->isActiveAndEnabled()) ++n;
  return n;
}

}  // namespace cc::test
