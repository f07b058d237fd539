#pragma once
// The root of a screen-space interface. Its subtree is laid out in the reference resolution
// (1920×1080 unless set), scaled to the screen. MatchWidthOrHeight follows the width and the
// height logarithmically by matchWidthOrHeight (0: width only, 1: height only, 0.5: both
// evenly). Expand fits the whole reference area inside the screen and grows the canvas past it
// on the longer side, so a layout authored at 16:9 never overlaps itself on a tall or very wide
// screen: edge-anchored widgets move out with the edges and keep their size.
// Canvases draw by sortingOrder (higher on top); inside one, later siblings and children draw
// over earlier ones and parents, and the topmost widget takes a touch.
#include "platform/component.h"
#include "platform/math.h"

namespace cc {

enum class ScreenMatchMode : int { MatchWidthOrHeight, Expand };

class Canvas : public Component {
 public:
  Canvas() = default;
  ~Canvas() override;

  int sortingOrder = 0;
  Vec2 referenceResolution{1920, 1080};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;  // MatchWidthOrHeight only

  // Screen pixels per reference pixel on the current screen.
  float scaleFactor() const;
  // The canvas rect in reference pixels (the screen divided by the scale).
  Vec2 size() const;
  Vec2 screenSize() const;
  // A canvas inside another one is laid out and drawn as part of it; the root sets the scale.
  bool isRootCanvas() const;
  Canvas* rootCanvas();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  friend class UiSystem;
  friend class RectTransform;
  // Puts the Transform of a root canvas at the screen centre with the scale.
  void Fit();
};

}  // namespace cc
