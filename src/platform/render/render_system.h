#pragma once
// Draws the world and the interface. Each frame: the main camera's background, sprites by
// sortingOrder then creation order, trails, camera effects, then the interface hooks.
//
// Each frame is first written as a draw list, then handed to a render backend: the GPU backend
// (SDL's accelerated renderer) in a window, the software canvas headless, for screenshots and
// as the window's fallback. A frame whose draw list is the same as the last one shown is not
// drawn again. Headless runs without pixels still record what would be drawn (sprite, world
// bounds, order, tint) for tests.
//
// The draw API (for the interface layer) takes screen pixels, origin bottom-left, y up. Call it
// only from an interface hook: outside a frame it draws nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine_system.h"
#include "platform/math.h"
#include "platform/render/pixel_buffer.h"
#include "platform/render/sprite.h"

namespace cc {

class Window;
class World;
class RenderBackend;
class SoftwareCanvas;
class Camera;
class CameraEffect;
class FontLibrary;
class SpriteRenderer;
class TrailRenderer;
class KeptArt;

enum class RendererKind { Gpu, Software };

struct RenderOptions {
  bool headless = true;
  // Headless only: also rasterise every frame (benchmarks, pixel tests). Without it a headless
  // frame only records; SaveScreenshot still rasterises the current frame on demand.
  bool drawPixels = false;
  int width = 1920, height = 1080;  // headless frame size in pixels
  // Windowed: the window to show frames in (not owned; it must outlive the system).
  Window* window = nullptr;
  // Windowed: the backend that draws the window (the software canvas when no accelerated
  // renderer can be made). Headless runs always draw with the software canvas.
  RendererKind renderer = RendererKind::Gpu;
  bool record = true;  // keep the draw list of each frame (headless); cheap, but not free
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  std::string font;  // a .ttf under content/ (e.g. "fonts/title.ttf"); empty: DejaVu Sans
  float size = 32;   // line height in screen pixels
  Color color;
  bool bold = false;
  TextAlign align = TextAlign::Center;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
  bool wrap = false;  // break lines at the rect's width (explicit "\n" always breaks)
  bool outline = false;
  Color outlineColor = Color::Black();
  float outlineWidth = 2;  // pixels
  bool shadow = false;
  Color shadowColor{0, 0, 0, 0.5f};
  Vec2 shadowOffset{2, -2};  // pixels, y up
};

struct SpriteDrawOptions {
  Color tint;
  float rotation = 0;      // degrees counter-clockwise about the rect's pivot
  Vec2 pivot{0.5f, 0.5f};  // 0..1 within the rect, from the bottom-left
  bool flipX = false;
  bool preserveAspect = false;  // fit the sprite into the rect, centred
  // 9-slice: borders in sprite pixels (left, bottom, right, top) keep their size while the
  // middle stretches; scaled by borderScale (pass the interface scale factor). All 0: off.
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  float borderScale = 1;
};

// One drawn item of a frame, kept for tests.
struct DrawRecord {
  enum class Kind { Background, Sprite, Trail, Effect, Rect, Image, Text, Lines };
  Kind kind = Kind::Sprite;
  // Sprite (Sprite, Image: the sprite's own path, valid while it lives, which for the world's
  // sprites is the world's life), font (Text: in the world's names), effect type name (Effect:
  // the registry's). Views, so recording a frame copies no string.
  std::string_view path;
  std::string_view text;   // Text; valid until the next frame is built
  uint32_t textFirst = 0;  // Text: where it lies in the frame's text of records
  Bounds worldBounds;      // Sprite, Trail
  Rect screenRect;         // pixels, bottom-left origin (every kind; Lines: the box around them)
  int sortingOrder = 0;
  Color color;               // tint, fill, text or background colour
  uint32_t objectIndex = 0;  // ObjectId index of the component drawn (world kinds)
};

class RenderSystem : public EngineSystem {
 public:
  static constexpr float kReferenceWidth = 1920, kReferenceHeight = 1080;

  // Installs the render system into the world (once); windowed needs options.window.
  static RenderSystem& Install(World& world, RenderOptions options);
  explicit RenderSystem(World& world, RenderOptions options);
  ~RenderSystem() override;

  // --- screen ---
  int width() const;  // frame size in pixels
  int height() const;
  Vec2 screenSize() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
  // Interface scale: how many screen pixels one pixel of the 1920×1080 reference layout
  // takes, fitting the reference into the screen (min of the width and height ratios).
  float scaleFactor() const;
  bool headless() const { return options_.headless; }
  // While suspended, frames draw and present nothing (a replay running frames ahead unseen).
  void SetSuspended(bool s) { suspended_ = s; }
  bool suspended() const { return suspended_; }

  // --- interface drawing (screen pixels, origin bottom-left) ---
  void FillRect(const Rect& r, const Color& c);
  void DrawSprite(const Sprite* sprite, const Rect& r, const SpriteDrawOptions& o = {});
  void DrawText(std::string_view utf8, const Rect& r, const TextStyle& style);
  // Lines `width` pixels wide through `count` points (closed: back to the first), each segment
  // drawn past its ends by half the width so corners meet square. Up to 64 points.
  void DrawPolyline(const Vec2* points, int count, bool closed, float width, const Color& c);
  // Size in pixels of the text's lines (wrapping at maxWidth when style.wrap and maxWidth > 0).
  Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth = 0);
  // Restricts drawing to r (intersected with any outer clip) until the matching PopClip.
  void PushClip(const Rect& r);
  void PopClip();

  // --- art shown later ---
  // True while the first frame drawn in a window after a scene loaded is built: interface
  // layers then name the art and text they may show later (hidden panels), which is made
  // ready over the next frames, so showing it sends nothing new to the graphics device.
  bool surveying() const { return surveying_; }
  void KeepSprite(const Sprite* sprite, const Rect& r, const SpriteDrawOptions& o = {});
  void KeepText(std::string_view utf8, const TextStyle& style);
  // Art and text so named, or found hidden in the scene, not yet ready.
  size_t keptPending() const;

  // Interface hooks run after the world and the camera effects, lowest order first, then in
  // the order they were added. Returns an id for RemoveHook.
  int AddHook(int order, std::function<void(RenderSystem&)> draw);
  void RemoveHook(int id);

  // --- frames ---
  // Writes the last frame as a PNG (rasterising it now if this run draws no pixels).
  bool SaveScreenshot(const std::string& pngPath);
  // The last frame's pixels (empty before the first rasterised frame).
  PixelBuffer pixels();
  // What the last frame drew, in drawing order (when options.record).
  const std::vector<DrawRecord>& drawn() const { return drawn_; }
  int64_t framesRendered() const { return framesRendered_; }
  // How often art and text were rasterised (each is cached at the size it is shown), and the
  // backend's counters (RenderBackend::Stats).
  struct Stats {
    int64_t spriteImagesMade = 0;
    int64_t textImagesMade = 0;
    int64_t drawCalls = 0;
    int64_t uploads = 0;
    int64_t cacheBytes = 0;
  };
  Stats stats() const;
  // Wall-clock milliseconds of the last frame's phases: building the draw list, handing it to
  // the backend, showing it; and whether it was drawn at all (an unchanged frame is not).
  struct FrameTimes {
    double drawMs = 0, submitMs = 0, presentMs = 0;
    bool drawn = false;
    bool veiled = false;  // all of it under an opaque full-frame fill (an opening fade)
    // Art left out while it was still being made, under a fade that hid nearly all of it.
    int artLeftOut = 0;
    // When it was shown, in milliseconds of std::chrono::steady_clock (0: it was not).
    double shownClockMs = 0;
  };
  const FrameTimes& lastFrameTimes() const { return frameTimes_; }
  const char* backendName() const;
  // Draws the current frame again through `backend` (tests compare backends on one frame).
  void RenderInto(RenderBackend& backend);
  // The fonts the backends lay text out with (for a backend made outside the system).
  FontLibrary& fonts() { return *fonts_; }

  void OnRender(World& world) override;
  void OnSceneLoaded(World& world) override;

 private:
  struct Hook {
    int id, order;
    std::function<void(RenderSystem&)> draw;
  };
  // One call of the frame, kept until the frame is handed to a backend.
  struct Command {
    enum class Kind { Clear, Quad, Sprite, Fill, Triangles, Text, PushClip, PopClip, Effect };
    Kind kind = Kind::Fill;
    const Sprite* sprite = nullptr;
    CameraEffect* effect = nullptr;
    Vec2 corners[4];
    Rect rect;
    Color color;
    SpriteDrawOptions options;
    int first = 0, count = 0;  // Triangles: vertices; Text: bytes of text_ and the style index
    int indexFirst = 0, indexCount = 0;
    int style = 0;
    bool leftOut = false;  // Quad, Sprite: art still being made, under a fade (Submit)
    double time = 0;       // Effect: game seconds
  };
  void RenderFrame(bool rasterise);
  void BuildFrame();
  // The world's part of a frame: the camera's background, then sprites, trails and camera
  // effects, each in their order.
  void DrawWorld();
  void DrawBackground(const Color& background);
  // Drawn in sorting order, ties in creation order (sorted by both: no stable sort's buffer).
  template <class T>
  struct Sorted {
    int order;
    uint32_t creation;
    const T* item;
    bool operator<(const Sorted& o) const {
      return order != o.order ? order < o.order : creation < o.creation;
    }
  };
  // Finds the renderers again if the world's parts changed; true when it did.
  bool FindRenderers();
  // `fresh`: the list was just found, in creation order.
  template <class T>
  static void SortRenderers(std::vector<Sorted<T>>& list, bool fresh);
  void DrawSprites(const Camera& cam);
  void DrawTrails(const Camera& cam);
  void DrawCameraEffects(const Camera& cam);
  void RunHooks();
  void Submit(RenderBackend& backend);
  // The last command that paints the whole frame at least `alpha` opaque outside any clip
  // (an opening fade), or -1. At 1 nothing before it can be seen.
  int Veil(float alpha) const;
  bool EnsureBackend();
  // Starts the workers on the listed frame's art, at the sizes a backend with no images yet
  // would make.
  void StartFirstArt();
  void StartDriverBehindFirstFrame(int width, int height);
  bool recording() const { return options_.record; }
  Command& Add(Command::Kind kind);
  void HashBytes(const void* p, size_t n);
  template <class T>
  void Hash(const T& v) {
    HashBytes(&v, sizeof v);
  }

  World& world_;
  bool suspended_ = false;
  RenderOptions options_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<RenderBackend> backend_;  // made on first use
  SoftwareCanvas* software_ = nullptr;      // backend_ when it is the software canvas
  // A GPU window's first frame, drawn on the CPU and shown before the driver starts.
  std::unique_ptr<SoftwareCanvas> firstCanvas_;
  std::unique_ptr<SoftwareCanvas> screenshots_;  // windowed: the canvas screenshots are drawn by
  bool listing_ = false;                         // inside a frame whose calls are listed
  std::vector<Command> commands_;
  std::vector<Vec2> triPositions_;
  std::vector<Color> triColors_;
  std::vector<int> triIndices_;
  std::string text_;
  std::vector<TextStyle> styles_;  // reused: assigning keeps the strings' storage
  int stylesUsed_ = 0;
  uint64_t frameHash_ = 0, shownHash_ = 0;
  int shownWidth_ = 0, shownHeight_ = 0;
  FrameTimes frameTimes_;
  std::vector<Hook> hooks_;
  std::vector<Hook> addedInHooks_;  // hooks added while the hooks run join after them
  int nextHookId_ = 1;
  bool hooksSorted_ = true;
  bool inHooks_ = false;
  bool hooksRemoved_ = false;
  int clipDepth_ = 0;
  std::vector<DrawRecord> drawn_;
  std::string drawnText_;  // the Text records' strings, one after another
  std::string lastFont_;   // the last font interned, and its name
  std::string_view lastFontName_;
  bool inFrame_ = false;
  int64_t framesRendered_ = 0;
  int64_t lastRasterisedFrame_ = -1;
  std::unique_ptr<KeptArt> kept_;
  bool surveyDue_ = false, surveying_ = false;
  // Every made sprite and trail renderer, shown or hidden, in drawing order as of the last
  // frame; found again when the world's list of components changes.
  std::vector<Sorted<SpriteRenderer>> sprites_;
  std::vector<Sorted<TrailRenderer>> trails_;
  uint64_t renderersVersion_ = 0;
  bool renderersFound_ = false;
};

}  // namespace cc
