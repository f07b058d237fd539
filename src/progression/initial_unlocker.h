#pragma once
// Starting progress: the default levels at every start of its scene, and the first-run values
// once (again at every start while `reset` is set).
#include <string>
#include <vector>

#include "platform/component.h"

namespace cc {

class InitialUnlocker : public Component {
 public:
  std::vector<int> defaultLevels;
  std::vector<std::string> additionalUnlockKey;  // int keys given starting values
  std::vector<int> additionalUnlockValue;        // the value for the key at the same position
  bool reset = false;

  void OnStart() override;
};

}  // namespace cc
