/*
 * Moves a content widget behind a viewport by changing its anchoredPosition, from drags, wheel
 * steps, normalized positions and leftover speed. Bounds and pointer positions are first brought
 * into the units of the content's parent, where CalculateOffset tells how far a move would leave a
 * gap at an edge. BeginDrag has to come before Drag, and EndDrag leaves the speed for OnLateUpdate
 * to spend. That late step also springs the content back and reports changes, whichever method
 * caused them.
 */
#include "platform/ui/scroll_view.h"

#include <cmath>
#include <limits>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"

namespace cc {

CC_COMPONENT(ScrollView) {
  r.Field("content", &ScrollView::content)
      .Field("viewport", &ScrollView::viewport)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical)
      .EnumField("movementType", &ScrollView::movementType,
                 {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}})
      .Field("elasticity", &ScrollView::elasticity)
      .Field("inertia", &ScrollView::inertia)
      .Field("decelerationRate", &ScrollView::decelerationRate)
      .Field("scrollSensitivity", &ScrollView::scrollSensitivity)
      .Field("onValueChanged", &ScrollView::onValueChanged)
      .Op("SetHorizontalNormalizedPosition", &ScrollView::SetHorizontalNormalizedPosition)
      .Op("SetVerticalNormalizedPosition", &ScrollView::SetVerticalNormalizedPosition)
      .Op("StopMovement", &ScrollView::StopMovement);
}

namespace {

float& At(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// How far a drag beyond an end shows: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  // The result nears viewSize but never reaches it. Pulling 100 past the end of a view of 400
  // shows as about 48.
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.f : 1.f);
}

// A critically damped spring towards target (the usual smooth-damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float originalTo = target;
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True once the step has reached or passed the target. The output then stops exactly there with
  // no speed left, so the spring does not swing over.
  if ((originalTo - current > 0) == (output > originalTo)) {
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : 0;
  }
  return output;
}

}  // namespace

Vec2 ScrollView::contentPosition() const {
  const RectTransform* c = content.get();
  return c ? c->anchoredPosition : Vec2{};
}

Vec2 ScrollView::ScreenToParent(Vec2 screen) const {
  const RectTransform* c = content.get();
  // Only the scale is undone, not the position. That is enough because callers use differences
  // between points converted the same way. An axis with zero scale is left undivided.
  Vec3 s{1, 1, 1};
  if (c)
    if (Transform* p = c->transform().parent()) s = p->lossyScale();
  return {s.x != 0 ? screen.x / s.x : screen.x, s.y != 0 ? screen.y / s.y : screen.y};
}

bool ScrollView::ComputeBounds(Bounds2& view, Bounds2& bounds) const {
  const RectTransform* c = content.get();
  const RectTransform* vp = viewport ? viewport.get() : GetComponent<RectTransform>();
  if (!c || !vp) return false;
  const Rect vs = vp->screenRect();
  const Rect cs = c->screenRect();
  view = {ScreenToParent({vs.x, vs.y}), ScreenToParent({vs.x + vs.width, vs.y + vs.height})};
  bounds = {ScreenToParent({cs.x, cs.y}), ScreenToParent({cs.x + cs.width, cs.y + cs.height})};
  // Content smaller than the view behaves as if padded to the view's size about its pivot.
  for (int axis = 0; axis < 2; ++axis) {
    // A content height of 300 in a view of 400 with the pivot at the top (1) gets all 100 added
    // below, so it rests against the top edge.
    const float excess = At(view.size(), axis) - At(bounds.size(), axis);
    if (excess > 0) {
      At(bounds.min, axis) -= excess * At(c->pivot, axis);
      At(bounds.max, axis) += excess * (1 - At(c->pivot, axis));
    }
  }
  return true;
}

Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == ScrollMovement::Unrestricted) return offset;
  Bounds2 view, b;
  if (!ComputeBounds(view, b)) return offset;
  // The bounds are those of the content where it is now, so delta has to be measured from the
  // current position. With a view from 0 to 400, content that would span 30 to 830 gives -30.
  // Padding makes the content at least as large as the view, so at most one side can show a gap.
  const Vec2 min = b.min + delta, max = b.max + delta;
  if (horizontal) {
    if (min.x > view.min.x)
      offset.x = view.min.x - min.x;
    else if (max.x < view.max.x)
      offset.x = view.max.x - max.x;
  }
  if (vertical) {
    if (max.y < view.max.y)
      offset.y = view.max.y - max.y;
    else if (min.y > view.min.y)
      offset.y = view.min.y - min.y;
  }
  return offset;
}

void ScrollView::SetContentPosition(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  // An axis that does not scroll keeps its present value, whatever the caller computed for it.
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  c->anchoredPosition = p;
}

float ScrollView::Normalized(int axis) const {
  Bounds2 view, b;
  if (!ComputeBounds(view, b)) return 0;
  const float hidden = At(b.size(), axis) - At(view.size(), axis);
  // Nothing is hidden, so a division would be by zero or less; the answer is one end or the other.
  if (hidden <= 0) return At(view.min, axis) > At(b.min, axis) ? 1.f : 0.f;
  // 0 is the left or bottom end and 1 the right or top. With 400 hidden and the content starting
  // 100 before the view, this gives 0.25.
  return (At(view.min, axis) - At(b.min, axis)) / hidden;
}

void ScrollView::SetNormalized(int axis, float v) {
  RectTransform* c = content.get();
  Bounds2 view, b;
  if (!c || !ComputeBounds(view, b)) return;
  const float hidden = At(b.size(), axis) - At(view.size(), axis);
  const float contentMin = At(view.min, axis) - v * hidden;
  // Only the distance between the wanted and present edge is applied. With the view at 0, 400
  // hidden and v = 1 the content should start at -400; if it starts at -100, anchoredPosition
  // changes by -300.
  const float target = At(c->anchoredPosition, axis) + contentMin - At(b.min, axis);
  // Setting a position that already holds leaves the speed alone, so repeating the same value does
  // not halt a glide.
  if (std::fabs(At(c->anchoredPosition, axis) - target) > 0.01f) {
    At(c->anchoredPosition, axis) = target;
    At(velocity_, axis) = 0;
  }
}

float ScrollView::horizontalNormalizedPosition() const {
  return Normalized(0);
}
void ScrollView::SetHorizontalNormalizedPosition(float v) {
  SetNormalized(0, v);
}
float ScrollView::verticalNormalizedPosition() const {
  return Normalized(1);
}
void ScrollView::SetVerticalNormalizedPosition(float v) {
  SetNormalized(1, v);
}

void ScrollView::AddListener(Component& target, std::string_view operation) {
  onValueChanged.push_back(UiBinding::To(target, std::string(operation)));
}

void ScrollView::RemoveListener(Component& target, std::string_view operation) {
  UiBinding::Remove(onValueChanged, target, operation);
}

void ScrollView::BeginDrag(Vec2 screenPoint) {
  if (!content) return;
  // Catching the content stops any glide left from before.
  velocity_ = {};
  dragging_ = true;
  dragStartPointer_ = ScreenToParent(screenPoint);
  dragStartContent_ = contentPosition();
}

void ScrollView::Drag(Vec2 screenPoint) {
  if (!dragging_ || !content) return;
  Bounds2 view, b;
  if (!ComputeBounds(view, b)) return;
  // Measured from the start of the drag rather than added up per call, so the content meets the
  // pointer again after being held back at an end.
  Vec2 p = dragStartContent_ + (ScreenToParent(screenPoint) - dragStartPointer_);
  const Vec2 offset = CalculateOffset(p - contentPosition());
  p += offset;
  if (movementType == ScrollMovement::Elastic) {
    // The offset has already put p at the end; taking away the smaller rubber distance, which has
    // the offset's sign, lets it show a little beyond.
    if (offset.x != 0) p.x -= RubberDelta(offset.x, view.size().x);
    if (offset.y != 0) p.y -= RubberDelta(offset.y, view.size().y);
  }
  SetContentPosition(p);
}

void ScrollView::EndDrag() {
  dragging_ = false;
}

void ScrollView::Scroll(Vec2 steps) {
  if (!content) return;
  // Positive vertical steps lower the content, bringing what lies above into view.
  Vec2 delta{steps.x, -steps.y};
  // A vertical-only list scrolls with a sideways wheel too, and the other way round.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vec2 p = contentPosition() + delta * scrollSensitivity;
  if (movementType == ScrollMovement::Clamped) p += CalculateOffset(p - contentPosition());
  SetContentPosition(p);
  // Makes the spring in OnLateUpdate three times slower for the coming step, so wheel steps past
  // an end are not pulled back at full strength.
  scrolling_ = true;
}

void ScrollView::ScrollIntoView(const Rect& r, float margin) {
  const RectTransform* vp = viewport ? viewport.get() : GetComponent<RectTransform>();
  if (!content || !vp) return;
  const Rect v = vp->screenRect();
  Vec2 move;  // screen pixels the content moves
  // Along x the left edge wins, along y (up) the top one.
  const float rx0 = r.x - margin, rx1 = r.x + r.width + margin;
  // Something too wide for the view is lined up by its left edge. Otherwise only the overhang is
  // moved: in a view from 0 to 400, a right edge at 450 with its margin gives -50.
  if (rx1 - rx0 > v.width || rx0 < v.x)
    move.x = v.x - rx0;
  else if (rx1 > v.x + v.width)
    move.x = v.x + v.width - rx1;
  const float ry0 = r.y - margin, ry1 = r.y + r.height + margin;
  if (ry1 - ry0 > v.height || ry1 > v.y + v.height)
    move.y = v.y + v.height - ry1;
  else if (ry0 < v.y)
    move.y = v.y - ry0;
  if (!horizontal) move.x = 0;
  if (!vertical) move.y = 0;
  StopMovement();
  if (move == Vec2{}) return;
  Vec2 p = contentPosition() + ScreenToParent(move);
  // Never past an end: a widget at the very edge of the content gets what margin there is.
  p += CalculateOffset(p - contentPosition());
  SetContentPosition(p);
}

void ScrollView::OnLateUpdate() {
  if (!content) return;
  // Unscaled time keeps the list moving while the game's time is slowed or stopped.
  const float dt = world().unscaledDeltaTime();
  const Vec2 offset = CalculateOffset({});
  if (dt > 0 && !dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 p = contentPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (!(axis == 0 ? horizontal : vertical)) {
        At(velocity_, axis) = 0;
        continue;
      }
      float& v = At(velocity_, axis);
      if (movementType == ScrollMovement::Elastic && At(offset, axis) != 0) {
        // The spring starts from the speed the content already has, so a fling carries on past the
        // end before it returns.
        const float smooth = scrolling_ ? elasticity * 3 : elasticity;
        At(p, axis) = SmoothDamp(At(p, axis), At(p, axis) + At(offset, axis), v, smooth, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // The rate is what remains of the speed after one second, which makes the glide
        // independent of frame rate: 0.25 halves it in half a second.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        At(p, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == ScrollMovement::Clamped) p += CalculateOffset(p - contentPosition());
    SetContentPosition(p);
  }
  if (dragging_ && inertia && dt > 0) {
    // Speed is blended over several frames, so one jerky frame does not decide the fling. It needs
    // last frame's prevPosition_, so it must run before that is overwritten below.
    const Vec2 fresh = (contentPosition() - prevPosition_) / dt;
    velocity_ = mathf::Lerp(velocity_, fresh, dt * 10);
  }

  Bounds2 view, b;
  // Measured again because the content may have moved above. Comparing the bounds as well as the
  // position also catches a resized view or content.
  if (!ComputeBounds(view, b)) return;
  const Vec2 pos = contentPosition();
  const bool changed = view != prevView_ || b != prevContent_ || pos != prevPosition_;
  prevView_ = view;
  prevContent_ = b;
  prevPosition_ = pos;
  scrolling_ = false;
  if (!hasPrev_) {
    hasPrev_ = true;  // the first look is where the view starts, not a change
    return;
  }
  if (!changed) return;
  const Vec2 np = normalizedPosition();
  // Bindings take a single number: y for a vertical-only view, x for any other. The listeners get
  // both axes.
  UiBinding::InvokeAll(onValueChanged, OpArg(vertical && !horizontal ? np.y : np.x));
  listeners_.Invoke(np);
}

}  // namespace cc
