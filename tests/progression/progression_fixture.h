#pragma once
// A headless world over tests/data/progression with the interface service, and a helper that
// builds objects whose fields are set before their creation hooks run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/pref_store.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc::test {

class ProgressionFixture : public ::testing::Test {
 protected:
  std::unique_ptr<World> world = MakeWorld({CC_TEST_DATA_DIR "/progression"});
  UiSystem& ui = UiSystem::Install(*world);
  PrefStore& prefs = world->prefs();

  // An inactive object: add components, set their fields, then SetActive(true).
  GameObject* Inactive(const std::string& name, GameObject* parent = nullptr) {
    GameObject* g = world->CreateObject(name, parent);
    g->SetActive(false);
    return g;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.f / 60.f);
  }
};

}  // namespace cc::test
