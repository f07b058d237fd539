/*
 * Turns a button's interaction state into the tint of its image, and runs its click actions. On an
 * update the state is read from the UiSystem, mapped to a colour and multiplied, and the shown
 * colour then fades towards the result. The start, goal and elapsed time of the fade are kept
 * between updates, so OnUpdate must keep running for a fade to finish.
 */
#include "platform/ui/button.h"

#include "platform/game_object.h"
#include "platform/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace cc {

CC_COMPONENT(Button) {
  r.Base<Selectable>()
      .Field("normalColor", &Button::normalColor)
      .Field("highlightedColor", &Button::highlightedColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("selectedColor", &Button::selectedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Field("colorMultiplier", &Button::colorMultiplier)
      .Field("fadeDuration", &Button::fadeDuration)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("onClick", &Button::onClick)
      .Op("Click", &Button::Click);
}

namespace {

// Alpha is scaled too, so a multiplier of 0.5 also halves the opacity.
Color Scaled(const Color& c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a * k};
}

}  // namespace

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  UiBinding::InvokeAll(onClick);
  listeners_.Invoke();
}

Image* Button::target() const {
  if (Image* i = targetGraphic.get()) return i;
  return GetComponent<Image>();
}

ButtonState Button::state() const {
  if (!interactable) return ButtonState::Disabled;
  const UiSystem* ui = world().findSystem<UiSystem>();
  if (!ui) return ButtonState::Normal;
  if (ui->IsPressing(gameObject())) return ButtonState::Pressed;
  if (ui->selected() == &gameObject()) return ButtonState::Selected;
  if (ui->hovered() == &gameObject()) return ButtonState::Highlighted;
  return ButtonState::Normal;
}

Color Button::StateColor(ButtonState s) const {
  switch (s) {
    case ButtonState::Normal:
      return normalColor;
    case ButtonState::Highlighted:
      return highlightedColor;
    case ButtonState::Pressed:
      return pressedColor;
    case ButtonState::Selected:
      return selectedColor;
    case ButtonState::Disabled:
      return disabledColor;
  }
  return normalColor;
}

void Button::OnStart() {
  ApplyTint(0, true);
  lastFrame_ = world().frameCount();
}

void Button::OnUpdate() {
  // A button coming back after being hidden shows its state at once, not a fade from whatever
  // it showed when it went.
  const bool resumed = world().frameCount() - lastFrame_ > 1;
  // Stored after the gap is measured: updates on frames 10 and 11 differ by 1, while 10 and 14
  // differ by 4 and skip the fade.
  lastFrame_ = world().frameCount();
  ApplyTint(world().unscaledDeltaTime(), resumed);
}

void Button::ApplyTint(float realDelta, bool instant) {
  Image* img = target();
  if (!img) return;
  const Color want = Scaled(StateColor(state()), colorMultiplier);
  if (instant || !hasTint_ || fadeDuration <= 0) {
    fadeFrom_ = fadeTo_ = shown_ = want;
    fadeElapsed_ = fadeDuration;
    hasTint_ = true;
  } else {
    if (!(want == fadeTo_)) {
      // Starting from the colour on screen keeps a change in mid-fade from jumping.
      fadeFrom_ = shown_;
      fadeTo_ = want;
      fadeElapsed_ = 0;
    }
    // The duration is above zero here, so the division holds. With 0.1 s and 0.04 s frames the
    // fraction runs 0.4, 0.8, then 1 by the clamp.
    fadeElapsed_ = std::min(fadeElapsed_ + realDelta, fadeDuration);
    shown_ = Color::Lerp(fadeFrom_, fadeTo_, fadeElapsed_ / fadeDuration);
  }
  img->SetTint(shown_);
}

}  // namespace cc
