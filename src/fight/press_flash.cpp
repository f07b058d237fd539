/*
 * Runs the flash's alpha from a countdown that a press refills and the updates drain.
 */
#include "fight/press_flash.h"

#include <algorithm>

#include "platform/type_registry.h"
#include "platform/ui/image.h"
#include "platform/world.h"

namespace cc {

void PressFlash::OnCreate() {
  if (Image* f = flash.get()) {
    // Read before the zeroing below, or presses would light up to 0.
    peak_ = f->color.a;
    f->color.a = 0;
  }
}

void PressFlash::OnPointerDown(const PointerEvent&) {
  left_ = seconds;
  if (Image* f = flash.get()) f->color.a = peak_;
}

void PressFlash::OnUpdate() {
  if (left_ <= 0) return;
  left_ = std::max(0.f, left_ - world().unscaledDeltaTime());
  // Linear: with 0.09 of 0.18 s left, half of peak_.
  if (Image* f = flash.get()) f->color.a = seconds > 0 ? peak_ * left_ / seconds : 0;
}

CC_COMPONENT(PressFlash) {
  r.Field("flash", &PressFlash::flash).Field("seconds", &PressFlash::seconds);
}

}  // namespace cc
