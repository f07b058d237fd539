#pragma once
// A value between minValue and maxValue, dragged along the slider's rect. The fill rect's
// anchors stretch to the value and the handle rect's anchors sit on it. Changing the value
// through SetValue (or a drag) notifies onValueChanged with the new value (bindings whose
// operation takes a float get it) and the code listeners; writing `value` directly does not.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_binding.h"
#include "platform/ui/ui_callbacks.h"

namespace cc {

class RectTransform;

enum class SliderDirection : int { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  std::vector<UiBinding> onValueChanged;

  // Clamped (and rounded with wholeNumbers); notifies when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(mathf::LerpUnclamped(minValue, maxValue, t)); }

  // Attaches a registered operation of a component (as a binding); Remove detaches it.
  void AddListener(Component& target, std::string_view operation);
  void RemoveListener(Component& target, std::string_view operation);
  int AddListener(std::function<void(float)> fn) { return listeners_.Add(std::move(fn)); }
  void RemoveListener(int id) { listeners_.Remove(id); }

  // Moves the fill and the handle to the value (the UiSystem does it before each layout).
  void UpdateVisuals();

 private:
  friend class UiSystem;
  float Clean(float v) const;
  void Set(float v, bool notify);
  void DragTo(Vec2 screenPoint);

  UiCallbacks<float> listeners_;
};

}  // namespace cc
