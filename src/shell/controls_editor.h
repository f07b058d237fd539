#pragma once
// The "Controls" page: the player arranges the touch controls of one player, or of two players
// sharing the screen, over a still fight, and saves them as the fight scenes will lay them out
// (touch_layout.h, touch_layout_applier.h).
//
// By touch or mouse: drag a control to move it; drag its corner handle, or pinch it with a
// second finger anywhere on the screen, to resize it. A control never leaves its part of the
// screen, never covers another and never gets smaller than 9 mm: a move that would stops at
// the obstacle, sliding along it where one direction is free.
// By keyboard or gamepad: focus a control and press it (Enter, Space, pad A) to pick it up;
// then the arrows, the d-pad or the left stick move it, Q/E or the shoulder buttons size it, and
// Enter, Space, Escape or pad A/B put it down. While one is held the keys are the editor's
// (its hint registers as play controls), so they move no focus.
//
// Save writes the layouts of the page; Save, Cancel and the back key go back to the scene that
// opened the page (controls_opener.h), or to `fallbackScene`.
#include <string>
#include <vector>

#include "fight/touch_layout.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class GameObject;
class Image;
class Input;
class SceneChanger;
class Slider;
class Text;
class UiSystem;

class ControlsEditor : public Component {
 public:
  Ref<SceneChanger> sceneChanger;
  std::string fallbackScene = "Settings";
  // The controls as drawn, in TouchControl order, each a child of its layout's region: the
  // whole page for one player (seven, the pause button last), one half for each of two.
  std::vector<Ref<GameObject>> onePlayer;
  std::vector<Ref<GameObject>> leftHalf;
  std::vector<Ref<GameObject>> rightHalf;
  Ref<GameObject> onePlayerView;  // shown with the one-player layout
  Ref<GameObject> twoPlayerView;  // shown with both halves
  Ref<Text> viewCaption;
  Ref<Slider> opacitySlider;
  // Shown while the keys hold a control; the text in it tells the keys.
  Ref<GameObject> keyHint;

  void OnStart() override;
  void OnUpdate() override;

  void ShowView(int view);         // 0 one player, 1 two players
  void SetOpacity(float opacity);  // the page's layouts
  void Mirror(int layout);         // TouchLayoutKind; -1: every layout on the page
  void ResetView();                // the page's layouts back to the defaults
  // A control's button was pressed: by a key, it is picked up (or put down). `id` is the
  // layout (TouchLayoutKind) × 10 + the control (TouchControl).
  void Grab(int id);
  void Save();
  void Cancel();

  // The layouts as the page holds them, unsaved (for tests).
  const TouchLayout& layout(TouchLayoutKind kind) const { return layouts_[static_cast<int>(kind)]; }
  float minimumSize() const { return minSize_; }

 private:
  struct Drag {
    int finger;
    int layout, control;
    bool resize;
    Vec2 start;  // the finger, in layout pixels
    TouchLayout::Place from;
    int pinchFinger;   // a second finger resizing it, or kNone
    float pinchStart;  // the fingers' distance apart when it came down, reference pixels
  };
  static constexpr int kNone = -1000;

  std::vector<Ref<GameObject>>& Widgets(int layout);
  bool OnPage(int layout) const;
  void Lay(int layout);  // every widget of a layout where the layout says, at its opacity
  void Lay(int layout, int control);
  // The layout's coordinates of a screen point.
  Vec2 ToLayout(int layout, Vec2 screen) const;
  float ToReference(float screenPixels) const;
  void TrackTouches(Input& input, UiSystem& ui);
  void SteerByKeys(Input& input);
  void Drop();
  void Leave();

  std::vector<TouchLayout> layouts_;  // by TouchLayoutKind
  std::vector<Drag> drags_;
  struct Fade {
    Ref<Image> image;
    float alpha;
    int layout;
  };
  std::vector<Fade> fades_;  // every picture of every control, with its authored alpha
  int view_ = 0;
  float minSize_ = 57;
  int heldLayout_ = -1, heldControl_ = -1;  // picked up by the keys
  std::string hintText_;                    // the key hint as authored
};

}  // namespace cc
