#pragma once
// Base of the drawn widgets (Image, Text, Overlay): a colour, and whether it takes touches.
// A button's colour transition multiplies in through tint(), leaving `color` as authored.
#include "platform/component.h"
#include "platform/math.h"

namespace cc {

class RectTransform;
class RenderSystem;
class Canvas;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;  // takes touches (an invisible image can be a touch area)

  // What is drawn: color × tint, each channel clamped to 0..1.
  Color drawColor() const;
  const Color& tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }
  RectTransform* rectTransform() const;

  // Whether a touch at this screen point lands on the widget.
  virtual bool Raycast(Vec2 screenPoint) const;

 protected:
  friend class UiSystem;
  // Draws into the frame; `canvas` is the root canvas (for the scale).
  virtual void Draw(RenderSystem& render, const Canvas& canvas) const = 0;
  // Names the art and text the widget draws at its size now, hidden or not, so the renderer
  // has them ready before the widget first shows (RenderSystem::KeepSprite, KeepText).
  virtual void Keep(RenderSystem&, const Canvas&) const {}
  // The size the widget's rect has on screen now, in pixels, whether or not it is shown.
  Vec2 KeptSize() const;
  // The rect to draw into, in screen pixels, before rotation: its size scaled by the Transform
  // chain and placed by the pivot; rotation (degrees) and mirroring come out separately.
  Rect DrawRect(float& rotation, bool& flipX) const;

 private:
  Color tint_ = Color::White();
};

}  // namespace cc
