/*
 * Measures a label and hands it to the renderer. StyleOf turns the component's fields into a
 * renderer style for measuring and drawing alike; DrawStyle adds the outline and shadow for Draw
 * and Keep. Measuring works in reference pixels, while drawing multiplies the font size by the
 * label's vertical world scale. Keep passes on the text and style without drawing, and UiSystem
 * calls it for hidden labels too.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_system.h"
#include "platform/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow.h"
#include "platform/world.h"

namespace cc {

CC_COMPONENT(Text) {
  r.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .EnumField("alignment", &Text::alignment,
                 {{"UpperLeft", 0},
                  {"UpperCenter", 1},
                  {"UpperRight", 2},
                  {"MiddleLeft", 3},
                  {"MiddleCenter", 4},
                  {"MiddleRight", 5},
                  {"LowerLeft", 6},
                  {"LowerCenter", 7},
                  {"LowerRight", 8}})
      .Field("font", &Text::font)
      .EnumField("fontStyle", &Text::fontStyle, {{"Normal", 0}, {"Bold", 1}})
      .Field("wrap", &Text::wrap);
}

namespace {

TextStyle StyleOf(const Text& t, float pixelSize) {
  TextStyle st;
  st.font = t.font;
  st.size = pixelSize;
  st.color = t.drawColor();
  st.bold = t.fontStyle == FontStyle::Bold;
  const int a = static_cast<int>(t.alignment);
  static constexpr TextAlign kH[3] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
  static constexpr TextVerticalAlign kV[3] = {TextVerticalAlign::Top, TextVerticalAlign::Middle,
                                              TextVerticalAlign::Bottom};
  // The anchors are numbered row by row: LowerCenter is 7, so 7 % 3 = 1 picks Center and 7 / 3 = 2
  // picks Bottom. The clamp keeps a number outside the enum within the tables.
  st.align = kH[std::clamp(a, 0, 8) % 3];
  st.verticalAlign = kV[std::clamp(a, 0, 8) / 3];
  st.wrap = t.wrap;
  return st;
}

}  // namespace

Text::Text() {
  color = {0.196f, 0.196f, 0.196f, 1};
  raycastTarget = false;
}

Vec2 Text::PreferredSize() const {
  const RectTransform* rt = rectTransform();
  // Zero means no width limit, as the estimate below also reads it.
  const float maxWidth = rt && wrap ? rt->rect().width : 0;
  if (RenderSystem* render = world().findSystem<RenderSystem>())
    return render->MeasureText(text, StyleOf(*this, static_cast<float>(fontSize)), maxWidth);
  // Without a renderer: DejaVu Sans Bold averages about 0.62 em a character.
  int lines = 1, longest = 0, current = 0;
  for (char ch : text) {
    if (ch == '\n') {
      ++lines;
      current = 0;
    } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
      // Continuation bytes of UTF-8 do not get here, so a two-byte letter counts as one character.
      longest = std::max(longest, ++current);
    }
  }
  float w = longest * fontSize * 0.62f;
  // Twenty characters at size 32 come to 396.8 wide; in a 150 wide rect that is 3 lines, 2 more
  // than counted, giving 150 by 96.
  if (maxWidth > 0 && w > maxWidth) {
    lines += static_cast<int>(std::ceil(w / maxWidth)) - 1;
    w = maxWidth;
  }
  return {w, static_cast<float>(lines * fontSize)};
}

void Text::Draw(RenderSystem& render, const Canvas& canvas) const {
  if (text.empty()) return;
  float rotation = 0;
  bool flipX = false;
  const Rect r = DrawRect(rotation, flipX);
  if (r.width <= 0 || r.height <= 0) return;
  // A mirrored label has a negative scale; without fabs its size would fail the test below.
  const float scale = std::fabs(transform().lossyScale().y);
  const TextStyle st = DrawStyle(fontSize * scale, canvas);
  if (st.color.a <= 0 || st.size < 1) return;
  render.DrawText(text, r, st);
}

void Text::Keep(RenderSystem& render, const Canvas& canvas) const {
  const TextStyle st = DrawStyle(fontSize * std::fabs(transform().lossyScale().y), canvas);
  // Neither alpha nor rect is tested, so a label that is faded out now is still passed on.
  if (st.size >= 1) render.KeepText(text, st);
}

TextStyle Text::DrawStyle(float pixelSize, const Canvas& canvas) const {
  TextStyle st = StyleOf(*this, pixelSize);
  const float effectScale = canvas.scaleFactor();
  if (const Outline* o = GetComponent<Outline>(); o && o->enabled) {
    st.outline = true;
    st.outlineColor = o->effectColor;
    // Multiplying the alphas makes the effect fade with the text.
    st.outlineColor.a *= st.color.a;
    // One width serves both axes: a distance of (1, -2) at canvas scale 1.5 gives 3.
    st.outlineWidth =
        std::max(std::fabs(o->effectDistance.x), std::fabs(o->effectDistance.y)) * effectScale;
  }
  if (const Shadow* s = GetComponent<Shadow>(); s && s->enabled) {
    st.shadow = true;
    st.shadowColor = s->effectColor;
    st.shadowColor.a *= st.color.a;
    st.shadowOffset = s->effectDistance * effectScale;
  }
  return st;
}

}  // namespace cc
