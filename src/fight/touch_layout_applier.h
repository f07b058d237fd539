#pragma once
// Lays one player's touch controls out as the player saved them (touch_layout.h), once, when
// the fight scene opens: every control's rect, and so the place a touch finds it, follows the
// stored layout; the opacity of the set applies to every picture of it; the stick is fixed or
// follows the thumb as the "FloatingStick" setting says.
//
// The controls' object is the layout's region (the screen, or one half of it). The stick's
// touch area, carrying the JoystickController, holds the stick's base and knob: a fixed stick
// alone takes an area a little larger than its base; a floating stick, and any stick on a
// shared screen, takes its whole zone (a player's half, or the half of the screen the stick
// sits in), with the area's pivot on the stick's home so the stick's reach is measured there.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class GameObject;
class JoystickController;

class TouchLayoutApplier : public Component {
 public:
  int layout = 0;  // TouchLayoutKind: 0 one player, 1 the left half, 2 the right half
  Ref<JoystickController> joystick;  // on the stick's touch area
  Ref<GameObject> stickBase;
  Ref<GameObject> stickKnob;
  Ref<GameObject> hitUpButton;
  Ref<GameObject> hitDownButton;
  Ref<GameObject> hitLeftButton;
  Ref<GameObject> hitRightButton;
  Ref<GameObject> skillButton;
  Ref<GameObject> pauseButton;  // one player only; optional

  void OnCreate() override;

  // Puts a widget's centre at `centre` (reference pixels of a region of `regionSize`) as a
  // fraction of its parent's rect, `size` reference pixels across.
  static void Place(GameObject& widget, Vec2 centre, float size, Vec2 regionSize);
  // The smallest control on this screen, in reference pixels (9 mm, see TouchLayout).
  static float MinimumSize(const Component& onCanvas);
  // The stick's area around the stick: how much wider than its base a fixed stick's area is.
  static constexpr float kFixedAreaScale = 1.75f;
  static constexpr float kKnobScale = 0.47f;  // the knob's diameter, of the base's
};

}  // namespace cc
