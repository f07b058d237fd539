#pragma once
// Writes each listed setting's default at creation while its key is absent, so every toggle's
// first tick already sees it.
#include <vector>

#include "platform/component.h"
#include "shell/default_settings.h"

namespace cc {

class InitialSettings : public Component {
 public:
  std::vector<DefaultSettings> settings;

  void OnCreate() override;
};

}  // namespace cc
