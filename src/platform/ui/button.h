#pragma once
// A pressable widget: a tap that starts and ends on it clicks it, calling the onClick bindings.
// Its target image shows the state through a colour set (tinting the image's own colour),
// fading to a new state's colour over fadeDuration of real time (it works while the game is
// paused). States, in priority order: disabled (not interactable), pressed (a pointer pressed
// on it and is over it, or the activate key is held on it), selected (the last widget pressed,
// or the one keyboard or gamepad navigation has focused), highlighted (the mouse hovers),
// normal.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_binding.h"
#include "platform/ui/ui_callbacks.h"

namespace cc {

class Image;

enum class ButtonState : int { Normal, Highlighted, Pressed, Selected, Disabled };

class Button : public Selectable {
 public:
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // real seconds
  Ref<Image> targetGraphic;   // empty: the Image on this object
  std::vector<UiBinding> onClick;

  // Clicks as a tap would: calls onClick (then code listeners) when interactable and active.
  void Click();
  int AddListener(std::function<void()> fn) { return listeners_.Add(std::move(fn)); }
  void RemoveListener(int id) { listeners_.Remove(id); }

  ButtonState state() const;
  // The colour of a state (before the multiplier).
  Color StateColor(ButtonState s) const;
  Image* target() const;

  void OnStart() override;
  void OnUpdate() override;

 private:
  void ApplyTint(float realDelta, bool instant);

  UiCallbacks<> listeners_;
  Color fadeFrom_, fadeTo_, shown_;
  float fadeElapsed_ = 0;
  bool hasTint_ = false;
  int64_t lastFrame_ = 0;
};

}  // namespace cc
