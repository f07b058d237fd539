#pragma once
// Engine-internal: what the render system draws a frame through. The render system walks the
// world and the interface hooks and hands each item to a backend, in drawing order; a backend
// turns the calls into pixels. Two exist: the software canvas (headless runs, screenshots,
// tests; byte-exact) and the GPU backend over SDL's accelerated renderer (the window).
// Coordinates are screen pixels with the origin at the bottom-left of the frame, y up.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/render/pixel_buffer.h"

namespace cc {

class Sprite;
class CameraEffect;
struct TextStyle;
struct SpriteDrawOptions;

// Where a frame lands inside its target, in target pixels from the top-left. An empty rect
// is the whole target.
struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

class RenderBackend {
 public:
  // Counters since the backend was made; frame figures are differences of two readings.
  struct Stats {
    int64_t spriteImagesMade = 0;  // SVG/PNG art rasterised at a size
    int64_t textImagesMade = 0;    // strings laid out and rasterised
    int64_t drawCalls = 0;         // batches handed to the device (software: commands run)
    int64_t uploads = 0;           // textures filled from CPU memory
    int64_t cacheBytes = 0;        // bytes of rasterised art and text held now
  };

  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;

  // Starts a frame of w×h pixels drawn into `viewport` of the target; false when it cannot.
  virtual bool Begin(int w, int h, const Viewport& viewport = {}) = 0;
  virtual void Clear(const Color& c) = 0;
  // The sprite's image mapped onto a parallelogram: where its bottom-left, bottom-right,
  // top-right and top-left corners land.
  virtual void DrawQuad(const Sprite& sprite, const Vec2 corners[4], const Color& tint) = 0;
  virtual void DrawSprite(const Sprite& sprite, const Rect& r, const SpriteDrawOptions& o) = 0;
  virtual void FillRect(const Rect& r, const Color& c) = 0;
  // Untextured triangles with a colour per vertex.
  virtual void DrawTriangles(const Vec2* positions, const Color* colors, int vertexCount,
                             const int* indices, int indexCount) = 0;
  virtual void DrawText(std::string_view utf8, const Rect& r, const TextStyle& style) = 0;
  virtual void PushClip(const Rect& r) = 0;
  virtual void PopClip() = 0;
  // Art the frame will draw (or would, were it not under an opaque layer): a backend without
  // an image of it at that size starts making one, off the main thread where it can, so the
  // frame's new images are made side by side. True when drawing it now would not wait for
  // one (there is an image, a worker finished it, or nothing is made ahead).
  bool Prepare(const Sprite& sprite, const Vec2 corners[4], int width, int height);
  bool Prepare(const Sprite& sprite, const Rect& r, const SpriteDrawOptions& o, int width,
               int height);
  // Art a scene may show later (a hidden panel, a shield, an effect at its largest): the
  // backend holds an image of the sprite at `scale` image pixels per sprite pixel until
  // ReleaseKept, made from an image a worker finished, never waiting for one: false while it
  // is still being made (ask again later). A backend that makes its images as it draws them
  // holds nothing ahead.
  virtual bool Keep(const Sprite& sprite, float scale);
  // The font faces of a style (its outline's too) with the glyphs of `utf8` ready to draw.
  virtual void KeepText(std::string_view utf8, const TextStyle& style);
  // What Keep and KeepText held may go once idle again (a new scene).
  virtual void ReleaseKept() {}
  // Image pixels per sprite pixel of a draw at these corners, or into this rect; 0 when the
  // draw would show nothing.
  static float ShownScale(const Sprite& sprite, const Vec2 corners[4], int width, int height);
  static float ShownScale(const Sprite& sprite, const Rect& r, const SpriteDrawOptions& o,
                          int width, int height);
  // Runs a full-screen pass over what has been drawn so far.
  virtual void ApplyEffect(CameraEffect& effect, double time) = 0;
  // Finishes the frame's drawing (the device has every batch once this returns).
  virtual void End() = 0;
  // Shows the finished frame in the window, when the backend draws into one.
  virtual void Present() {}
  // A frame passed with nothing new to draw (the window keeps showing the last one); caches
  // age as they do over drawn frames.
  virtual void SkipFrame() = 0;

  // The last finished frame's pixels (a GPU backend reads them back: slow, for tests and
  // screenshots); empty before the first frame.
  virtual PixelBuffer pixels() = 0;
  virtual bool SavePng(const std::string& path);
  virtual Stats stats() const = 0;
  // Frees every cached image; they are made again when next drawn.
  virtual void DropCaches() = 0;

 protected:
  // The sprite will be drawn at `scale` image pixels per sprite pixel; true when its image
  // is ready for that.
  virtual bool PrepareArt(const Sprite& sprite, float scale) = 0;
};

}  // namespace cc
