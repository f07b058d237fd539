#pragma once
// Engine-internal: the TrueType fonts of the render system, opened once per file, pixel size,
// weight and outline width. Works without a renderer, so text can be measured headless.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/math.h"

typedef struct _TTF_Font TTF_Font;

namespace cc {

struct TextStyle;

class FontLibrary {
 public:
  explicit FontLibrary(std::string contentRoot);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The font for a style at a whole pixel size (outline > 0: the outline face), falling back
  // to DejaVu Sans after one log line; nullptr only when no font can be opened at all.
  TTF_Font* Get(const std::string& font, int pixelSize, bool bold, int outline);
  // Size of the text's lines in pixels; a rough estimate when no font opens.
  Vec2 Measure(std::string_view utf8, const TextStyle& style, float maxWidth);

  // The text's coverage (0..255 a pixel, w×h, rows top-down) as the font engine renders it
  // whole: wrapped at `wrap` pixels (0: only at line breaks), aligned within the block as the
  // style says; outline > 0 renders the outline face. False when nothing can be rendered.
  bool RenderCoverage(std::string_view utf8, const TextStyle& style, int outline, int wrap,
                      std::vector<uint8_t>& out, int& w, int& h);

  static int PixelSize(float size);
  static int OutlinePixels(const TextStyle& style);
  // A hash of everything that shapes a line of text's image (not its colours or place).
  static uint64_t TextKey(std::string_view utf8, const TextStyle& style, int wrap);

 private:
  TTF_Font* Open(const std::string& file, int pixelSize, bool bold, int outline, bool synthBold);
  std::string contentRoot_;
  bool ready_ = false;
  std::unordered_map<uint64_t, TTF_Font*> fonts_;
  std::unordered_set<std::string> reported_;
  std::string scratch_;
};

}  // namespace cc
