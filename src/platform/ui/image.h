#pragma once
// A picture (or, without a sprite, a plain coloured rectangle) filling its rect, optionally
// only partly (fillAmount, for bars and cooldown rings) or as a 9-slice panel.
#include "platform/asset.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace cc {

enum class FillMethod : int { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  Asset<Sprite> sprite;  // empty: a rectangle of `color`
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1, with a fill method
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  // Radial360
  bool preserveAspect = false;
  bool sliced = false;    // 9-slice: borders keep their size, the middle stretches
  float sliceBorder = 0;  // sprite pixels, every side

 protected:
  void Draw(RenderSystem& render, const Canvas& canvas) const override;
  void Keep(RenderSystem& render, const Canvas& canvas) const override;
};

}  // namespace cc
