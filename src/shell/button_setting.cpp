/*
 * Flips one stored float between 0 and 1 and repaints a button to match. OnStart and ChangeSetting
 * both end in Refresh, which reads the value back from the preferences, so the store is the only
 * state and nothing is cached here.
 */
#include "shell/button_setting.h"

#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace cc {

void ButtonSetting::OnStart() {
  Refresh();
}

void ButtonSetting::ChangeSetting() {
  PrefStore& prefs = world().prefs();
  const float v = prefs.GetFloat(settingKey);
  // Any non-zero value counts as on: 0 becomes 1, while 1 or 0.5 becomes 0.
  prefs.SetFloat(settingKey, v == 0 ? 1.f : 0.f);
  Log::Info("Setting accessed " + NumberText(prefs.GetFloat(settingKey)));
  Refresh();
}

void ButtonSetting::Refresh() {
  const bool on = world().prefs().GetFloat(settingKey) != 0;
  // The label is set before the button is checked, so it still updates when no button is set.
  if (Text* t = buttonText.get()) t->text = on ? enabledText : disabledText;
  const Color c = on ? settingTrueColor : settingFalseColor;
  float h = 0, s = 0, v = 0;
  // The conversion carries no alpha, so c.a is passed back in for each colour below.
  Color::RGBToHSV(c, h, s, v);
  Button* b = settingButton.get();
  if (!b) return;
  b->normalColor = Color::HSVToRGB(h, s, v, c.a);
  // Saturation 0.8 less a change of 0.3 gives 0.5; 0.2 less 0.3 is held at 0.
  b->highlightedColor =
      Color::HSVToRGB(h, mathf::Clamp(s - highlightedSaturationChange, 0.f, 1.f), v, c.a);
  b->pressedColor = Color::HSVToRGB(h, s, mathf::Clamp(v - pressedHueChange, 0.f, 1.f), c.a);
  b->selectedColor = b->normalColor;
}

CC_COMPONENT(ButtonSetting) {
  r.Field("settingButton", &ButtonSetting::settingButton)
      .Field("buttonText", &ButtonSetting::buttonText)
      .Field("settingTrueColor", &ButtonSetting::settingTrueColor)
      .Field("settingFalseColor", &ButtonSetting::settingFalseColor)
      .Field("enabledText", &ButtonSetting::enabledText)
      .Field("disabledText", &ButtonSetting::disabledText)
      .Field("settingKey", &ButtonSetting::settingKey)
      .Field("highlightedSaturationChange", &ButtonSetting::highlightedSaturationChange)
      .Field("pressedHueChange", &ButtonSetting::pressedHueChange)
      .Op("ChangeSetting", &ButtonSetting::ChangeSetting);
}

}  // namespace cc
