#pragma once
// A text label in its rect. An Outline or Shadow component on the same object adds the effect.
#include <string>

#include "platform/math.h"
#include "platform/ui/graphic.h"

namespace cc {

struct TextStyle;

enum class TextAnchor : int {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class FontStyle : int { Normal, Bold };

class Text : public Graphic {
 public:
  Text();  // labels do not take touches unless raycastTarget is set

  std::string text;
  int fontSize = 32;  // line height in reference pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  std::string font;  // a .ttf under content/; empty: DejaVu Sans
  FontStyle fontStyle = FontStyle::Bold;
  bool wrap = true;  // break lines at the rect's width

  // Size of the text in reference pixels (wrapped at the rect's width when wrap); an estimate
  // without a render service.
  Vec2 PreferredSize() const;

 protected:
  void Draw(RenderSystem& render, const Canvas& canvas) const override;
  void Keep(RenderSystem& render, const Canvas& canvas) const override;

 private:
  // The style Draw uses at this pixel size, outline and shadow included.
  TextStyle DrawStyle(float pixelSize, const Canvas& canvas) const;
};

}  // namespace cc
