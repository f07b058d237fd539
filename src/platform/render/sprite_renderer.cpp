/*
 * Turns a sprite's pixel size into a quad around its pivot, carries that quad through the object's
 * transform, and boxes the result. Each step builds on the one before, so a missing sprite or a
 * non-positive pixelsPerUnit stops them all.
 */
#include "platform/render/sprite_renderer.h"

#include <algorithm>

#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

CC_COMPONENT(SpriteRenderer) {
  r.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
      .Field("pivot", &SpriteRenderer::pivot)
      .Field("flipX", &SpriteRenderer::flipX);
}

const Sprite* SpriteRenderer::loadedSprite() const {
  return sprite.get(world());
}

bool SpriteRenderer::LocalCorners(Vec2 out[4]) const {
  const Sprite* s = loadedSprite();
  if (!s || pixelsPerUnit <= 0) return false;
  // A 200x100 pixel sprite at 100 pixels per unit is 2x1 units; pivot (0.5, 0.5) then puts x in
  // -1..1 and y in -0.5..0.5.
  const Vec2 size = s->size() / pixelsPerUnit;
  float left = -pivot.x * size.x, right = (1 - pivot.x) * size.x;
  const float bottom = -pivot.y * size.y, top = (1 - pivot.y) * size.y;
  // Negating both edges mirrors about x = 0, the pivot, so left ends up greater than right and the
  // corners' winding reverses.
  if (flipX) {
    left = -left;
    right = -right;
  }
  out[0] = {left, bottom};
  out[1] = {right, bottom};
  out[2] = {right, top};
  out[3] = {left, top};
  return true;
}

bool SpriteRenderer::WorldCorners(Vec2 out[4]) const {
  if (!LocalCorners(out)) return false;
  const Transform::Affine m = transform().localToWorld();
  for (int i = 0; i < 4; ++i) out[i] = m.Apply(out[i]);
  return true;
}

Bounds SpriteRenderer::bounds() const {
  Vec2 c[4];
  if (!WorldCorners(c)) return {transform().position().xy(), {}};
  Vec2 lo = c[0], hi = c[0];
  // Rotation or mirroring can make any corner the extreme one, so all four are compared.
  for (int i = 1; i < 4; ++i) {
    lo = {std::min(lo.x, c[i].x), std::min(lo.y, c[i].y)};
    hi = {std::max(hi.x, c[i].x), std::max(hi.y, c[i].y)};
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace cc
