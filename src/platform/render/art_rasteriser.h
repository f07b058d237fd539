#pragma once
// Engine-internal: turns a sprite's file into premultiplied 0xAARRGGBB pixels at the size it
// is shown (an SVG is rasterised at that size; a PNG has the one size it has). Both render
// backends make their images through it.
#include <cstdint>
#include <string>
#include <vector>

namespace cc {

class Sprite;

class ArtRasteriser {
 public:
  struct Image {
    std::vector<uint32_t> px;  // premultiplied, rows top-down
    int w = 0, h = 0;
  };
  // The pixel size an SVG is rasterised at for `scale` image pixels per sprite pixel.
  static void SizeFor(const Sprite& sprite, float scale, int& w, int& h);
  // False, with why set, when the file cannot be drawn.
  static bool Rasterise(const Sprite& sprite, float scale, Image& out, std::string& why);
};

}  // namespace cc
