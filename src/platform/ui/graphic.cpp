/*
 * Works out the final colour, screen rect and hit test that the drawn widgets share. Every size
 * and hit comes from the RectTransform on the same object. Without one the rects are empty and the
 * base hit test fails.
 */
#include "platform/ui/graphic.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/type_registry.h"
#include "platform/ui/rect_transform.h"

namespace cc {

CC_COMPONENT(Graphic) {
  r.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::drawColor() const {
  const Color c = color * tint_;
  return {mathf::Clamp01(c.r), mathf::Clamp01(c.g), mathf::Clamp01(c.b), mathf::Clamp01(c.a)};
}

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

bool Graphic::Raycast(Vec2 screenPoint) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screenPoint);
}

Vec2 Graphic::KeptSize() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  const Rect local = rt->rect();
  const Vec3 scale = transform().lossyScale();
  return {local.width * std::fabs(scale.x), local.height * std::fabs(scale.y)};
}

Rect Graphic::DrawRect(float& rotation, bool& flipX) const {
  rotation = 0;
  flipX = false;
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  if (transform().rotation() == 0) {
    flipX = transform().lossyScale().x < 0;
    return rt->screenRect();
  }
  // The box from screenRect() grows around a turned widget, so the unturned rect is built here
  // from the pivot instead. Layout has to run first, because the position is read from the
  // Transform.
  const_cast<RectTransform*>(rt)->ApplyLayout();
  const Rect local = rt->rect();
  const Vec3 scale = transform().lossyScale();
  const Vec2 size{local.width * std::fabs(scale.x), local.height * std::fabs(scale.y)};
  const Vec2 at = transform().position().xy();
  rotation = transform().rotation();
  flipX = scale.x < 0;
  return {at.x - rt->pivot.x * size.x, at.y - rt->pivot.y * size.y, size.x, size.y};
}

}  // namespace cc
