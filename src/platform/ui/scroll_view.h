#pragma once
// A scrolling area: the content rect moves inside the viewport when dragged, glides on with
// inertia after release, and is held within the viewport elastically (or clamped). Positions
// are normalised: horizontal 0 = left end, 1 = right end; vertical 0 = bottom, 1 = top.
// onValueChanged fires in the late tick of any frame in which the position changed, by a drag,
// the glide or code (bindings whose operation takes a float get the vertical position when only
// vertical is set, else the horizontal one). Motion uses real time, like the other widgets.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui/ui_binding.h"
#include "platform/ui/ui_callbacks.h"

namespace cc {

class RectTransform;

enum class ScrollMovement : int { Unrestricted, Elastic, Clamped };

class ScrollView : public Component {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: this object's own rect
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;  // seconds to spring back from beyond an end
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second of gliding
  float scrollSensitivity = 30;     // reference pixels per mouse-wheel step
  std::vector<UiBinding> onValueChanged;

  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  Vec2 normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
  }
  Vec2 velocity() const { return velocity_; }  // reference pixels per second
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  // Moves the content the least that brings a screen rect (a widget inside it) into the
  // viewport, `margin` screen pixels in from its edges (the top or left edge first when the rect
  // is larger than the view), and stops any glide. Only along the axes that scroll.
  void ScrollIntoView(const Rect& screenRect, float margin = 0);
  bool dragging() const { return dragging_; }

  void AddListener(Component& target, std::string_view operation);
  void RemoveListener(Component& target, std::string_view operation);
  int AddListener(std::function<void(Vec2)> fn) { return listeners_.Add(std::move(fn)); }
  void RemoveListener(int id) { listeners_.Remove(id); }

  void OnLateUpdate() override;

 private:
  friend class UiSystem;
  struct Bounds2 {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    bool operator==(const Bounds2&) const = default;
  };
  // Both in the content's parent space (reference pixels).
  bool ComputeBounds(Bounds2& view, Bounds2& contentBounds) const;
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 p);
  Vec2 contentPosition() const;
  void SetNormalized(int axis, float v);
  float Normalized(int axis) const;
  Vec2 ScreenToParent(Vec2 screenDelta) const;

  void BeginDrag(Vec2 screenPoint);
  void Drag(Vec2 screenPoint);
  void EndDrag();
  void Scroll(Vec2 wheelSteps);

  UiCallbacks<Vec2> listeners_;
  Vec2 velocity_;
  bool dragging_ = false;
  bool scrolling_ = false;
  Vec2 dragStartPointer_, dragStartContent_;
  Vec2 prevPosition_;
  Bounds2 prevView_, prevContent_;
  bool hasPrev_ = false;
};

}  // namespace cc
