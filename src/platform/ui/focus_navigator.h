#pragma once
// Keyboard and gamepad navigation of the interface, for players without a mouse or a touch
// screen. Part of the interface service (ui_system.h); no scene wires it.
//
// The focus is the interface's selected widget: a button or slider a pointer could press now.
// A widget takes the focus only when it is interactable and a press at its centre would reach
// it, so a widget hidden under a panel's backdrop, a fade or another canvas never does: an open
// panel keeps the focus on itself. A widget scrolled out of its scroll view counts while the
// view itself could be pressed; taking the focus scrolls it into sight.
//
// Keys and buttons:
//   move     arrow keys, a gamepad's d-pad or left stick (held: repeats)
//   order    Tab forward, Shift+Tab back, through the widgets in hierarchy order, wrapping
//   press    Enter, keypad Enter, Space, gamepad A: clicks the focused button
//   back     Escape (the input service's back key), gamepad Start, and gamepad B while
//            navigation acts; the scene's back handling does the rest
// A direction goes to the selectOnUp/Down/Left/Right neighbour the scene named (selectable.h)
// when that one can take the focus, else to the nearest widget that way: the one whose near edge
// is closest, counting a sideways offset twice. On a slider the keys along its direction change
// its value by a tenth of its range (one with whole numbers); the others move on.
//
// The focus shows (a ring around it, drawn over it by the interface) once a navigation key or
// the back key is used, and hides when a finger or the mouse presses, so touch and mouse
// players never see it. The first key press after that only shows the focus: on the last
// pressed widget when it can still take the focus, else on the layer's first widget (the one
// marked focusFirst, else the first in hierarchy order). While the focus shows and the focused
// widget goes away (its panel closed, a panel covered it), the focus moves back to the widget
// that had it before when that one can take it again, else to the new layer's first widget.
//
// In play: components that steer the game from keys or a gamepad (a fighter's keyboard
// controls) register as play controls. While any of them is active and enabled, navigation only
// acts when a modal layer is up, that is when some widget that takes touches covers the whole
// screen (a panel's backdrop, a fade): the arrows, WASD and the pad belong to the fight, and a
// panel opened over it takes them. Keys the interface used are marked used for the rest of the
// frame (Input::UseKeyDown), so the press that closes a panel does not also strike.
#include <vector>

#include "platform/input/input.h"
#include "platform/object.h"

namespace cc {

class Component;
class GameObject;
class Slider;
class UiSystem;

class FocusNavigator {
 public:
  explicit FocusNavigator(UiSystem& ui);

  // Reads this frame's navigation keys and pads and acts on them; the interface service calls
  // it after routing the pointers. realDelta: unscaled seconds (navigation works while paused).
  void Update(Input& input, float realDelta);
  // A finger or the mouse pressed: the focus stops showing.
  void PointerUsed() { shown_ = false; }
  // The scene is going: its widgets and play controls go with it. Whether the focus shows is
  // the player's habit and stays.
  void Forget();

  void AddPlayControls(Component& c);
  // Navigation acted this frame (see above); false while play controls hold the keys.
  bool active() const { return active_; }
  // The focus shows: a key was used since the last pointer press.
  bool shown() const { return shown_; }
  void Show() { shown_ = true; }
  // The focused widget while the press key is held on it (its pressed look).
  const GameObject* pressing() const;
  // Whether the widget could take the focus now (interactable, pressable at its centre).
  bool CanFocus(GameObject& g) const;

 private:
  enum class Dir : int { None, Up, Down, Left, Right };
  struct Intent {
    Dir dir = Dir::None;
    int tab = 0;  // +1 forward, -1 back
    bool submit = false;
    bool back = false;
    bool any() const { return dir != Dir::None || tab != 0 || submit; }
  };

  Intent Read(Input& input, float realDelta);
  bool PlayControlsActive();
  bool ModalLayerUp() const;
  void Collect();  // candidates_: every button and slider drawn, in hierarchy order
  GameObject* FirstOfLayer();
  GameObject* Unbury();
  void Bury(GameObject& g);
  GameObject* Nearest(GameObject& from, Dir d);
  GameObject* Step(GameObject& from, int tab);
  bool Adjust(Slider& s, Dir d);
  void MoveTo(GameObject& g);
  void UseKeys(Input& input);

  UiSystem& ui_;
  std::vector<Ref<Component>> playControls_;
  std::vector<GameObject*> candidates_;  // filled on demand, within one Update
  std::vector<Ref<GameObject>> buried_;  // focus history, newest last
  Ref<GameObject> pressing_;
  bool shown_ = false;
  bool active_ = true;
  bool submitHeld_ = false;
  // Repeat of a held direction, and where each pad's left stick points.
  Dir repeatDir_ = Dir::None;
  float repeatIn_ = 0;
  Dir stick_[Input::kMaxGamepads] = {};
};

}  // namespace cc
