#include "fight/keyboard_controller.h"

#include <cmath>

#include "common/pref_keys.h"
#include "fight/dino_game_manager.h"
#include "fight/joystick_controller.h"
#include "fighters/dino_ai.h"
#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "platform/input/input.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace cc {

namespace {
struct KeyMap {
  Key left, right, up, down;
  Key hitUp, hitDown, hitLeft, hitRight, skill;
};
constexpr KeyMap kPlayer1{Key::A, Key::D, Key::W, Key::S, Key::I, Key::K, Key::J, Key::L, Key::U};
constexpr KeyMap kPlayer2{Key::LeftArrow, Key::RightArrow, Key::UpArrow,
                          Key::DownArrow, Key::Keypad5,    Key::Keypad2,
                          Key::Keypad1,   Key::Keypad3,    Key::Keypad0};
constexpr float kStickDeflection = 0.5f;  // of the full stick travel

int Btn(GamepadButton b) {
  return static_cast<int>(b);
}
int Ax(GamepadAxis a) {
  return static_cast<int>(a);
}
}  // namespace

void KeyboardController::OnStart() {
  if (player != 2) player = 1;
  // The arrows, WASD and the pad steer the fighter, not the interface's focus, unless a panel
  // is up over the fight.
  if (UiSystem* ui = world().findSystem<UiSystem>()) ui->AddPlayControls(*this);
  for (const KeyboardController* k : world().FindObjectsOfType<KeyboardController>())
    if (k != this && k->player == 2) alone_ = false;
  // Read once: the setting is changed on the controls page, outside the fight.
  rumble_ = world().prefs().GetFloat(prefkeys::kRumble, 1.f) != 0;
}

DinoControl* KeyboardController::ResolveFighter() {
  if (fighter) return fighter.get();
  if (joystick && joystick->fighter) return joystick->fighter.get();
  DinoGameManager* gm = gameManager.get();
  if (!gm) gm = world().FindObjectOfType<DinoGameManager>();
  if (!gm) return nullptr;
  DinoControl* f = player == 2 ? gm->fighter2.get() : gm->fighter1.get();
  if (!f) return nullptr;
  // A fighter the computer plays is not ours to steer.
  if (const auto* ai = f->GetComponent<DinoAI>(); ai && ai->enabled) return nullptr;
  return f;
}

void KeyboardController::OnUpdate() {
  Input* in = world().findSystem<Input>();
  DinoControl* f = ResolveFighter();
  if (!in || !f) return;
  if (!joystick) {
    // Touch controls driving the same fighter stop it every frame they are idle; find them so
    // they can be stood down while the keys steer.
    for (JoystickController* j : world().FindObjectsOfType<JoystickController>())
      if (j->fighter == f) joystick = j;
  }
  const KeyMap& k = player == 2 ? kPlayer2 : kPlayer1;
  const bool arrows = player == 1 && alone_;
  const int pad = player == 2 ? 1 : 0;
  const bool padOn = in->gamepadConnected(pad);
  auto held = [&](Key main, Key alt, GamepadButton dpad) {
    return in->GetKey(main) || (arrows && in->GetKey(alt)) ||
           (padOn && in->GetGamepadButton(pad, Btn(dpad)));
  };

  int h = (held(k.right, Key::RightArrow, GamepadButton::DpadRight) ? 1 : 0) -
          (held(k.left, Key::LeftArrow, GamepadButton::DpadLeft) ? 1 : 0);
  int v = (held(k.up, Key::UpArrow, GamepadButton::DpadUp) ? 1 : 0) -
          (held(k.down, Key::DownArrow, GamepadButton::DpadDown) ? 1 : 0);
  if (h == 0 && v == 0 && padOn) {
    // The stick goes through the touch stick's grid, so a shallow diagonal stays a walk.
    const float sx = in->GetGamepadAxis(pad, Ax(GamepadAxis::LeftX));
    const float sy = in->GetGamepadAxis(pad, Ax(GamepadAxis::LeftY));
    if (std::sqrt(sx * sx + sy * sy) > kStickDeflection) {
      if (std::fabs(sx) > std::fabs(sy)) {
        h = sx > 0 ? 1 : -1;
        v = JoystickController::SimplifiedGridder(sy / std::fabs(sx));
      } else {
        v = sy > 0 ? 1 : -1;
        h = JoystickController::SimplifiedGridder(sx / std::fabs(sy));
      }
    }
  }

  const bool steering = h != 0 || v != 0;
  if (steering) {
    if (!steering_ && joystick) {
      joystickWasOn_ = joystick->enableJoystick;
      joystick->enableJoystick = false;
    }
    JoystickController::Steer(*f, true, h, v);
  } else if (steering_) {
    // Let go: the same as a released stick, once; then the touch stick has the fighter again.
    f->UnDuck();
    f->Stop();
    if (joystick) joystick->enableJoystick = joystickWasOn_;
  }
  steering_ = steering;

  auto pressed = [&](Key key, GamepadButton b) {
    return in->GetKeyDown(key) || (padOn && in->GetGamepadButtonDown(pad, Btn(b)));
  };
  if (pressed(k.hitUp, GamepadButton::Y)) f->HitUp();
  if (pressed(k.hitDown, GamepadButton::A)) f->HitDown();
  if (pressed(k.hitLeft, GamepadButton::X)) f->HitLeft();
  if (pressed(k.hitRight, GamepadButton::B)) f->HitRight();
  if (pressed(k.skill, GamepadButton::LeftShoulder) ||
      (padOn && in->GetGamepadButtonDown(pad, Btn(GamepadButton::RightShoulder))))
    f->Skill();

  // A landed hit (the fighter's combo grew) shakes the player's pad lightly.
  if (const DinoStats* s = f->stats.get()) {
    if (rumble_ && padOn && s->curCombo > lastCombo_)
      in->Rumble(pad, kRumbleStrength, kRumbleSeconds);
    lastCombo_ = s->curCombo;
  }
}

CC_COMPONENT(KeyboardController) {
  r.Field("player", &KeyboardController::player)
      .Field("fighter", &KeyboardController::fighter)
      .Field("joystick", &KeyboardController::joystick)
      .Field("gameManager", &KeyboardController::gameManager);
}

}  // namespace cc
