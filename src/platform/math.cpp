/*
 * Blends colours and converts between RGB and HSV, with hue as a fraction of a turn cut into six
 * sectors.
 */
#include "platform/math.h"

namespace cc {

Color Color::Lerp(const Color& x, const Color& y, float t) {
  return {mathf::Lerp(x.r, y.r, t), mathf::Lerp(x.g, y.g, t), mathf::Lerp(x.b, y.b, t),
          mathf::Lerp(x.a, y.a, t)};
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
  float mx = std::max({c.r, c.g, c.b});
  float mn = std::min({c.r, c.g, c.b});
  float d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  // Greys have no hue; leaving here also avoids dividing by zero below.
  if (d <= 0) {
    h = 0;
    return;
  }
  if (mx == c.r) {
    h = (c.g - c.b) / d;
    // For (1, 0, 0.5) the hue is -0.5, becomes 5.5 here and ends as about 0.917.
    if (h < 0) h += 6;
  } else if (mx == c.g) {
    h = (c.b - c.r) / d + 2;
  } else {
    h = (c.r - c.g) / d + 4;
  }
  h /= 6;
  if (h >= 1) h -= 1;
}

Color Color::HSVToRGB(float h, float s, float v, float a) {
  h = h - std::floor(h);
  float hh = h * 6;
  // A tiny negative hue can round to exactly 1 above, making hh 6; the remainder brings it back to
  // sector 0.
  int i = static_cast<int>(hh) % 6;
  float f = hh - std::floor(hh);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, a};
    case 1:
      return {q, v, p, a};
    case 2:
      return {p, v, t, a};
    case 3:
      return {p, q, v, a};
    case 4:
      return {t, p, v, a};
    default:
      return {v, p, q, a};
  }
}

}  // namespace cc
