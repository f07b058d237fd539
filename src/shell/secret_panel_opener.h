#pragma once
// Opens a panel no player meets by chance (the developer shortcuts of the level page): a run of
// `presses` quick presses, each at most `gap` seconds after the one before, on this widget (a
// finger or the mouse), of the keyboard's `key`, or of the gamepad's `padButton`. A slower
// press starts the count again.
#include <string>

#include "platform/component.h"
#include "platform/input/input.h"
#include "platform/object.h"

namespace cc {

class GameObject;

class SecretPanelOpener : public Component {
 public:
  Ref<GameObject> panel;
  int presses = 5;
  float gap = 0.6f;                                // seconds, counted while the game is paused too
  std::string key;                                 // a key name (Input::KeyFromName); empty: no key
  GamepadButton padButton = GamepadButton::Count;  // Count ("None"): no gamepad button

  void OnStart() override;
  void OnUpdate() override;
  void OnPointerDown(const PointerEvent& e) override;

 private:
  void Count();
  Key key_ = Key::None;
  int count_ = 0;
  double last_ = 0;  // unscaled time of the last press of the run
};

}  // namespace cc
