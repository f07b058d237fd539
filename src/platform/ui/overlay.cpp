/*
 * Fills the canvas's screen area with one colour and claims any touch while its object is active.
 * Opacity plays no part in the touch test, so a fade at 0 draws nothing yet still takes the press.
 * One created without a canvas above it registers itself with the interface service.
 */
#include "platform/ui/overlay.h"

#include "platform/game_object.h"
#include "platform/render/render_system.h"
#include "platform/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace cc {

CC_COMPONENT(Overlay) {
  r.Base<Graphic>()
      .Field("opacity", &Overlay::opacity)
      .Op("Show", &Overlay::Show)
      .Op("Hide", &Overlay::Hide);
}

Overlay::Overlay() {
  color = Color::Black();
}

void Overlay::Show() {
  gameObject().SetActive(true);
}
void Overlay::Hide() {
  gameObject().SetActive(false);
}
bool Overlay::shown() const {
  return gameObject().activeInHierarchy();
}

bool Overlay::Raycast(Vec2 /*screenPoint*/) const {
  return shown();
}

void Overlay::OnCreate() {
  if (!GetComponentInParent<Canvas>())
    if (UiSystem* ui = world().findSystem<UiSystem>()) ui->RegisterLoose(*this);
}

void Overlay::Draw(RenderSystem& render, const Canvas& canvas) const {
  Color c = drawColor();
  // Multiplies the clamped alpha: a colour at 0.5 with opacity 0.5 fills at 0.25.
  c.a *= mathf::Clamp01(opacity);
  if (c.a <= 0) return;
  const Vec2 s = canvas.screenSize();
  render.FillRect({0, 0, s.x, s.y}, c);
}

}  // namespace cc
