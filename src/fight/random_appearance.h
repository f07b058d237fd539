#pragma once
// Keeps its object visible only with a given chance, drawn once at the first tick.
#include "platform/component.h"

namespace cc {

class RandomAppearance : public Component {
 public:
  float randomPercentage = 0;  // chance in percent that the object stays visible

  void OnStart() override;
};

}  // namespace cc
