#pragma once
// One first-run default of a setting key.
#include <string>

namespace cc {

struct DefaultSettings {
  std::string settingKey;  // float key of the store
  float settingDefaultValue = 0;
};

}  // namespace cc
