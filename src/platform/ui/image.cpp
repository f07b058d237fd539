/*
 * Draws a sprite or a plain rectangle into the widget's rect, whole or cut down to a fill amount.
 * A partial fill never resizes the picture: the whole of it is drawn under a clip, so a bar
 * uncovers its art instead of squeezing it. Keep builds the same aspect and border options as
 * Draw, but ignores colour and fill, so an image that is still clear or empty gets its art ready
 * too.
 */
#include "platform/ui/image.h"

#include <cmath>

#include "platform/render/render_system.h"
#include "platform/type_registry.h"
#include "platform/ui/canvas.h"

namespace cc {

// The numbers beside the fill names are the values of FillMethod, so a change of order in that
// enum has to be made here too.
CC_COMPONENT(Image) {
  r.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .EnumField("fillMethod", &Image::fillMethod,
                 {{"none", 0}, {"horizontal", 1}, {"vertical", 2}, {"radial360", 3}})
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("sliced", &Image::sliced)
      .Field("sliceBorder", &Image::sliceBorder);
}

namespace {

// Whether a point at (dx, dy) from the centre lies in the filled part of a radial fill.
bool InRadialFill(float dx, float dy, float originDeg, bool clockwise, float sweepDeg) {
  // The angle runs counter-clockwise from the right, and rel is how far the fill travels from its
  // origin to reach the point. Clockwise from the top (90), a point to the right (0) gives 90, so
  // it is filled from an amount of 0.25 on.
  const float phi = std::atan2(dy, dx) * mathf::kRad2Deg;
  float rel = clockwise ? originDeg - phi : phi - originDeg;
  rel = std::fmod(rel, 360.f);
  if (rel < 0) rel += 360.f;
  return rel <= sweepDeg;
}

}  // namespace

void Image::Keep(RenderSystem& render, const Canvas& canvas) const {
  const Sprite* s = sprite.get(world());
  const Vec2 size = KeptSize();
  if (!s || size.x <= 0 || size.y <= 0) return;
  SpriteDrawOptions o;
  o.preserveAspect = preserveAspect;
  if (sliced && sliceBorder > 0) {
    o.borderLeft = o.borderBottom = o.borderRight = o.borderTop = sliceBorder;
    o.borderScale = canvas.scaleFactor();
  }
  render.KeepSprite(s, {0, 0, size.x, size.y}, o);
}

void Image::Draw(RenderSystem& render, const Canvas& canvas) const {
  float rotation = 0;
  bool flipX = false;
  const Rect r = DrawRect(rotation, flipX);
  if (r.width <= 0 || r.height <= 0) return;
  const Color c = drawColor();
  if (c.a <= 0) return;
  const float amount = fillMethod == FillMethod::None ? 1.f : mathf::Clamp01(fillAmount);
  if (amount <= 0) return;

  const Sprite* s = sprite.get(world());
  SpriteDrawOptions o;
  o.tint = c;
  o.rotation = rotation;
  o.flipX = flipX;
  o.preserveAspect = preserveAspect;
  if (sliced && sliceBorder > 0) {
    o.borderLeft = o.borderBottom = o.borderRight = o.borderTop = sliceBorder;
    o.borderScale = canvas.scaleFactor();
  }
  auto drawWhole = [&] {
    if (s)
      render.DrawSprite(s, r, o);
    else
      render.FillRect(r, c);
  };

  if (amount >= 1) return drawWhole();
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      const float w = r.width * amount;
      // With origin 1 the strip hangs from the right edge: a width of 200 at amount 0.25 clips to
      // 50 pixels starting at r.x + 150.
      render.PushClip({fillOrigin == 1 ? r.x + r.width - w : r.x, r.y, w, r.height});
      drawWhole();
      render.PopClip();
      return;
    }
    case FillMethod::Vertical: {
      const float h = r.height * amount;
      render.PushClip({r.x, fillOrigin == 1 ? r.y + r.height - h : r.y, r.width, h});
      drawWhole();
      render.PopClip();
      return;
    }
    case FillMethod::Radial360: {
      // The render service clips to rectangles only, so the wedge is drawn as runs of thin
      // strips; at 2 pixels the steps do not show.
      static constexpr float kOrigins[4] = {-90, 0, 90, 180};
      // The double remainder keeps the index in 0..3 for negative origins too: -1 becomes 3, the
      // left.
      const float origin = kOrigins[((fillOrigin % 4) + 4) % 4];
      const float sweep = amount * 360.f;
      const Vec2 centre = r.center();
      constexpr float kStep = 2;
      for (float y = r.y; y < r.y + r.height; y += kStep) {
        const float h = std::min(kStep, r.y + r.height - y);
        const float dy = y + h / 2 - centre.y;
        float runStart = 0;
        bool inRun = false;
        for (float x = r.x;; x += kStep) {
          // The loop takes one step at or past the right edge, which counts as outside, so a run
          // still open there is closed and drawn before the row ends.
          const bool end = x >= r.x + r.width;
          const bool inside =
              !end && InRadialFill(x + kStep / 2 - centre.x, dy, origin, fillClockwise, sweep);
          if (inside && !inRun) {
            runStart = x;
            inRun = true;
          } else if (!inside && inRun) {
            render.PushClip({runStart, y, std::min(x, r.x + r.width) - runStart, h});
            drawWhole();
            render.PopClip();
            inRun = false;
          }
          if (end) break;
        }
      }
      return;
    }
    case FillMethod::None:
      return drawWhole();
  }
}

}  // namespace cc
