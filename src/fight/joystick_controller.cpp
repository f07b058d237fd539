#include "fight/joystick_controller.h"

#include <cmath>

#include "fighters/dino_ai.h"
#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {
constexpr float kDeadZone = 25;    // screen pixels from the control's own position
constexpr float kKnobTravel = 50;  // screen pixels from the base to a deflected knob
}  // namespace

int JoystickController::SimplifiedGridder(float value) {
  const float fl = std::floor(value);
  const float frac = value - fl;
  if (frac == 0.5f) {
    const int lo = static_cast<int>(fl);
    return lo % 2 == 0 ? lo : lo + 1;
  }
  return value >= 0 ? static_cast<int>(std::floor(value + 0.5f))
                    : static_cast<int>(std::ceil(value - 0.5f));
}

void JoystickController::Steer(DinoControl& f, bool deflected, int h, int v) {
  // Holding down (or down-diagonal) never walks.
  if (deflected && h == 1 && v != -1)
    f.Walk(true);
  else if (deflected && h == -1 && v != -1)
    f.Walk(false);
  else
    f.Stop();
  if (deflected && v == 1) {
    f.UnDuck();
    f.Jump();
  } else if (deflected && v == -1) {
    f.Duck();
  } else {
    f.UnDuck();
  }
}

void JoystickController::OnStart() {
  if (joystickContainer) lastPointerPos = joystickContainer->transform().position();
}

void JoystickController::OnPointerDown(const PointerEvent& e) {
  isDown = true;
  fingerId_ = e.pointerId;
  if (floating && joystickContainer && !floated_) {
    Transform& base = joystickContainer->transform();
    home_ = base.position();
    floatCentre_ = {e.position.x, e.position.y, home_.z};
    base.SetPosition(floatCentre_);
    floated_ = true;
  }
}

void JoystickController::OnPointerUp(const PointerEvent&) {
  isDown = false;
  fingerId_ = kNoFinger;
  if (floated_ && joystickContainer) joystickContainer->transform().SetPosition(home_);
  floated_ = false;
  if (joystick && joystickContainer)
    joystick->transform().SetPosition(joystickContainer->transform().position());
}

void JoystickController::OnUpdate() {
  DinoControl* f = fighter.get();
  if (!f) return;
  // A fighter the computer plays is not the stick's to steer: an idle stick would stop it
  // every frame. The buttons still act.
  const auto* ai = f->GetComponent<DinoAI>();
  if (enableJoystick && !(ai && ai->enabled)) {
    if (!isDown) {
      f->UnDuck();
      f->Stop();
    } else {
      ReadStick(*f);
    }
  }
  if (skillButton) {
    DinoStats* s = f->stats.get();
    if (s) skillButton->SetActive(s->curSkill >= s->skill);
  }
}

void JoystickController::ReadStick(DinoControl& f) {
  const Input* input = world().findSystem<Input>();
  const Vec2 primary = input ? input->mousePosition() : Vec2{};
  Vec3 chosen{primary.x, primary.y, 0};
  Vec2 reachFrom = primary;
  const Touch* ownFinger = input && fingerId_ != kNoFinger && input->touchCount() >= 2
                               ? input->FindTouch(fingerId_)
                               : nullptr;
  if (ownFinger) {
    // Several fingers on a shared screen (two players, or a thumb on the buttons): the stick
    // reads the finger that pressed it, for the direction and the reach alike, since the
    // primary pointer may be the other player's finger. With one finger down they are the same.
    chosen = {ownFinger->position.x, ownFinger->position.y, 0};
    reachFrom = ownFinger->position;
  } else if (input && input->touchCount() >= 2) {
    // The stick keeps following its own finger while others press buttons.
    float best = -1;
    for (const Touch& t : input->touches()) {
      const Vec3 p{t.position.x, t.position.y, 0};
      const float d = Vec3::Distance(p, lastPointerPos);
      if (best < 0 || d < best) {
        best = d;
        chosen = p;
      }
    }
  }
  const Vec3 base = joystickContainer ? joystickContainer->transform().position() : Vec3{};
  const float dx = chosen.x - base.x;
  const float dy = chosen.y - base.y;
  distancePos = {dx, dy};

  int h = 0, v = 0;
  if (std::fabs(dx) > std::fabs(dy)) {
    h = dx > 0 ? 1 : -1;
    v = SimplifiedGridder(dy / std::fabs(dx));
  } else {
    v = dy > 0 ? 1 : -1;
    h = dy == 0 ? 0 : SimplifiedGridder(dx / std::fabs(dy));
  }

  // Without its own finger the reach is measured from the primary pointer, not the chosen touch.
  const Vec3 own = floated_ ? floatCentre_ : transform().position();
  const bool deflected = Vec2::Distance(reachFrom, own.xy()) > kDeadZone;

  if (joystick) {
    Transform& knob = joystick->transform();
    const float z = knob.position().z;
    if (deflected)
      knob.SetPosition({base.x + kKnobTravel * h, base.y + kKnobTravel * v, z});
    else
      knob.SetPosition({base.x, base.y, z});
  }
  Steer(f, deflected, h, v);
  lastPointerPos = chosen;
}

void JoystickController::HitUp() {
  if (fighter) fighter->HitUp();
}
void JoystickController::HitDown() {
  if (fighter) fighter->HitDown();
}
void JoystickController::HitLeft() {
  if (fighter) fighter->HitLeft();
}
void JoystickController::HitRight() {
  if (fighter) fighter->HitRight();
}
void JoystickController::Skill() {
  if (fighter) fighter->Skill();
}

CC_COMPONENT(JoystickController) {
  r.Field("joystickContainer", &JoystickController::joystickContainer)
      .Field("joystick", &JoystickController::joystick)
      .Field("skillButton", &JoystickController::skillButton)
      .Field("fighter", &JoystickController::fighter)
      .Field("enableJoystick", &JoystickController::enableJoystick)
      .Field("floating", &JoystickController::floating)
      .Op("HitUp", &JoystickController::HitUp)
      .Op("HitDown", &JoystickController::HitDown)
      .Op("HitLeft", &JoystickController::HitLeft)
      .Op("HitRight", &JoystickController::HitRight)
      .Op("Skill", &JoystickController::Skill);
}

}  // namespace cc
