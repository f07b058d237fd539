#pragma once
// One button of the level page: locked or unlocked from "level" + N, and the hint circle on the
// newest unlocked level.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class Button;
class Text;
class GameObject;

class LevelPicker : public Component {
 public:
  Color unlockedColor = Color::White();  // label colour of an unlocked level
  Color lockedColor = Color::White();    // label colour of a locked level
  Ref<Button> levelButton;
  Ref<Text> levelText;
  int level = 0;
  Ref<GameObject> circleHint;  // optional

  void OnStart() override;
};

}  // namespace cc
