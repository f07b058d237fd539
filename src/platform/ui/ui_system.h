#pragma once
// The interface service: lays out every canvas, routes touches and the mouse to widgets, and
// draws the canvases after the world (through the render service's interface hook; without a
// render service everything but the drawing runs the same).
//
// Pointer routing, per touch (the mouse with its left button is one touch, see input.h):
// - A touch that begins goes to the topmost widget under it that takes touches (a Graphic with
//   raycastTarget, on an active object of an active canvas). The press belongs to the nearest
//   button or slider from that widget up its parents; with none, to the nearest object that
//   carries a component other than the layout and drawing ones (RectTransform, Canvas, Image,
//   Text, Outline, Shadow); with none, to the widget itself. So a label or a decoration on a
//   button presses the button, and an image on a stick's touch area presses the area. Every
//   enabled component of that object gets OnPointerDown.
// - The touch stays with that object until it lifts, wherever it moves, so one finger can hold
//   the stick's area while others press buttons; then every enabled component of the object
//   gets OnPointerUp. A lift over the same object clicks its Button.
// - A touch that moves more than dragThreshold pixels inside a ScrollView (the pressed object or
//   one above it) starts dragging the view instead: the pressed object gets its OnPointerUp at
//   once and no click follows. A press on a Slider drags its value.
//
// Keyboard and gamepad navigation moves the selected widget as a focus and presses it; see
// focus_navigator.h. While the focus shows, a ring is drawn around the focused widget, just
// above it in the draw order (so a panel or a fade drawn later covers it, and a scroll view
// clips it).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine_system.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class World;
class Canvas;
class Graphic;
class GameObject;
class RenderSystem;
class ScrollView;
class Overlay;
class Input;
class Transform;
class RectTransform;
class Component;
class FocusNavigator;

class UiSystem : public EngineSystem {
 public:
  // Installs the interface service (and the input service first, when missing), or returns the
  // one already installed. Hooks into the render service when there is one.
  static UiSystem& Install(World& world);
  explicit UiSystem(World& world);
  ~UiSystem() override;

  float dragThreshold = 10;  // screen pixels before a press becomes a scroll drag

  // The screen in pixels: the render service's frame, else what SetScreenSize gave, else
  // 1920×1080.
  Vec2 screenSize() const;
  void SetScreenSize(Vec2 pixels);
  // Screen pixels per inch of the display, for controls that must keep a physical size: what
  // the window reported when that is believable, else kDefaultDpi (headless runs, desktops
  // that report nothing, or a figure no screen has).
  static constexpr float kDefaultDpi = 160;
  float displayDpi() const;
  void SetDisplayDpi(float dpi) { dpi_ = dpi; }

  // The topmost widget taking touches at a screen point, and the object a press there goes to.
  Graphic* Raycast(Vec2 screenPoint) const;
  GameObject* PressTarget(Vec2 screenPoint) const;
  // The object a finger (or the mouse, Input::kMouseFingerId) pressed and still holds.
  GameObject* PressedBy(int fingerId) const;
  bool IsPointerOverWidget(int fingerId) const { return PressedBy(fingerId) != nullptr; }
  // The last pressed button or slider, or the one navigation focused (its "selected" colour).
  GameObject* selected() const;
  void SetSelected(GameObject* object);
  // Puts the focus on a widget and shows it, as a key press there would.
  void Focus(GameObject* object);
  // Whether the focus ring shows this frame (a key was used since the last pointer press, and
  // navigation acts).
  bool focusShown() const;
  // Components that steer the game from keys or a gamepad: while one is active and enabled,
  // navigation keys act only on a modal layer (see focus_navigator.h). Held weakly.
  void AddPlayControls(Component& c);

  // The focus ring: a band of focusRingColor, focusRingWidth reference pixels wide,
  // focusRingPadding reference pixels outside the widget's rect, edged on the outside by a thin
  // line of focusRingEdgeColor so it shows on light and dark art alike.
  Color focusRingColor{1.0f, 0.82f, 0.18f, 1};
  Color focusRingEdgeColor{0.04f, 0.03f, 0.1f, 0.9f};
  float focusRingWidth = 7;
  float focusRingPadding = 6;
  // How far the ring reaches outside a widget, in screen pixels.
  float FocusRingOutset(const GameObject& object) const;
  // The object the mouse hovers over (a desktop pointer; touches never hover).
  GameObject* hovered() const;
  // Whether a pointer that pressed this object is over it now (a button's pressed state).
  bool IsPressing(const GameObject& object) const;

  // Lays out every canvas now (also done at the start of every frame and before drawing).
  void ApplyLayout();
  // Draws every canvas (the render hook calls it).
  void Draw(RenderSystem& render);
  int graphicsDrawn() const { return graphicsDrawn_; }  // in the last Draw
  // Whether a widget laid out by layout pass `pass` is still where that pass put it: true only
  // while Draw works through the list it made right after laying out every canvas.
  bool LaidOutInThisDraw(uint32_t pass) const { return drawPass_ != 0 && pass == drawPass_; }

  void OnInput(World& world) override;
  void OnSceneUnloading(World& world) override;
  // Every image's picture is read as the scene opens, hidden ones too (the knock-out panel's).
  void OnSceneLoaded(World& world) override;

 private:
  friend class Canvas;
  friend class Overlay;
  friend class FocusNavigator;
  struct Pointer {
    int fingerId;
    Ref<GameObject> pressed;
    Ref<ScrollView> scroll;
    Vec2 start;
    bool dragging = false;
    bool slider = false;
    bool inside = true;
  };
  struct Item {
    Graphic* graphic;
    const Canvas* root;
    Rect clip;
    bool clipped;
  };

  void Register(Canvas& c);
  void Unregister(Canvas& c);
  void RegisterLoose(Overlay& o);
  void EnsureHook();
  void SortCanvases();
  // Where a walk down a canvas's tree is: the canvas, the clip of the scroll views above, and
  // the viewport object still to come that clips what is below it.
  struct Walk {
    const Canvas* root;
    Rect clip;
    bool clipped;
    const GameObject* viewport;
  };
  // Lays out every canvas; `collect`: makes the draw list in the same walk.
  void LayOut(bool collect);
  // Whether every widget is still where the last pass put it, and laid out from the same
  // fields, parents, canvases and screen: another pass would change nothing.
  bool LayoutHolds();
  void CollectItems();  // the draw list of every active canvas, bottom first
  // The list, collected first when a quiet frame left it for later (see OnInput).
  const std::vector<Item>& items();
  void Collect(Transform& t, Walk walk);
  // Lists an object's drawings and narrows the walk for the objects below it.
  void CollectOwn(Transform& t, Walk& walk);
  // Lays out the widgets below t; with `above`, lists them too, each once it is placed.
  void LayoutTree(Transform& t, const Rect& rectOfT, const Walk* above);
  Graphic* RaycastItems(Vec2 p) const;
  GameObject* TargetOf(Graphic* hit) const;
  void Dispatch(GameObject& object, Vec2 p, bool down, int fingerId);
  void Press(int fingerId, Vec2 p);
  void Move(Pointer& ptr, Vec2 p);
  void Release(Pointer& ptr, Vec2 p, bool canceled);
  void UpdateHover(Input& input);
  void DrawFocusRing(RenderSystem& render, const GameObject& target, const Item& over);
  // Names every widget's art and text, shown or hidden, to a surveying render service.
  void KeepAll(RenderSystem& render);

  World& world_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Canvas*> sorted_;  // active root canvases, by sortingOrder
  std::vector<Ref<Overlay>> looseOverlays_;
  std::vector<Ref<Component>> dispatch_;
  std::vector<Item> items_;  // reused every frame
  bool itemsDue_ = false;    // items_ is to be collected before its next use
  std::vector<Pointer> pointers_;
  Ref<GameObject> selected_;
  Ref<GameObject> hovered_;
  std::unique_ptr<FocusNavigator> navigator_;
  Vec2 screen_{0, 0};
  float dpi_ = 0;
  int hookId_ = 0;
  int graphicsDrawn_ = 0;
  uint32_t layoutPass_ = 0;        // counts ApplyLayout's passes
  uint32_t drawPass_ = 0;          // the pass Draw's list was made after; 0 outside Draw
  bool passMovedWidgets_ = false;  // a slider in the pass moved parts after placing them
  // The last pass's world (its parts' list), root canvases and their sizes, and every
  // widget of the world (found again when its parts change).
  uint64_t passVersion_ = 0;
  std::vector<Canvas*> passCanvases_;
  std::vector<Vec2> passCanvasSizes_;
  std::vector<RectTransform*> rects_;
  uint64_t rectsVersion_ = 0;
  bool rectsFound_ = false;
};

}  // namespace cc
