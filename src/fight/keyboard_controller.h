#pragma once
// Keyboard and gamepad play of one fighter, issuing exactly the commands the touch stick and
// buttons do (JoystickController::Steer and the five attack commands).
//
//             move                   hitUp  hitDown  hitLeft  hitRight  skill  gamepad
//   player 1  A/D, W jump, S duck    I      K        J        L         U      first
//   player 2  arrows                 Num5   Num2     Num1     Num3      Num0   second
// Player 1 also takes the arrows while no player-2 keyboard controller is in the scene. On a
// gamepad the left stick or the d-pad moves (the stick by the touch stick's eight-way grid,
// beyond half deflection), Y/A/X/B strike up/down/left/right (their places on the pad) and
// either shoulder button fires the skill. The strike keys sit in a diamond like the pad's face
// buttons, so both hands learn one layout.
//
// The fighter: `fighter` if set, else the fighter of `joystick` (the touch controls of the same
// player, which the fight set-up wires), else the fight manager's fighter 1 or 2 unless the
// computer plays it. While a key or the pad steers, the touch stick is switched off so the two
// never fight over the fighter; on release the fighter stops and un-ducks once.
//
// A hit the fighter lands shakes the player's pad lightly, unless the "Rumble" setting is off.
//
// It registers as the interface's play controls: while it is active the keys and the pad move
// no focus between buttons, except on a panel over the fight (see focus_navigator.h).
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class DinoControl;
class DinoGameManager;
class JoystickController;

class KeyboardController : public Component {
 public:
  int player = 1;                    // 1 or 2
  Ref<DinoControl> fighter;          // optional: the fighter played
  Ref<JoystickController> joystick;  // optional: the same player's touch controls
  Ref<DinoGameManager> gameManager;  // optional: found in the scene when unset

  void OnStart() override;
  void OnUpdate() override;

 private:
  DinoControl* ResolveFighter();

  bool steering_ = false;      // keys or pad held last frame
  bool joystickWasOn_ = true;  // the touch stick's own setting while we steer
  bool alone_ = true;          // no player-2 keyboard controller in the scene
  bool rumble_ = true;         // the "Rumble" setting, as the fight started
  float lastCombo_ = 0;        // the fighter's combo last frame
  static constexpr float kRumbleStrength = 0.35f;
  static constexpr float kRumbleSeconds = 0.12f;
};

}  // namespace cc
