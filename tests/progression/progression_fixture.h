#pragma once
// A headless world over tests/data/progression with the interface service, and a helper that
// builds objects whose fields are set before their creation hooks run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/pref_store.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "support/test_context.h"

namespace cc::test {

class ProgressionFixture : public TestContext {
 protected:
  ProgressionFixture() : TestContext({CC_TEST_DATA_DIR "/progression"}) {}
  UiSystem& ui = UiSystem::Install(*world);
  PrefStore& prefs = world->prefs();
};

}  // namespace cc::test
