#pragma once
// Greys out and disables the button it sits on while the boss level is the current level.
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class Button;
class Image;

class UnskippableLevelChecker : public Component {
 public:
  int bossLevel = 0;
  int currentLevel = 0;    // "targetLevel" at the first tick
  Ref<Button> thisButton;  // looked up on its own object at the first tick
  Ref<Image> thisImage;

  void OnStart() override;
};

}  // namespace cc
