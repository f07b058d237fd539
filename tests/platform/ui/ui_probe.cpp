/*
 * Registers the probe's methods under the string names that listeners bind to.
 */
#include "platform/type_registry.h"
#include "ui_fixture.h"

namespace cc {
using test::UiProbe;
CC_TEST_COMPONENT(UiProbe) {
  r.Op("Hit", &UiProbe::Hit)
      .Op("Named", &UiProbe::Named)
      .Op("Value", &UiProbe::Value)
      .Op("Count", &UiProbe::Count);
}
}  // namespace cc
