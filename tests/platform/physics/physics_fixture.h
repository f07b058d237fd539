#pragma once
// A headless world with the physics service and a few builders for bodies and colliders.
// Layers (data/project.json): 0 Default, 1 Ground, 2 Hero1, 3 Hero2, 4 Ghost; Ghost-Ground and
// Hero1-Hero1 do not collide.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/box_collider2d.h"
#include "platform/physics/capsule_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/world.h"

namespace cc::test {

constexpr int kGround = 1, kHero1 = 2, kHero2 = 3, kGhost = 4;

// Writes down every enter notification it receives.
class ContactRecorder : public Component {
 public:
  std::vector<std::string> triggers;  // names of the other colliders' objects
  std::vector<std::string> collisions;
  Collision2D last;
  void OnTriggerEnter(Collider2D& other) override { triggers.push_back(other.gameObject().name); }
  void OnCollisionEnter(Collision2D& c) override {
    collisions.push_back(c.gameObject()->name);
    last = c;
  }
};

class PhysicsTest : public ::testing::Test {
 public:
  PhysicsTest();

  // A static 40 x 1 floor whose top is at y = 0.
  GameObject* Floor(int layer = kGround);
  // An object at pos with a collider of type C (a box of `size` unless set up afterwards).
  template <class C>
  C* AddCollider(GameObject* g, Vec2 size = {1, 1});
  GameObject* Object(const std::string& name, Vec2 pos, GameObject* parent = nullptr,
                     int layer = 0);
  Rigidbody2D* Body(GameObject* g, float gravityScale = 1, float mass = 1);
  void Steps(int n);  // n frames of one physics step each

  std::unique_ptr<World> w;
  Physics2D* physics = nullptr;
};

template <class C>
C* PhysicsTest::AddCollider(GameObject* g, Vec2 size) {
  C* c = g->AddComponent<C>();
  if constexpr (std::is_same_v<C, BoxCollider2D> || std::is_same_v<C, CapsuleCollider2D>)
    c->size = size;
  return c;
}

}  // namespace cc::test
