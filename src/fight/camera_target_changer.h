#pragma once
// Hands a CameraFollow one target after another from a list, every `interval` seconds of game
// time, for scenes that show several fighters in turn.
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class CameraFollow;

class CameraTargetChanger : public Component {
 public:
  Ref<CameraFollow> camFol;             // the camera to steer
  std::vector<Ref<Transform>> targets;  // shown in this order
  float interval = 10;                  // seconds between changes

  void OnStart() override;
  void ChangeTarget();

 private:
  int index = 0;  // the entry handed over next
};

}  // namespace cc
