/*
 * Draws sprites, filled shapes and text into a frame surface in memory through SDL's software
 * renderer. Begin sets up the surface and renderer and must succeed before drawing shows anything;
 * without a renderer the draw calls return at once. Callers pass y-up coordinates, which FlipY
 * turns into SDL's y-down ones. Sprites and text go through two texture caches that belong to the
 * current renderer, so a change of frame size empties both. End counts frames, and that count
 * decides when idle text is dropped.
 */
#include "platform/render/canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/render/font_library.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"

namespace cc {
namespace {

// Caps the longer side of a rasterised SVG. Other image formats keep the size they decode to.
constexpr int kMaxTextureSide = 4096;
// A shown SVG is rasterised again only when it grows past or shrinks below these factors of
// the size it was last rasterised at; in between the texture is scaled (a zooming camera would
// otherwise rasterise every frame).
constexpr float kGrowFactor = 1.25f, kShrinkFactor = 0.5f;
// Serves both as the interval between sweeps in End and as the idle age, so an unused text is
// dropped 121 to 240 frames after its last draw.
constexpr int64_t kTextIdleFrames = 120;

// Clamping comes first so the cast cannot leave the byte range; adding a half rounds to nearest,
// so 0.5 gives 128.
Uint8 Channel(float v) {
  return static_cast<Uint8>(mathf::Clamp01(v) * 255.f + 0.5f);
}
SDL_Color ToSdl(const Color& c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// The modulation stays on the texture, and cached textures are shared between draws, so each draw
// sets its own colour before copying.
void Modulate(SDL_Texture* t, const Color& c) {
  SDL_SetTextureColorMod(t, Channel(c.r), Channel(c.g), Channel(c.b));
  SDL_SetTextureAlphaMod(t, Channel(c.a));
}

// FNV-1a. Passing an earlier result as h chains several strings into one hash.
uint64_t Hash(std::string_view s, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}
// Folds in one number. The result depends on the order of calls, so equal values in swapped fields
// give different keys.
uint64_t Mix(uint64_t h, uint64_t v) {
  return (h ^ (v + 0x9e3779b97f4a7c15ull)) * 1099511628211ull;
}

// Aligns the lines against each other inside the text texture; DrawText places the whole block in
// its rectangle.
int WrapAlign(TextAlign a) {
  switch (a) {
    case TextAlign::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    default:
      return TTF_WRAPPED_ALIGN_CENTER;
  }
}

// One buffer shared by all callers, so its capacity is reused from call to call. Its contents last
// only until the next use.
std::vector<SDL_Vertex>& VertexScratch() {
  static std::vector<SDL_Vertex> v;
  return v;
}

}  // namespace

// The static runs IMG_Init once per process, while the warning repeats for each canvas made. The
// font library is held by reference and must outlive the canvas.
Canvas::Canvas(FontLibrary& fonts) : fonts_(fonts) {
  static const bool pngReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  if (!pngReady)
    Log::Warning(std::string("render: PNG support failed to start: ") + IMG_GetError());
}

// Textures go before the renderer that owns them, and the renderer before the surface it draws
// into; the reverse order would touch freed memory.
Canvas::~Canvas() {
  for (auto& [s, t] : sprites_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [k, t] : texts_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.outline) SDL_DestroyTexture(t.outline);
  }
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

// Sizes below 1 are raised to 1. On failure everything is left null and the size zero, so the next
// Begin tries again whatever size it is given.
bool Canvas::Begin(int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (!renderer_ || w != width_ || h != height_) {
    // Textures belong to the renderer, so a new frame size starts the caches afresh.
    for (auto& [s, t] : sprites_)
      if (t.texture) SDL_DestroyTexture(t.texture);
    sprites_.clear();
    for (auto& [k, t] : texts_) {
      if (t.texture) SDL_DestroyTexture(t.texture);
      if (t.outline) SDL_DestroyTexture(t.outline);
    }
    texts_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // Cleared before the surface is made: if that fails, the check below must not see the
    // destroyed renderer.
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      Log::Error(std::string("render: cannot make a ") + std::to_string(w) + "x" +
                 std::to_string(h) + " frame (" + SDL_GetError() + "); nothing is drawn");
      if (surface_) SDL_FreeSurface(surface_);
      surface_ = nullptr;
      width_ = height_ = 0;
      return false;
    }
    width_ = w;
    height_ = h;
  }
  // A PushClip left unmatched in the last frame must not cut this one.
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  return true;
}

// Text drawn in a frame is stamped with the count before this increment. The cache is walked only
// on every 120th frame, to keep the usual End cheap.
void Canvas::End() {
  ++frame_;
  if (frame_ % kTextIdleFrames != 0) return;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.lastUsed + kTextIdleFrames < frame_) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      if (it->second.outline) SDL_DestroyTexture(it->second.outline);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void Canvas::Clear(const Color& c) {
  if (!renderer_) return;
  const SDL_Color s = ToSdl(c);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_RenderClear(renderer_);
}

// Finds or makes the texture for a sprite, keyed by its address. The returned entry belongs to the
// cache, and a later call for the same sprite may replace its texture. Null means the image could
// not be made; that is remembered, so the error is logged once and not every frame.
Canvas::SpriteTexture* Canvas::TextureFor(const Sprite& sprite, float scale) {
  SpriteTexture& t = sprites_[&sprite];
  // The same address can hold new content after a reload; a changed serial drops the old texture
  // and also clears a remembered failure.
  if (t.serial != sprite.serial()) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t = {};
    t.serial = sprite.serial();
  }
  if (t.failed) return nullptr;
  const bool svg = sprite.format() == Sprite::Format::Svg;
  if (svg) {
    const float side = std::max(sprite.size().x, sprite.size().y);
    // Keeps the longer side between 1 and 4096 pixels: for a sprite 512 units long, the scale
    // stays within 1/512 and 8.
    scale = std::clamp(scale, 1.f / side, kMaxTextureSide / side);
    // A texture made at scale 1 serves 0.5 to 1.25. Asked for 1.3 it is made again, and the new
    // one then serves 0.65 to 1.625.
    if (t.texture && scale <= t.scale * kGrowFactor && scale >= t.scale * kShrinkFactor) return &t;
  } else if (t.texture) {
    return &t;
  }

  SDL_RWops* rw =
      SDL_RWFromConstMem(sprite.bytes().data(), static_cast<int>(sprite.bytes().size()));
  SDL_Surface* img = nullptr;
  if (svg) {
    // Rounds up so no part of a pixel is lost: 100 x 30 at 0.25 asks for 25 x 8.
    const int w = std::max(1, static_cast<int>(std::ceil(sprite.size().x * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(sprite.size().y * scale)));
    img = IMG_LoadSizedSVG_RW(rw, w, h);
    // The sized SVG loader leaves the stream open, whereas the 1 passed to IMG_Load_RW below makes
    // that call close it.
    SDL_RWclose(rw);
  } else {
    img = IMG_Load_RW(rw, 1);
    scale = 1;
  }
  SDL_Texture* tex = img ? SDL_CreateTextureFromSurface(renderer_, img) : nullptr;
  if (!tex) {
    Log::Error("sprite " + sprite.filePath() + ": cannot be drawn (" + IMG_GetError() +
               "); it is left out");
    if (img) SDL_FreeSurface(img);
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
    t.failed = true;
    return nullptr;
  }
  // The old texture is released only now, once its replacement exists.
  if (t.texture) SDL_DestroyTexture(t.texture);
  t.texture = tex;
  t.w = img->w;
  t.h = img->h;
  // Measured from the surface received, not the scale asked for, since rounding and the loader can
  // change the width.
  t.scale = svg ? static_cast<float>(img->w) / sprite.size().x : 1.f;
  SDL_FreeSurface(img);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return &t;
}

void Canvas::DrawQuad(const Sprite& sprite, const Vec2 corners[4], const Color& tint) {
  if (!renderer_ || tint.a <= 0) return;
  SDL_FPoint p[4];
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (int i = 0; i < 4; ++i) {
    p[i] = {corners[i].x, FlipY(corners[i].y)};
    minX = std::min(minX, p[i].x);
    maxX = std::max(maxX, p[i].x);
    minY = std::min(minY, p[i].y);
    maxY = std::max(maxY, p[i].y);
  }
  // Tests the bounding box before TextureFor, so a quad wholly off the screen costs no
  // rasterising.
  if (maxX < 0 || maxY < 0 || minX > width_ || minY > height_) return;
  const Vec2 ex{p[1].x - p[0].x, p[1].y - p[0].y};  // the image's x axis on screen
  const Vec2 ey{p[0].x - p[3].x, p[0].y - p[3].y};  // its y axis, top to bottom
  const float w = ex.Length(), h = ey.Length();
  // Besides skipping invisible slivers, this keeps the division by w * h below away from zero.
  if (w < 0.01f || h < 0.01f) return;
  // Takes the larger ratio so neither axis lacks detail: a 100 x 100 sprite shown at 200 x 50 asks
  // for scale 2.
  SpriteTexture* t = TextureFor(sprite, std::max(w / sprite.size().x, h / sprite.size().y));
  if (!t) return;
  Modulate(t->texture, tint);

  // With y down, an upright image gives a positive cross product and a mirrored one a negative. A
  // vertical flip is also negative: it becomes a horizontal flip plus half a turn.
  const float cross = ex.x * ey.y - ex.y * ey.x;
  // The cosine of the angle between the two axes; near zero they are perpendicular, and a rotated
  // rectangle is enough.
  const float dot = Vec2::Dot(ex, ey) / (w * h);
  if (std::fabs(dot) < 1e-3f) {
    const bool mirrored = cross < 0;
    const Vec2 axis = mirrored ? -ex : ex;
    const double angle = std::atan2(axis.y, axis.x) * mathf::kRad2Deg;
    // Corners 0 and 2 are opposite, so their midpoint is the centre, about which SDL turns the
    // rectangle when given no other point.
    const float cx = (p[0].x + p[2].x) * 0.5f, cy = (p[0].y + p[2].y) * 0.5f;
    float dw = w, dh = h;
    // Within a pixel of the texture's own size: draw it unscaled (a plain blit is much faster
    // than a filtered stretch, and sharper).
    if (std::fabs(dw - t->w) < 1 && std::fabs(dh - t->h) < 1) {
      dw = static_cast<float>(t->w);
      dh = static_cast<float>(t->h);
    }
    if (!mirrored && std::fabs(angle) < 0.01) {
      const SDL_Rect dst{static_cast<int>(std::lround(cx - dw * 0.5f)),
                         static_cast<int>(std::lround(cy - dh * 0.5f)),
                         static_cast<int>(std::lround(dw)), static_cast<int>(std::lround(dh))};
      SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
    } else {
      const SDL_FRect dst{cx - dw * 0.5f, cy - dh * 0.5f, dw, dh};
      SDL_RenderCopyExF(renderer_, t->texture, nullptr, &dst, angle, nullptr,
                        mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
    return;
  }
  // Sheared by a non-uniform scale above a rotation: map the texture onto two triangles.
  const SDL_Color c = ToSdl(tint);
  // Texture v runs downwards, so the bottom corners read v = 1. SDL_RenderGeometry ignores the
  // texture's modulation, hence the tint on each vertex.
  const SDL_Vertex v[4] = {
      {p[0], c, {0, 1}}, {p[1], c, {1, 1}}, {p[2], c, {1, 0}}, {p[3], c, {0, 0}}};
  static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, t->texture, v, 4, kIdx, 6);
}

void Canvas::DrawSprite(const Sprite& sprite, const Rect& r, const SpriteDrawOptions& o) {
  if (!renderer_ || o.tint.a <= 0 || r.width <= 0 || r.height <= 0) return;
  Rect box = r;
  const Vec2 natural = sprite.size();
  if (o.preserveAspect && natural.x > 0 && natural.y > 0) {
    // A 200 x 100 sprite in a 100 x 100 rectangle gets s = 0.5, so it is drawn 100 x 50 with 25
    // free above and below.
    const float s = std::min(r.width / natural.x, r.height / natural.y);
    box.width = natural.x * s;
    box.height = natural.y * s;
    box.x = r.x + (r.width - box.width) * 0.5f;
    box.y = r.y + (r.height - box.height) * 0.5f;
  }
  const bool sliced =
      o.borderLeft > 0 || o.borderRight > 0 || o.borderTop > 0 || o.borderBottom > 0;
  // Sliced corners are shown at borderScale however large the box is, so that is the detail
  // needed.
  const float wanted =
      sliced ? o.borderScale : std::max(box.width / natural.x, box.height / natural.y);
  SpriteTexture* t = TextureFor(sprite, wanted);
  if (!t) return;
  Modulate(t->texture, o.tint);
  const float top = FlipY(box.y + box.height);
  if (!sliced) {
    const SDL_FRect dst{box.x, top, box.width, box.height};
    // The pivot is a fraction from the bottom-left, SDL's centre an offset from the top-left. SDL
    // turns clockwise for positive angles, so the rotation is negated below.
    const SDL_FPoint centre{o.pivot.x * box.width, (1 - o.pivot.y) * box.height};
    SDL_RenderCopyExF(renderer_, t->texture, nullptr, &dst, -o.rotation, &centre,
                      o.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    return;
  }
  // 9-slice: corners keep their size, edges stretch one way, the middle both.
  const float ts = static_cast<float>(t->w) / natural.x;  // texture pixels per sprite pixel
  // Cuts in texture pixels: a 64-wide sprite with a 128-wide texture has ts = 2, so a left border
  // of 10 cuts at 20.
  const float sx[4] = {0, o.borderLeft * ts, t->w - o.borderRight * ts, static_cast<float>(t->w)};
  const float sy[4] = {0, o.borderTop * ts, t->h - o.borderBottom * ts, static_cast<float>(t->h)};
  float l = o.borderLeft * o.borderScale, rr = o.borderRight * o.borderScale;
  float tp = o.borderTop * o.borderScale, bt = o.borderBottom * o.borderScale;
  // Borders too big for the box shrink in proportion: 20 and 40 in a width of 30 become 10 and 20,
  // leaving no middle.
  if (l + rr > box.width) {
    const float k = box.width / (l + rr);
    l *= k;
    rr *= k;
  }
  if (tp + bt > box.height) {
    const float k = box.height / (tp + bt);
    tp *= k;
    bt *= k;
  }
  const float dx[4] = {box.x, box.x + l, box.x + box.width - rr, box.x + box.width};
  const float dy[4] = {top, top + tp, top + box.height - bt, top + box.height};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const SDL_Rect src{static_cast<int>(sx[i]), static_cast<int>(sy[j]),
                         static_cast<int>(sx[i + 1] - sx[i]), static_cast<int>(sy[j + 1] - sy[j])};
      const SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      // A border of zero, or a middle squeezed away, leaves empty cells.
      if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
      SDL_RenderCopyF(renderer_, t->texture, &src, &dst);
    }
}

void Canvas::FillRect(const Rect& r, const Color& c) {
  if (!renderer_ || c.a <= 0) return;
  const SDL_Color s = ToSdl(c);
  // Decided on the rounded byte, so an alpha of 0.999 already counts as opaque and skips blending.
  SDL_SetRenderDrawBlendMode(renderer_, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  const SDL_FRect dst{r.x, FlipY(r.y + r.height), r.width, r.height};
  SDL_RenderFillRectF(renderer_, &dst);
}

void Canvas::DrawTriangles(const Vec2* positions, const Color* colors, int vertexCount,
                           const int* indices, int indexCount) {
  if (!renderer_ || vertexCount < 3) return;
  auto& v = VertexScratch();
  v.resize(vertexCount);
  for (int i = 0; i < vertexCount; ++i)
    v[i] = {{positions[i].x, FlipY(positions[i].y)}, ToSdl(colors[i]), {0, 0}};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, v.data(), vertexCount, indices, indexCount);
}

// Renders in white so that modulation can give any colour later. The caller owns the returned
// texture; a wrap of 0 breaks lines only at newlines.
SDL_Texture* Canvas::MakeTextTexture(std::string_view utf8, const TextStyle& style, int outline,
                                     int wrap) {
  TTF_Font* font = fonts_.Get(style.font, FontLibrary::PixelSize(style.size), style.bold, outline);
  if (!font) return nullptr;
  // A string_view need not end in a zero byte, which the C call requires.
  scratch_.assign(utf8);
  TTF_SetFontWrappedAlign(font, WrapAlign(style.align));
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, scratch_.c_str(), {255, 255, 255, 255},
                                                  static_cast<Uint32>(wrap));
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// Colours, shadow and vertical alignment are not in the key, since they change only how the
// texture is drawn. The hash alone is not trusted: the stored fields are compared, and a colliding
// entry is remade.
Canvas::TextTexture* Canvas::TextFor(std::string_view utf8, const TextStyle& style, float width) {
  const int px = FontLibrary::PixelSize(style.size);
  const int outlinePx = FontLibrary::OutlinePixels(style);
  // The width counts only when wrapping, so unwrapped text is shared between rectangles of
  // different widths. The minimum is 1 because 0 means no wrapping.
  const int wrap = style.wrap ? std::max(1, static_cast<int>(width)) : 0;
  const int align = static_cast<int>(style.align);
  uint64_t key = Hash(utf8);
  key = Mix(Mix(Mix(Mix(Mix(Hash(style.font, key), px), outlinePx), wrap), align), style.bold);
  TextTexture& e = texts_[key];
  const bool same = e.texture && e.text == utf8 && e.px == px && e.outlinePx == outlinePx &&
                    e.wrap == wrap && e.align == align && e.bold == style.bold &&
                    e.font == style.font;
  if (!same) {
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.outline) SDL_DestroyTexture(e.outline);
    e = {};
    e.texture = MakeTextTexture(utf8, style, 0, wrap);
    // The entry stays without a texture, so the next call tries again.
    if (!e.texture) return nullptr;
    if (outlinePx > 0) e.outline = MakeTextTexture(utf8, style, outlinePx, wrap);
    SDL_QueryTexture(e.texture, nullptr, nullptr, &e.w, &e.h);
    e.text.assign(utf8);
    e.px = px;
    e.outlinePx = outlinePx;
    e.wrap = wrap;
    e.align = align;
    e.bold = style.bold;
    e.font = style.font;
  }
  e.lastUsed = frame_;
  return &e;
}

void Canvas::DrawText(std::string_view utf8, const Rect& r, const TextStyle& style) {
  if (!renderer_ || utf8.empty()) return;
  TextTexture* e = TextFor(utf8, style, r.width);
  if (!e) return;
  float x = r.x;
  // Text wider than the rectangle spills evenly: 120 in a width of 100 starts 10 to the left.
  if (style.align == TextAlign::Center) x = r.x + (r.width - e->w) * 0.5f;
  if (style.align == TextAlign::Right) x = r.x + r.width - e->w;
  float topUp = r.y + r.height;  // top edge of the text block, y up
  // With r.y = 0, height 100 and text 20 high, the top is at 60 and the block fills 40 to 60.
  if (style.verticalAlign == TextVerticalAlign::Middle) topUp = r.y + (r.height + e->h) * 0.5f;
  if (style.verticalAlign == TextVerticalAlign::Bottom) topUp = r.y + e->h;
  const int ix = static_cast<int>(std::lround(x));
  const int iy = static_cast<int>(std::lround(FlipY(topUp)));

  auto blit = [&](SDL_Texture* tex, int px, int py, const Color& c) {
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    Modulate(tex, c);
    const SDL_Rect dst{px, py, w, h};
    SDL_RenderCopy(renderer_, tex, nullptr, &dst);
  };
  // The outline texture reaches o pixels beyond the text on each side, so it is placed that much
  // further left and up: text at 50 with an outline of 2 has it at 48.
  const int o = e->outline ? FontLibrary::OutlinePixels(style) : 0;
  if (style.shadow) {
    const int sx = static_cast<int>(std::lround(style.shadowOffset.x));
    // The offset is given y up, so -3 moves the shadow 3 pixels down.
    const int sy = static_cast<int>(std::lround(-style.shadowOffset.y));
    if (e->outline)
      blit(e->outline, ix - o + sx, iy - o + sy, style.shadowColor);
    else
      blit(e->texture, ix + sx, iy + sy, style.shadowColor);
  }
  // Drawn after the shadow and before the text, so the fill covers the outline's inside.
  if (e->outline) blit(e->outline, ix - o, iy - o, style.outlineColor);
  blit(e->texture, ix, iy, style.color);
}

void Canvas::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const ClipRect& c = clips_.back();
  // An empty overlap must reach SDL as a zero-sized rectangle; null would lift the clip
  // altogether.
  const SDL_Rect r{c.x, c.y, std::max(0, c.w), std::max(0, c.h)};
  SDL_RenderSetClipRect(renderer_, &r);
}

// Rounds outwards to whole pixels, 10.4 to 20.2 becoming 10 to 21, then intersects with the
// enclosing clip, so a nested clip can only narrow it.
void Canvas::PushClip(const Rect& r) {
  if (!renderer_) return;
  int x0 = static_cast<int>(std::floor(r.x));
  int y0 = static_cast<int>(std::floor(FlipY(r.y + r.height)));
  int x1 = static_cast<int>(std::ceil(r.x + r.width));
  int y1 = static_cast<int>(std::ceil(FlipY(r.y)));
  if (!clips_.empty()) {
    const ClipRect& o = clips_.back();
    x0 = std::max(x0, o.x);
    y0 = std::max(y0, o.y);
    x1 = std::min(x1, o.x + o.w);
    y1 = std::min(y1, o.y + o.h);
  }
  // The size may be negative: 20 to 30 inside 0 to 10 stores a width of -10. Kept that way, clips
  // nested deeper stay empty too.
  clips_.push_back({x0, y0, x1 - x0, y1 - y0});
  ApplyClip();
}

void Canvas::PopClip() {
  if (!renderer_ || clips_.empty()) return;
  clips_.pop_back();
  ApplyClip();
}

// SDL batches draw calls, so they are flushed before the memory is read. The pitch is in bytes and
// a pixel takes 4, hence the division to get the row stride.
PixelBuffer Canvas::pixels() {
  if (!renderer_) return {};
  SDL_RenderFlush(renderer_);
  return PixelBuffer(static_cast<uint32_t*>(surface_->pixels), width_, height_,
                     surface_->pitch / 4);
}

bool Canvas::SavePng(const std::string& path) {
  if (!renderer_) return false;
  SDL_RenderFlush(renderer_);
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    Log::Error("screenshot " + path + ": cannot write (" + IMG_GetError() + ")");
    return false;
  }
  return true;
}

}  // namespace cc
