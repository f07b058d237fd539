#pragma once
// Engine-internal: the software rasteriser behind the render system. Draws into one frame of
// 0xFFRRGGBB pixels with its own blending loops (SDL's generic software blits are several times
// too slow for a phone-sized frame); SDL_image rasterises the SVG art at the size it is shown
// and SDL_ttf the text, once, into caches of premultiplied images and coverage masks.
// Takes screen pixels with the origin at the bottom-left, y up. With a window it also shows
// its frames there (uploaded whole every frame).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/render/internal/render_backend.h"
#include "platform/render/pixel_buffer.h"

namespace cc {

class Sprite;
class FontLibrary;
class Window;

class SoftwareCanvas : public RenderBackend {
 public:
  // window: where Present shows frames (not owned), nullptr headless.
  explicit SoftwareCanvas(FontLibrary& fonts, Window* window = nullptr);
  ~SoftwareCanvas() override;
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  const char* name() const override { return "software"; }
  // Starts a frame of w×h pixels. The frame is the whole target: a viewport is not applied.
  bool Begin(int w, int h, const Viewport& viewport = {}) override;
  void End() override;
  void Present() override;
  void SkipFrame() override;
  bool ready() const { return width_ > 0; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Clear(const Color& c) override;
  void DrawQuad(const Sprite& sprite, const Vec2 corners[4], const Color& tint) override;
  void DrawSprite(const Sprite& sprite, const Rect& r, const SpriteDrawOptions& o) override;
  void FillRect(const Rect& r, const Color& c) override;
  void DrawTriangles(const Vec2* positions, const Color* colors, int vertexCount,
                     const int* indices, int indexCount) override;
  void DrawText(std::string_view utf8, const Rect& r, const TextStyle& style) override;
  void PushClip(const Rect& r) override;
  void PopClip() override;
  void ApplyEffect(CameraEffect& effect, double time) override;

  PixelBuffer pixels() override;
  bool SavePng(const std::string& path) override;
  Stats stats() const override;
  void DropCaches() override;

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
  // The image of `all` closest to `scale` within the tolerance (off: how far, as a log
  // ratio), or nullptr; `scale` comes back clamped as a new image would be made.
  static SpriteTexture* Pick(const Sprite& sprite, SpriteTextures& all, float& scale, float& off);
  bool PrepareArt(const Sprite& sprite, float scale) override;
  TextTexture* TextFor(std::string_view utf8, const TextStyle& style, float width);
  bool MakeMask(std::string_view utf8, const TextStyle& style, int outline, int wrap, Mask& out);
  float FlipY(float y) const { return static_cast<float>(height_) - y; }
  const Clip& clip() const { return clips_.back(); }

  // Frees the sizes of art not shown for a while (call between frames).
  void DropIdle();

  FontLibrary& fonts_;
  Window* window_ = nullptr;
  std::vector<uint32_t> frame_;
  int width_ = 0, height_ = 0;
  int64_t frameCount_ = 0;
  int refinesThisFrame_ = 0;
  int64_t spriteImagesMade_ = 0, textImagesMade_ = 0;
  int64_t commandsRun_ = 0, uploads_ = 0;
  int64_t cacheBytes_ = 0;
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
