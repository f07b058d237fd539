#pragma once
// Engine-internal: the software rasteriser behind the render system. Draws into one frame of
// 0xFFRRGGBB pixels with its own blending loops (SDL's generic software blits are several times
// too slow for a phone-sized frame); SDL_image rasterises the SVG art at the size it is shown
// and SDL_ttf the text, once, into caches of premultiplied images and coverage masks.
// Takes screen pixels with the origin at the bottom-left, y up.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/render/pixel_buffer.h"

namespace cc {

class Sprite;
class FontLibrary;
struct TextStyle;
struct SpriteDrawOptions;

class SoftwareCanvas {
 public:
  explicit SoftwareCanvas(FontLibrary& fonts);
  ~SoftwareCanvas();
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  // Starts a frame of w×h pixels.
  bool Begin(int w, int h);
  void End();
  bool ready() const { return width_ > 0; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Clear(const Color& c);
  // The sprite's image mapped onto a parallelogram: where its bottom-left, bottom-right,
  // top-right and top-left corners land on the screen.
  void DrawQuad(const Sprite& sprite, const Vec2 corners[4], const Color& tint);
  void DrawSprite(const Sprite& sprite, const Rect& r, const SpriteDrawOptions& o);
  void FillRect(const Rect& r, const Color& c);
  // Untextured triangles with a colour per vertex.
  void DrawTriangles(const Vec2* positions, const Color* colors, int vertexCount,
                     const int* indices, int indexCount);
  void DrawText(std::string_view utf8, const Rect& r, const TextStyle& style);
  void PushClip(const Rect& r);
  void PopClip();

  PixelBuffer pixels();
  bool SavePng(const std::string& path);
  int64_t spriteImagesMade() const { return spriteImagesMade_; }
  int64_t textImagesMade() const { return textImagesMade_; }

  // A premultiplied 0xAARRGGBB image.
  // Both keep, per row, the span [first, end) outside which the row is empty, so blits skip the
  // transparent margins of art and text.
  struct Image {
    std::vector<uint32_t> px;
    std::vector<int> spans;   // 2 per row
    std::vector<int> opaque;  // 2 per row: the row's longest run of fully opaque pixels
    int w = 0, h = 0;
  };
  // An 8-bit coverage mask (text).
  struct Mask {
    std::vector<uint8_t> px;
    std::vector<int> spans;
    int w = 0, h = 0;
  };
  struct Clip {
    int x0, y0, x1, y1;  // frame rows top-down, x1/y1 exclusive
  };
  struct ImageView {
    const uint32_t* px = nullptr;
    const int* spans = nullptr;
    const int* opaque = nullptr;
    int w = 0, h = 0;
  };
  struct MaskView {
    const uint8_t* px = nullptr;
    const int* spans = nullptr;
    int w = 0, h = 0;
  };

 private:
  // Drawing is queued and then run over bands of rows on several threads (see RowWorkers).
  struct Command {
    enum class Kind { Clear, Fill, Image, Affine, Mask, Triangles };
    Kind kind = Kind::Fill;
    Clip clip{};         // Fill: the rectangle itself
    Color color;         // tint, fill or text colour
    ImageView image;     // Image, Affine
    MaskView mask;       // Mask
    int ox = 0, oy = 0;  // Image, Mask: top-left in the frame
    Clip window{};       // Affine: source texels
    bool clampWindow = false;
    Vec2 origin, ex, ey;       // Affine: where texel (u, v) lands: origin + u·ex + v·ey
    int first = 0, count = 0;  // Triangles: range of triIndices_
    // Where in cover_ the rows painted opaque by later commands start (2 ints per frame row),
    // or -1: those pixels are skipped, as they would be painted over anyway.
    int cover = -1;
  };
  void Execute(const Command& cmd, int y0, int y1);
  void FillTriangles(const Command& cmd, const Clip& clip, const int* cover);
  void AddMask(const Mask& m, int ox, int oy, const Color& c);
  // Marks, per frame row, the run of pixels the command paints fully opaque whatever lies
  // under them (rows: 2 ints each, [x0, x1), left empty where none); false when it has none.
  bool OpaqueRows(const Command& cmd, int* rows) const;
  static bool MayCover(const Command& cmd);
  // Finds, for each queued command, the pixels later opaque commands paint over.
  void PlanCover();
  // Runs the queued drawing.
  void Flush();

  struct SpriteTexture {
    Image image;
    float scale = 0;  // image pixels per sprite pixel
    int64_t lastUsed = 0;
  };
  // The rasterised sizes of one sprite (one sprite may be shown at several sizes at once).
  struct SpriteTextures {
    std::vector<SpriteTexture> sizes;
    uint64_t serial = 0;
    bool failed = false;
  };
  struct TextTexture {
    Mask glyphs, outline;
    std::string text;
    int px = 0, outlinePx = 0, wrap = 0, align = 0;
    bool bold = false;
    std::string font;
    int64_t lastUsed = 0;
  };
  // The sprite's image, rasterised near `scale` image pixels per sprite pixel.
  SpriteTexture* TextureFor(const Sprite& sprite, float scale);
  TextTexture* TextFor(std::string_view utf8, const TextStyle& style, float width);
  bool MakeMask(std::string_view utf8, const TextStyle& style, int outline, int wrap, Mask& out);
  float FlipY(float y) const { return static_cast<float>(height_) - y; }
  const Clip& clip() const { return clips_.back(); }

  FontLibrary& fonts_;
  std::vector<uint32_t> frame_;
  int width_ = 0, height_ = 0;
  int64_t frameCount_ = 0;
  int refinesThisFrame_ = 0;
  int64_t spriteImagesMade_ = 0, textImagesMade_ = 0;
  std::unordered_map<const Sprite*, SpriteTextures> sprites_;
  std::unordered_map<uint64_t, TextTexture> texts_;
  std::vector<Clip> clips_;  // [0] is the whole frame
  std::vector<Command> commands_;
  std::vector<Vec2> triPositions_;
  std::vector<Color> triColors_;
  std::vector<int> triIndices_;
  std::vector<int> cover_;
  std::string scratch_;
};

}  // namespace cc
