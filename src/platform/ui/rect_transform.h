#pragma once
// Where a widget sits: anchors in its parent's rect, a pivot, and an offset and size in the
// reference pixels of its canvas (a 1920×1080 layout, scaled to the real screen).
//
// The object's Transform carries the result: the UiSystem keeps Transform.localPosition at the
// pivot's place in the parent (reference pixels), and the canvas above scales to screen pixels,
// so Transform.position() of a widget is its pivot in screen pixels (origin bottom-left, y up),
// comparable with touch positions. Layout runs at the start of every frame and before drawing;
// screenRect() is always current. When code moves a widget's Transform, the move is adopted
// into anchoredPosition at the next layout; when code changes anchoredPosition, that wins.
// The Transform's scale (up the chain) scales the rect about the pivot, as a health bar needs.
#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"

namespace cc {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};  // 0..1 in the parent rect
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};    // 0..1 in this rect, from the bottom-left
  Vec2 anchoredPosition;     // reference pixels: pivot from the anchors' reference point
  Vec2 sizeDelta{100, 100};  // reference pixels: size beyond the span of the anchors

  // This rect in its own local space (reference pixels, origin at the pivot).
  Rect rect() const;
  Vec2 size() const {
    Rect r = rect();
    return {r.width, r.height};
  }
  // In screen pixels (bottom-left origin), through every position and scale above; the
  // axis-aligned box of the corners when something up the chain is rotated.
  Rect screenRect() const;
  bool ContainsScreenPoint(Vec2 p) const { return screenRect().Contains(p); }
  // The canvas this widget is drawn on (on this object or the nearest above); nullptr if none.
  Canvas* canvas() const;
  // Sets sizeDelta so the rect gets this size with the current anchors.
  void SetSize(Vec2 size);

  // Brings the Transform in line with the layout fields (see above). The UiSystem calls it for
  // every widget each frame; code rarely needs to.
  void ApplyLayout();

  void OnCreate() override;

 private:
  friend class UiSystem;
  // The parent's rect in the parent's local space; zero size when the parent is no widget.
  Rect ParentRect() const;
  void ApplyLayoutIn(const Rect& parentRect);
  // Lays out this widget and every widget above it; returns this one's rect().
  Rect LayOutChain();
  Rect RectIn(const Rect& parentRect) const;
  // The same two for a widget below a canvas, which is never a root canvas itself: the
  // interface service's pass over a canvas's tree knows that without looking.
  void ApplyLayoutBelowCanvas(const Rect& parentRect);
  Rect RectBelowCanvas(const Rect& parentRect) const;

  Vec2 writtenLocal_;     // localPosition as the last layout left it
  Vec2 writtenAnchored_;  // anchoredPosition then
  bool laidOut_ = false;
  // rect() as the interface service's last pass over the whole tree found it, and that pass's
  // number: while the service draws right after such a pass, nothing has moved since, so the
  // chain above need not be laid out again for every widget drawn.
  Rect passRect_;
  uint32_t pass_ = 0;
  // What that pass laid this widget out from (and where it put it): while all of it holds
  // for every widget, another pass would change nothing.
  struct PassInputs {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, local;
    const Transform* parent = nullptr;
  };
  PassInputs passInputs_;
  void KeepPassInputs();
  bool PassInputsHold() const;
};

}  // namespace cc
