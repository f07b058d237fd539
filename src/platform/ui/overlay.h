#pragma once
// A full-screen colour over everything drawn before it on its canvas (a scene fade). Shown and
// hidden with its object; while shown it takes every touch, as a fade should. An overlay not
// under a canvas draws over all canvases.
#include "platform/ui/graphic.h"

namespace cc {

class Overlay : public Graphic {
 public:
  Overlay();  // black

  float opacity = 1;  // 0 clear .. 1 opaque; multiplies the colour's alpha

  void Show();  // activates its object
  void Hide();  // deactivates its object
  bool shown() const;
  void SetOpacity(float o) { opacity = o; }

  bool Raycast(Vec2 screenPoint) const override;
  void OnCreate() override;

 protected:
  void Draw(RenderSystem& render, const Canvas& canvas) const override;
};

}  // namespace cc
