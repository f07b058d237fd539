#pragma once
// Draws a sprite in the world at its object's transform.
#include <string>

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/sprite.h"

namespace cc {

class SpriteRenderer : public Component {
 public:
  Asset<Sprite> sprite;       // .svg or .png under content/
  Color color;                // tint, multiplied with the art; alpha fades it
  int sortingOrder = 0;       // higher draws later (on top); ties keep creation order
  float pixelsPerUnit = 100;  // sprite pixels per world unit
  Vec2 pivot{0.5f, 0.5f};     // the object's origin within the sprite, 0..1 from bottom-left
  bool flipX = false;         // mirrors the art about the pivot

  // World-space box around the drawn sprite through the whole transform chain (rotation and
  // negative scales included). Empty (zero extents at the object's position) without a sprite.
  Bounds bounds() const;
  // The sprite's corners in the object's local space: bottom-left, bottom-right, top-right,
  // top-left (mirrored by flipX). False without a loadable sprite.
  bool LocalCorners(Vec2 out[4]) const;
  // The same corners in world space.
  bool WorldCorners(Vec2 out[4]) const;
  const Sprite* loadedSprite() const;

  // The picture is read as the renderer joins the world (a copy made for a pool too), not at
  // its first showing.
  void OnCreate() override { loadedSprite(); }
};

}  // namespace cc
