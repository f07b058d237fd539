#pragma once
// On-screen control of one human-played fighter: a virtual stick turning a dragged finger into
// one of eight directions, four attack buttons and a skill button shown while the meter is
// full. It lives in the screen-space interface, so its positions are screen pixels.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class DinoControl;

class JoystickController : public Component {
 public:
  Ref<GameObject> joystickContainer;  // the stick's base; its position is the stick's centre
  Ref<GameObject> joystick;           // the knob, moved to show the chosen direction
  Ref<GameObject> skillButton;        // visible only while the skill meter is full
  Ref<DinoControl> fighter;           // the fighter played; set by the fight set-up
  bool enableJoystick = true;         // false: the stick issues nothing, the buttons still work
  // The stick comes to where the thumb lands in its area (and is measured from there), and
  // goes back home when the thumb lifts.
  bool floating = false;

  void OnStart() override;
  void OnUpdate() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  void HitUp();
  void HitDown();
  void HitLeft();
  void HitRight();
  void Skill();

  // The nearest integer; an exact half goes to the even neighbour (0.5 → 0, 1.5 → 2).
  static int SimplifiedGridder(float value);
  // Movement commands for a stick direction h, v in −1..1, as the stick issues them; shared
  // with the keyboard so both drive a fighter exactly alike.
  static void Steer(DinoControl& fighter, bool deflected, int h, int v);

 private:
  void ReadStick(DinoControl& f);

  Vec2 distancePos;
  bool isDown = false;
  Vec3 lastPointerPos;
  // The finger that pressed the stick, while it is down (none: the stick was pressed by
  // something without a finger, or not at all).
  static constexpr int kNoFinger = -1000;
  int fingerId_ = kNoFinger;
  // While a floating stick is held: where it came down, and the base's home to go back to.
  bool floated_ = false;
  Vec3 floatCentre_;
  Vec3 home_;
};

}  // namespace cc
