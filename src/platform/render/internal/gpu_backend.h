#pragma once
// Engine-internal: the render backend over SDL's accelerated renderer (OpenGL, OpenGL ES,
// Direct3D, Metal: whatever SDL finds). The frame is drawn into a target texture and copied
// to the window when shown, so full-screen passes can resample it and readbacks see a whole
// frame.
//
// SVG art is rasterised (by SDL_image, as the software canvas does) once per shown size into
// a texture; a size within a bucket of one already made reuses it, so a zooming camera does
// not rasterise every frame. Textures hold premultiplied pixels and blend as such, like the
// canvas. Consecutive items on one texture go to the device as one batch of triangles. A line
// of text is drawn from its font face's glyph atlas, so a changing clock or score sends nothing
// new to the device once its glyphs are there.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/render/effect_mesh.h"
#include "platform/render/internal/glyph_atlas.h"
#include "platform/render/internal/render_backend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace cc {

class FontLibrary;
class Window;

class GpuBackend : public RenderBackend {
 public:
  // The backend for a window whose renderer is accelerated; nullptr with `why` set otherwise.
  // present = false keeps frames in the target texture (tests read them back).
  static std::unique_ptr<GpuBackend> Create(Window& window, FontLibrary& fonts, std::string& why,
                                            bool present = true);
  ~GpuBackend() override;
  GpuBackend(const GpuBackend&) = delete;
  GpuBackend& operator=(const GpuBackend&) = delete;

  const char* name() const override { return "gpu"; }
  bool Begin(int w, int h, const Viewport& viewport = {}) override;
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
  void End() override;
  void Present() override;
  void SkipFrame() override;
  bool Keep(const Sprite& sprite, float scale) override;
  void KeepText(std::string_view utf8, const TextStyle& style) override;
  void ReleaseKept() override;

  PixelBuffer pixels() override;
  Stats stats() const override;
  void DropCaches() override;

 private:
  struct Clip {
    int x0, y0, x1, y1;  // frame pixels, rows top-down, x1/y1 exclusive
  };
  struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    float scale = 0;  // texture pixels per sprite pixel
    int64_t lastUsed = 0;
    bool kept = false;  // held for the scene (Keep), however long it goes unused
  };
  struct SpriteTextures {
    std::vector<SpriteTexture> sizes;
    uint64_t serial = 0;
    bool failed = false;
  };
  // A font face's glyph atlas and the texture it is shown from. Text growing or shrinking
  // in an animation passes through a new pixel size each frame: a face gets its atlas only
  // once it has been drawn in a number of frames, and its text is drawn as whole strings
  // until then.
  struct Face {
    TTF_Font* font = nullptr;
    std::unique_ptr<GlyphAtlas> atlas;  // made once the face has settled
    SDL_Texture* texture = nullptr;
    int textureSide = 0;
    int64_t lastUsed = -1, framesUsed = 0;
    bool kept = false;
    std::string file;  // what the face is: its font, pixel size, weight and outline
    int px = 0, outline = 0;
    bool bold = false;
  };
  struct TextTexture {
    // A single line is drawn glyph by glyph from its faces' atlases (so new text uploads
    // nothing); wrapped or broken text, and text in faces not yet settled, gets textures of
    // its own.
    Face* face = nullptr;
    Face* outlineFace = nullptr;
    bool fromAtlas = false;
    // Text whose own faces have no atlas yet (one size of a growing or shrinking animation)
    // is drawn from a face of the same font at another size that has one, scaled by `scale`.
    float scale = 1;
    Face* ownFace = nullptr;
    Face* ownOutlineFace = nullptr;
    GlyphAtlas::Line line, outlineLine;
    SDL_Texture* glyphs = nullptr;
    SDL_Texture* outline = nullptr;
    int w = 0, h = 0, ow = 0, oh = 0;
    std::string text, font;
    int px = 0, outlinePx = 0, wrap = 0, align = 0;
    bool bold = false;
    int64_t lastUsed = 0;
  };

  GpuBackend(Window& window, FontLibrary& fonts, bool present);
  bool EnsureTargets(int w, int h);
  const SpriteTexture* TextureFor(const Sprite& sprite, float scale);
  // The sprite's textures, emptied when the sprite was loaded again since.
  SpriteTextures& TexturesOf(const Sprite& sprite);
  // Rasterises and uploads the sprite at `scale`; nullptr (logged once) when it cannot be.
  SpriteTexture* Make(const Sprite& sprite, SpriteTextures& all, float scale);
  // The texture of `all` that serves `scale`, or nullptr with `scale` set to the one a new
  // texture is made at.
  SpriteTexture* Pick(const Sprite& sprite, SpriteTextures& all, float& scale) const;
  bool PrepareArt(const Sprite& sprite, float scale) override;
  TextTexture* TextFor(std::string_view utf8, const TextStyle& style, float width);
  Face* FaceFor(const TextStyle& style, int outline);
  // The face with an atlas nearest in size to `f` (of its font, weight and outline), within
  // a factor of two; nullptr when there is none.
  Face* StandIn(const Face& f);
  void Touch(Face* face);
  // Whether the face's text comes from its atlas yet (making the atlas when it is time).
  bool Settled(Face* face);
  // Sends the atlas's new glyphs to its texture; false when there is none.
  bool SyncFace(Face& face);
  void ReleaseText(TextTexture& e);
  // Queues a line's glyphs with its top-left at (x, y).
  void PutLine(Face& face, const GlyphAtlas::Line& line, int x, int y, const Color& c, float scale);
  SDL_Texture* MaskTexture(std::string_view utf8, const TextStyle& style, int outline, int wrap,
                           int& w, int& h);
  SDL_Texture* Upload(const uint32_t* premultiplied, int w, int h);
  void Release(SDL_Texture* t, int w, int h);
  // Queues the texture's window [u0, v0]–[u1, v1] (0..1) on a parallelogram (frame pixels,
  // y down: bottom-left, bottom-right, top-right, top-left).
  void Quad(SDL_Texture* tex, const Vec2 p[4], float u0, float v0, float u1, float v1,
            const Color& tint);
  void Batch(SDL_Texture* tex, int blend);
  void Flush();
  void ApplyClip();
  void DropIdle();
  float FlipY(float y) const { return static_cast<float>(height_) - y; }

  Window& window_;
  SDL_Renderer* renderer_ = nullptr;
  FontLibrary& fonts_;
  bool present_ = true;
  int maxTextureSide_ = 4096;     // until the renderer says
  int premultiplied_ = 0;         // SDL_BlendMode
  SDL_Texture* scene_ = nullptr;  // the frame being drawn
  SDL_Texture* spare_ = nullptr;  // a full-screen pass draws the frame into this one
  int targetW_ = 0, targetH_ = 0;
  int width_ = 0, height_ = 0;
  Viewport viewport_;
  int64_t frameCount_ = 0, deviceResets_ = 0;
  std::vector<Clip> clips_;
  // The batch being built.
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  int batchBlend_ = -1;
  EffectMesh mesh_;
  std::vector<uint32_t> readback_, scratch_;
  std::vector<uint8_t> coverage_;
  std::unordered_map<const Sprite*, SpriteTextures> sprites_;
  std::unordered_map<uint64_t, TextTexture> texts_;
  std::unordered_map<const TTF_Font*, Face> faces_;
  Stats stats_;
};

}  // namespace cc
