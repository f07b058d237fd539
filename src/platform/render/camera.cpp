/*
 * Converts between world units and screen pixels, and picks the camera to show. The mapping, its
 * inverse and the visible rectangle all use the same scale and the same centre, the transform's
 * position plus viewOffset, so they must change together.
 */
#include "platform/render/camera.h"

#include "platform/render/render_system.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

CC_COMPONENT(Camera) {
  r.Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("minAspect", &Camera::minAspect);
}

Vec2 Camera::screenSize() const {
  if (const auto* rs = world().findSystem<RenderSystem>()) return rs->screenSize();
  return {RenderSystem::kReferenceWidth, RenderSystem::kReferenceHeight};
}

float Camera::pixelsPerUnit() const {
  // The floor keeps a zero or negative size from dividing by zero or flipping the picture.
  const float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
  const Vec2 screen = screenSize();
  const float byHeight = screen.y / (2 * size);
  // With size 5, minAspect 1.5 and a 900×1200 screen, 900 is below 1800, so the scale is 900 / 15
  // = 60 instead of 120 and 15 units fit across.
  if (minAspect > 0 && screen.x > 0 && screen.x < screen.y * minAspect)
    return screen.x / (2 * size * minAspect);
  return byHeight;
}

Camera::ScreenMapping Camera::screenMapping() const {
  return {transform().position().xy() + viewOffset, pixelsPerUnit(), screenSize() * 0.5f};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 s) const {
  const Vec2 centre = transform().position().xy() + viewOffset;
  return (s - screenSize() * 0.5f) / pixelsPerUnit() + centre;
}

Rect Camera::worldRect() const {
  const Vec2 half = screenSize() * (0.5f / pixelsPerUnit());
  const Vec2 c = transform().position().xy() + viewOffset;
  return {c.x - half.x, c.y - half.y, half.x * 2, half.y * 2};
}

Camera* Camera::main(World& world) {
  Camera* first = nullptr;
  for (Component* c : world.liveComponents()) {
    auto* cam = ComponentAs<Camera>(c);
    if (!cam || !cam->isActiveAndEnabled()) continue;
    // A tagged camera wins at once, even after untagged ones; the first enabled camera is only the
    // fallback.
    if (cam->gameObject().CompareTag("MainCamera")) return cam;
    if (!first) first = cam;
  }
  return first;
}

}  // namespace cc
