/*
 * Gives each physics test its own world with the physics service installed, builders for objects,
 * bodies and colliders, and a way to advance time. Tests build a scene first and then step it.
 */
#include "physics_fixture.h"

#include "platform/type_registry.h"
#include "support/test_world.h"

namespace cc::test {

CC_TEST_COMPONENT(ContactRecorder) {}

PhysicsTest::PhysicsTest() : w(MakeWorld({CC_PHYSICS_TEST_DATA})) {
  physics = &Physics2D::Install(*w);
}

GameObject* PhysicsTest::Floor(int layer) {
  GameObject* g = Object("Floor", {0, -0.5f}, nullptr, layer);
  // The centre at -0.5 plus half the height of 1 puts the top at 0.
  AddCollider<BoxCollider2D>(g, {40, 1});
  return g;
}

GameObject* PhysicsTest::Object(const std::string& name, Vec2 pos, GameObject* parent, int layer) {
  GameObject* g = w->CreateObject(name, parent);
  g->transform().localPosition = {pos.x, pos.y, 0};
  g->layer = layer;
  return g;
}

Rigidbody2D* PhysicsTest::Body(GameObject* g, float gravityScale, float mass) {
  auto* rb = g->AddComponent<Rigidbody2D>();
  rb->gravityScale = gravityScale;
  rb->mass = mass;
  return rb;
}

void PhysicsTest::Steps(int n) {
  for (int i = 0; i < n; ++i) w->Frame(World::kFixedDeltaTime);
}

}  // namespace cc::test
