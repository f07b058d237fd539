#pragma once
// The one test fixture base: a headless world (see MakeWorld) and the helpers every subsystem's
// tests use to build objects and run frames. Subsystem fixtures derive from it and install the
// engine services they need.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/world.h"
#include "support/test_world.h"

namespace cc::test {

// Public, so a fixture can also be built as a value inside a test (two arenas side by side).
class TestContext : public ::testing::Test {
 public:
  explicit TestContext(const TestWorldOptions& options = {}) : world(MakeWorld(options)) {}

  // An inactive object: add components and set their fields, then SetActive(true) so the
  // creation hooks see the fields.
  GameObject* Inactive(const std::string& name, GameObject* parent = nullptr) {
    GameObject* g = world->CreateObject(name, parent);
    g->SetActive(false);
    return g;
  }
  // n whole frames of dt real seconds each.
  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) world->Frame(dt);
  }
  // Frames of 1/60 s until `seconds` more of game time have passed.
  void RunGame(double seconds) { test::Run(*world, seconds); }

  std::unique_ptr<World> world;
};

}  // namespace cc::test
