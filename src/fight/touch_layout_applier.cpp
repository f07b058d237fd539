/*
 * Puts a stored touch layout onto the scene's widgets when the component is created. The layout is
 * loaded for this screen's minimum control size, then its reference-pixel places become anchors
 * given as fractions of the region, so centres keep their share of a screen of another shape.
 * Buttons are placed directly; the stick goes through its joystick's touch area, whose pivot marks
 * where the base and knob sit. Opacity is applied last to each widget, as a factor on its images.
 */
#include "fight/touch_layout_applier.h"

#include "common/pref_keys.h"
#include "fight/joystick_controller.h"
#include "fight/touch_layout.h"
#include "platform/game_object.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace cc {

void TouchLayoutApplier::Place(GameObject& widget, Vec2 centre, float size, Vec2 regionSize) {
  RectTransform* rt = widget.GetComponent<RectTransform>();
  if (!rt || regionSize.x <= 0 || regionSize.y <= 0) return;
  // Both anchors meet at one point, so sizeDelta below is the full size rather than a margin. A
  // centre of 260 in a 1920 wide region gives 0.135.
  const Vec2 at{centre.x / regionSize.x, centre.y / regionSize.y};
  rt->anchorMin = at;
  rt->anchorMax = at;
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = {size, size};
}

// Needs a component under the canvas, whose scale turns screen pixels into reference pixels.
// Without a UiSystem the default dpi stands in, and without a canvas a scale of 1.
float TouchLayoutApplier::MinimumSize(const Component& onCanvas) {
  World& world = onCanvas.world();
  const UiSystem* ui = world.findSystem<UiSystem>();
  const float dpi = ui ? ui->displayDpi() : UiSystem::kDefaultDpi;
  const RectTransform* rt = onCanvas.GetComponent<RectTransform>();
  const Canvas* canvas = rt ? rt->canvas() : onCanvas.GetComponentInParent<Canvas>();
  return TouchLayout::MinimumSize(dpi, canvas ? canvas->scaleFactor() : 1.f);
}

namespace {

// Multiplies rather than sets, so images keep their authored alphas relative to each other.
// Calling it twice on one widget would fade it twice.
void Fade(GameObject* g, float opacity) {
  if (!g) return;
  for (Image* image : g->GetComponentsInChildren<Image>(true)) image->color.a *= opacity;
}

}  // namespace

void TouchLayoutApplier::OnCreate() {
  // A number outside the three kinds falls back to the one-player layout.
  const auto kind = static_cast<TouchLayoutKind>(layout < 0 || layout > 2 ? 0 : layout);
  const TouchLayout l = TouchLayout::Load(world().prefs(), kind, MinimumSize(*this));
  const Vec2 region = l.regionSize();
  const bool floating = world().prefs().GetFloat(prefkeys::kFloatingStick) != 0;

  struct Target {
    GameObject* widget;
    TouchControl control;
  };
  const Target buttons[] = {
      {hitUpButton.get(), TouchControl::HitUp},     {hitDownButton.get(), TouchControl::HitDown},
      {hitLeftButton.get(), TouchControl::HitLeft}, {hitRightButton.get(), TouchControl::HitRight},
      {skillButton.get(), TouchControl::Skill},     {pauseButton.get(), TouchControl::Pause}};
  for (const Target& t : buttons) {
    // A half's layout has no pause place, so a pause button wired there keeps its authored
    // rectangle and alpha.
    if (!t.widget || !l.Has(t.control)) continue;
    const TouchLayout::Place& p = l.place(t.control);
    Place(*t.widget, p.centre, p.size, region);
    Fade(t.widget, l.opacity);
  }

  const TouchLayout::Place& stick = l.place(TouchControl::Stick);
  JoystickController* jc = joystick.get();
  if (jc) {
    jc->floating = floating;
    if (auto* area = jc->GetComponent<RectTransform>()) {
      if (kind == TouchLayoutKind::OnePlayer && !floating) {
        // A fixed stick takes touches only around itself, in a square kFixedAreaScale times its
        // diameter.
        Place(jc->gameObject(), stick.centre, stick.size * kFixedAreaScale, region);
      } else {
        // The zone: a shared screen's half is all the player's; alone, the half the stick is in.
        const bool alone = kind == TouchLayoutKind::OnePlayer;
        const float x0 = alone && stick.centre.x >= region.x * 0.5f ? 0.5f : 0.f;
        const float span = alone ? 0.5f : 1.f;
        area->anchorMin = {x0, 0};
        area->anchorMax = {x0 + span, 1};
        // With the anchors spread apart, zero size and offset make the area fill its zone exactly,
        // whatever pivot is set next.
        area->sizeDelta = {0, 0};
        area->anchoredPosition = {0, 0};
        // Turns the stick's centre from a fraction of the region into a fraction of the zone.
        // Alone at x = 260 of 1920, the zone is the left half and the pivot 0.135 / 0.5 = 0.27; at
        // 1660 it is the right half and (0.865 - 0.5) / 0.5 = 0.73.
        area->pivot = {(stick.centre.x / region.x - x0) / span, stick.centre.y / region.y};
      }
      // The base and the knob sit on the area's pivot.
      for (GameObject* part : {stickBase.get(), stickKnob.get()}) {
        RectTransform* rt = part ? part->GetComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        rt->anchorMin = area->pivot;
        rt->anchorMax = area->pivot;
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {0, 0};
        const float d = part == stickKnob.get() ? stick.size * kKnobScale : stick.size;
        rt->sizeDelta = {d, d};
      }
    }
  }
  // Outside the joystick check, so the stick's pictures fade even when no joystick is set.
  Fade(stickBase.get(), l.opacity);
  Fade(stickKnob.get(), l.opacity);
}

CC_COMPONENT(TouchLayoutApplier) {
  r.Field("layout", &TouchLayoutApplier::layout)
      .Field("joystick", &TouchLayoutApplier::joystick)
      .Field("stickBase", &TouchLayoutApplier::stickBase)
      .Field("stickKnob", &TouchLayoutApplier::stickKnob)
      .Field("hitUpButton", &TouchLayoutApplier::hitUpButton)
      .Field("hitDownButton", &TouchLayoutApplier::hitDownButton)
      .Field("hitLeftButton", &TouchLayoutApplier::hitLeftButton)
      .Field("hitRightButton", &TouchLayoutApplier::hitRightButton)
      .Field("skillButton", &TouchLayoutApplier::skillButton)
      .Field("pauseButton", &TouchLayoutApplier::pauseButton);
}

}  // namespace cc
