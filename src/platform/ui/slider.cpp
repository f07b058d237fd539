/*
 * Keeps a number between two bounds and shows it through the anchors of the fill and handle. A
 * drag goes the other way: the pointer's place along the track becomes a fraction from 0 to 1,
 * then a value, and ends in Set, which cleans it, stores it, moves the parts and notifies.
 * UiSystem's layout pass also calls UpdateVisuals, so a directly written value still shows.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/rect_transform.h"

namespace cc {

CC_COMPONENT(Slider) {
  r.Base<Selectable>()
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value)
      .EnumField("direction", &Slider::direction,
                 {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}})
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Op("SetValue", &Slider::SetValue);
}

namespace {

bool Reversed(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
int AxisOf(SliderDirection d) {
  return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom ? 1 : 0;
}
float& At(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

float Slider::Clean(float v) const {
  // Reversed bounds, such as minValue 10 and maxValue 0, are swapped for the clamp.
  v = minValue <= maxValue ? mathf::Clamp(v, minValue, maxValue)
                           : mathf::Clamp(v, maxValue, minValue);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = Clean(v);
  // Compared after cleaning: with wholeNumbers, a drag from 3.1 to 3.4 stays at 3 and notifies
  // nobody.
  if (value == v) return;
  value = v;
  UpdateVisuals();
  if (!notify) return;
  // The value and anchors are already updated here, so a handler that reads the slider sees the
  // new state.
  UiBinding::InvokeAll(onValueChanged, OpArg(v));
  listeners_.Invoke(v);
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}

float Slider::normalizedValue() const {
  if (mathf::Approximately(minValue, maxValue)) return 0;
  return mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::AddListener(Component& target, std::string_view operation) {
  onValueChanged.push_back(UiBinding::To(target, std::string(operation)));
}

void Slider::RemoveListener(Component& target, std::string_view operation) {
  UiBinding::Remove(onValueChanged, target, operation);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const int axis = AxisOf(direction);
  const bool rev = Reversed(direction);
  // At t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; anchors on the other axis are
  // left alone.
  if (RectTransform* fill = fillRect.get()) {
    At(fill->anchorMin, axis) = rev ? 1 - t : 0;
    At(fill->anchorMax, axis) = rev ? 1 : t;
  }
  if (RectTransform* handle = handleRect.get()) {
    At(handle->anchorMin, axis) = rev ? 1 - t : t;
    At(handle->anchorMax, axis) = rev ? 1 - t : t;
  }
}

void Slider::DragTo(Vec2 p) {
  if (!interactable) return;
  // The track is the parent of the handle (or the fill), as sliders are usually built.
  const RectTransform* track = nullptr;
  // The handle's parent is tried first; the fill's is used if that yields no rect.
  for (const RectTransform* part : {handleRect.get(), fillRect.get()}) {
    if (!part || track) continue;
    if (Transform* parent = part->transform().parent())
      track = parent->gameObject().GetComponent<RectTransform>();
  }
  if (!track) track = GetComponent<RectTransform>();
  if (!track) return;
  const Rect r = track->screenRect();
  const int axis = AxisOf(direction);
  const float len = axis == 0 ? r.width : r.height;
  if (len <= 0) return;
  float t = mathf::Clamp01(axis == 0 ? (p.x - r.x) / len : (p.y - r.y) / len);
  // RightToLeft, a pointer a fifth of the way from the left gives 0.8; UpdateVisuals then puts the
  // handle at 1 - 0.8 = 0.2, under the pointer.
  if (Reversed(direction)) t = 1 - t;
  SetNormalizedValue(t);
}

}  // namespace cc
