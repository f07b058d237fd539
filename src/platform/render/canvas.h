#pragma once
// Engine-internal: the software rasteriser behind the render system. One ARGB frame surface
// with SDL's software renderer on it, the textures of sprites (SVG art rasterised at the size it
// is shown) and of text. Takes screen pixels with the origin at the bottom-left, y up.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/render/pixel_buffer.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace cc {

class Sprite;
class FontLibrary;
struct TextStyle;
struct SpriteDrawOptions;

class Canvas {
 public:
  explicit Canvas(FontLibrary& fonts);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Starts a frame of w×h pixels (the surface is remade only when the size changes).
  bool Begin(int w, int h);
  void End();
  bool ready() const { return renderer_ != nullptr; }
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

  // Finishes queued drawing; the pixels stay valid until the next Begin.
  PixelBuffer pixels();
  bool SavePng(const std::string& path);

 private:
  struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    float scale = 0;  // texture pixels per sprite pixel
    uint64_t serial = 0;
    bool failed = false;
  };
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    SDL_Texture* outline = nullptr;
    int w = 0, h = 0;
    std::string text;
    int px = 0, outlinePx = 0, wrap = 0, align = 0;
    bool bold = false;
    std::string font;
    int64_t lastUsed = 0;
  };
  // The sprite's texture, rasterised near `scale` texture pixels per sprite pixel.
  SpriteTexture* TextureFor(const Sprite& sprite, float scale);
  TextTexture* TextFor(std::string_view utf8, const TextStyle& style, float width);
  SDL_Texture* MakeTextTexture(std::string_view utf8, const TextStyle& style, int outline,
                               int wrap);
  void ApplyClip();
  float FlipY(float y) const { return static_cast<float>(height_) - y; }

  FontLibrary& fonts_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int width_ = 0, height_ = 0;
  int64_t frame_ = 0;
  std::unordered_map<const Sprite*, SpriteTexture> sprites_;
  std::unordered_map<uint64_t, TextTexture> texts_;
  struct ClipRect {
    int x, y, w, h;  // SDL space
  };
  std::vector<ClipRect> clips_;
  std::string scratch_;
};

}  // namespace cc
