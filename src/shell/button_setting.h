#pragma once
// Turns a button into an on/off toggle of one float key: the label and a colour set derived
// from one base colour per state show the stored value.
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class Button;
class Text;

class ButtonSetting : public Component {
 public:
  Ref<Button> settingButton;
  Ref<Text> buttonText;
  Color settingTrueColor = Color::White();   // base colour while on
  Color settingFalseColor = Color::White();  // base colour while off
  std::string enabledText;
  std::string disabledText;
  std::string settingKey;
  float highlightedSaturationChange = 0;  // saturation taken off the highlighted colour
  float pressedHueChange = 0;             // value (brightness) taken off the pressed colour

  void OnStart() override;
  void ChangeSetting();  // the button's click: 0 becomes 1, anything else 0

 private:
  void Refresh();
};

}  // namespace cc
