#pragma once
// Lets a timed page (the title splash) be skipped: the first key or gamepad button pressed
// starts the change to `targetScene` at once. Taps are the page's own full-screen button.
#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class SceneChanger;

class SkipOnKey : public Component {
 public:
  Ref<SceneChanger> sceneChanger;
  std::string targetScene;

  void OnUpdate() override;

 private:
  bool skipped_ = false;  // one change only, however many keys follow
};

}  // namespace cc
