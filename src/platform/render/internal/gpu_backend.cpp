/*
 * Draws a frame into an off-screen texture through SDL's renderer and then copies it to the
 * window. Between Begin and End, shapes, sprites and text are queued as vertices in one batch,
 * which is sent when the texture, blend mode, clip or target changes. A texture that the batch may
 * hold must therefore not be destroyed before a flush. Sprite images, text images and glyph
 * atlases are cached and stamped with the frame counter, by which idle ones are dropped. Colours
 * are premultiplied throughout, and camera effects replace the scene texture with a processed one.
 */
#include "platform/render/internal/gpu_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/render/camera_effect.h"
#include "platform/render/internal/art_rasteriser.h"
#include "platform/render/internal/draw_geometry.h"
#include "platform/render/internal/font_library.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/window.h"

namespace cc {
namespace {

// A sprite shown within this factor larger, or down to kShrinkFactor smaller, than a size it
// already has a texture for reuses that texture (filtered); further off, it gets a texture of
// its own size.
constexpr float kBucketFactor = 1.19f, kShrinkFactor = 0.5f;
// Art shown smaller than this many pixels a side takes any texture it has.
constexpr float kTinySide = 24;
// A sprite's first texture is made at the size it is shown (sharp, drawn texel for pixel);
// any further one at the next power of two of its scale, so art shown at changing sizes (a
// growing shock wave, a zooming camera) settles on a few textures that cover every size, and
// the next time it plays uploads nothing.
constexpr size_t kSizesPerSprite = 8;
// Text not drawn for this many frames, and art and font faces not drawn for this many, give
// their textures back (checked every kTextIdleFrames). A face outlives its strings: a fight's
// combo counter comes and goes, and its glyphs should still be there the next time.
constexpr int64_t kTextIdleFrames = 120;
// The face limit must not fall below kTextIdleFrames: cached strings hold pointers to their faces,
// and have to be gone before the face is.
constexpr int64_t kSpriteIdleFrames = 600, kFaceIdleFrames = 600;
// Frames in which a font face is drawn before its text comes from a glyph atlas.
constexpr int64_t kFaceSettleFrames = 20;
// Until then its text is drawn from the atlas of a face of the same font within this factor
// of its size, scaled, where there is one (a scene keeps its texts' faces at their sizes).
constexpr float kStandInFactor = 2;

// Colour is multiplied by alpha before rounding to bytes: (1, 0.5, 0, 0.5) becomes 128, 64, 0,
// 128. Out-of-range channels are clamped.
SDL_Color Premultiplied(const Color& c) {
  const float a = mathf::Clamp01(c.a);
  auto ch = [](float v) { return static_cast<Uint8>(mathf::Clamp01(v) * 255.f + 0.5f); };
  return {ch(c.r * a), ch(c.g * a), ch(c.b * a), ch(a)};
}

}  // namespace

// Returns null with the reason in why when the renderer lacks something the backend depends on, so
// the caller can choose another one.
std::unique_ptr<GpuBackend> GpuBackend::Create(Window& window, FontLibrary& fonts, std::string& why,
                                               bool present) {
  SDL_Renderer* r = window.renderer();
  if (!r || !window.accelerated()) {
    why = "the window's renderer is not on a graphics device";
    return nullptr;
  }
  if (!SDL_RenderTargetSupported(r)) {
    why = "the renderer cannot draw into textures";
    return nullptr;
  }
  // Result = source + destination × (1 − source alpha), for colour and alpha alike. The source is
  // not multiplied by its alpha again, because textures and vertex colours already are.
  const SDL_BlendMode pm = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  // Setting the mode doubles as the test: SDL returns an error for a custom blend mode the
  // renderer does not support.
  if (SDL_SetRenderDrawBlendMode(r, pm) != 0) {
    why = std::string("premultiplied blending is not supported: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<GpuBackend> b(new GpuBackend(window, fonts, present));
  b->premultiplied_ = pm;
  SDL_RendererInfo info;
  // The smaller limit is taken because this one number bounds both sides of an image, and the
  // atlases are square.
  if (SDL_GetRendererInfo(r, &info) == 0 && info.max_texture_width > 0)
    b->maxTextureSide_ = std::min(info.max_texture_width, info.max_texture_height);
  return b;
}

GpuBackend::GpuBackend(Window& window, FontLibrary& fonts, bool present)
    : window_(window), renderer_(window.renderer()), fonts_(fonts), present_(present) {
  deviceResets_ = window.deviceResets();
}

// The renderer comes from the window and is not destroyed here. The window must still be alive,
// since releasing textures needs its renderer.
GpuBackend::~GpuBackend() {
  DropCaches();
  if (scene_) SDL_DestroyTexture(scene_);
  if (spare_) SDL_DestroyTexture(spare_);
  if (renderer_) SDL_SetRenderTarget(renderer_, nullptr);
}

// Makes the two frame textures, or keeps them while the size is unchanged. On failure the stored
// size is reset, and the next Begin tries again.
bool GpuBackend::EnsureTargets(int w, int h) {
  if (scene_ && spare_ && targetW_ == w && targetH_ == h) return true;
  SDL_SetRenderTarget(renderer_, nullptr);
  if (scene_) SDL_DestroyTexture(scene_);
  if (spare_) SDL_DestroyTexture(spare_);
  scene_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  spare_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  targetW_ = w;
  targetH_ = h;
  if (!scene_ || !spare_) {
    Log::Error(std::string("render: cannot make the frame textures: ") + SDL_GetError());
    targetW_ = targetH_ = 0;
    return false;
  }
  // Linear filtering serves the copy to a viewport of another size and the resampling in
  // ApplyEffect.
  for (SDL_Texture* t : {scene_, spare_}) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return true;
}

// Has to succeed before anything is drawn in a frame. Sizes below 1 are raised to 1, so width_ ==
// 0 elsewhere means that no Begin has succeeded yet.
bool GpuBackend::Begin(int w, int h, const Viewport& viewport) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (window_.deviceResets() != deviceResets_) {
    // Every texture went with the device.
    deviceResets_ = window_.deviceResets();
    DropCaches();
    if (scene_) SDL_DestroyTexture(scene_);
    if (spare_) SDL_DestroyTexture(spare_);
    scene_ = spare_ = nullptr;
    targetW_ = targetH_ = 0;
  }
  if (!EnsureTargets(w, h)) return false;
  width_ = w;
  height_ = h;
  viewport_ = viewport;
  SDL_SetRenderTarget(renderer_, scene_);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The whole frame is the bottom clip and PopClip never removes it, so clips_.back() is valid for
  // every draw.
  clips_.clear();
  clips_.push_back({0, 0, w, h});
  // No draw uses blend -1, so the first one is sure to set its own batch state.
  batchTexture_ = nullptr;
  batchBlend_ = -1;
  return true;
}

// The frame is cleared to an opaque colour whatever alpha is given. SDL clears the whole target,
// regardless of the clip.
void GpuBackend::Clear(const Color& c) {
  Flush();
  const SDL_Color pc = Premultiplied({c.r, c.g, c.b, 1});
  SDL_SetRenderDrawColor(renderer_, pc.r, pc.g, pc.b, 255);
  SDL_RenderClear(renderer_);
  ++stats_.drawCalls;
}

// Must be called before vertices are queued. Draws that share texture and blend mode go out in one
// call, while alternating between two textures costs a call at each change.
void GpuBackend::Batch(SDL_Texture* tex, int blend) {
  if (tex == batchTexture_ && blend == batchBlend_) return;
  Flush();
  batchTexture_ = tex;
  batchBlend_ = blend;
}

void GpuBackend::Flush() {
  // Vertices can be queued without indices when DrawTriangles skips every triangle; they are
  // discarded.
  if (indices_.empty()) {
    verts_.clear();
    return;
  }
  const auto mode = static_cast<SDL_BlendMode>(batchBlend_);
  if (batchTexture_)
    SDL_SetTextureBlendMode(batchTexture_, mode);
  else
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  SDL_RenderGeometry(renderer_, batchTexture_, verts_.data(), static_cast<int>(verts_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
  ++stats_.drawCalls;
  verts_.clear();
  indices_.clear();
}

// Corners come as bottom-left, bottom-right, top-right, top-left in frame pixels. Texture rows run
// top-down, so the bottom corners take v1.
void GpuBackend::Quad(SDL_Texture* tex, const Vec2 p[4], float u0, float v0, float u1, float v1,
                      const Color& tint) {
  const Clip& cl = clips_.back();
  if (cl.x0 >= cl.x1 || cl.y0 >= cl.y1) return;
  Batch(tex, premultiplied_);
  const SDL_Color c = Premultiplied(tint);
  // Indices are relative to the whole batch: the second quad in it starts at 4 and uses 4, 5, 6
  // and 4, 6, 7.
  const int base = static_cast<int>(verts_.size());
  const float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  for (int i = 0; i < 4; ++i) verts_.push_back({{p[i].x, p[i].y}, c, {uv[i][0], uv[i][1]}});
  for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
}

// Finds the cached texture that can serve a scale. scale is also an output: when null is returned,
// it holds the scale at which a new texture should be made, so callers must pass it on to Make or
// the rasteriser.
GpuBackend::SpriteTexture* GpuBackend::Pick(const Sprite& sprite, SpriteTextures& all,
                                            float& scale) const {
  const bool svg = sprite.format() == Sprite::Format::Svg;
  const float side = std::max(sprite.size().x, sprite.size().y);
  // A PNG has one size; the device filters it to the others.
  scale = ArtRasteriser::FirstScale(sprite, scale, maxTextureSide_);
  SpriteTexture* best = nullptr;
  float bestOff = 1e30f;
  for (SpriteTexture& t : all.sizes) {
    // A texture made at scale 1 serves scales from 0.5 to 1.19.
    if (scale > t.scale * kBucketFactor || scale < t.scale * kShrinkFactor) continue;
    // The distance is a ratio, so a texture twice as large and one half as large count as equally
    // far off.
    const float off = std::fabs(std::log(scale / t.scale));
    if (off < bestOff) {
      bestOff = off;
      best = &t;
    }
  }
  if (!best && svg && scale * side < kTinySide) {
    // A sprite this small on screen (an effect's first or last frames) is drawn from the
    // smallest texture it has, however far off: a texture per step of its growth is waste.
    for (SpriteTexture& t : all.sizes)
      if (!best || t.scale < best->scale) best = &t;
    if (best) return best;
  }
  // With a texture at scale 1, a request for 1.3 yields a new one at 2, which then serves 1 to
  // 2.38. The cap keeps the longer side within the device's limit.
  if (!best && svg && !all.sizes.empty())
    scale = std::min(std::exp2(std::ceil(std::log2(scale))),
                     static_cast<float>(maxTextureSide_) / side);
  return best;
}

// Tells whether the sprite can be drawn now. A failed sprite counts as ready, as there is nothing
// to wait for. Otherwise Pick first adjusts the scale, so that the rasteriser is asked for the
// very image Make will need.
bool GpuBackend::PrepareArt(const Sprite& sprite, float scale) {
  auto it = sprites_.find(&sprite);
  if (it != sprites_.end() && it->second.serial == sprite.serial()) {
    if (it->second.failed || Pick(sprite, it->second, scale)) return true;
  } else {
    SpriteTextures none;
    Pick(sprite, none, scale);
  }
  return ArtRasteriser::Ready(sprite, scale);
}

// Entries are keyed by the sprite's address, which says nothing about its contents, so the serial
// decides whether they still apply. A new serial drops the old textures and also clears an earlier
// failure.
GpuBackend::SpriteTextures& GpuBackend::TexturesOf(const Sprite& sprite) {
  SpriteTextures& all = sprites_[&sprite];
  if (all.serial != sprite.serial()) {
    Flush();
    for (SpriteTexture& t : all.sizes) Release(t.texture, t.w, t.h);
    all = {};
    all.serial = sprite.serial();
  }
  return all;
}

// Use the result at once: making another texture for the same sprite can erase the entry it points
// to.
const GpuBackend::SpriteTexture* GpuBackend::TextureFor(const Sprite& sprite, float scale) {
  SpriteTextures& all = TexturesOf(sprite);
  if (all.failed) return nullptr;
  if (SpriteTexture* best = Pick(sprite, all, scale)) {
    best->lastUsed = frameCount_;
    return best;
  }
  return Make(sprite, all, scale);
}

// Rasterises and uploads one size. A failure marks the whole sprite, so it is logged once and not
// tried again until its serial changes or the caches are dropped.
GpuBackend::SpriteTexture* GpuBackend::Make(const Sprite& sprite, SpriteTextures& all,
                                            float scale) {
  ArtRasteriser::Image raster;
  std::string why;
  SDL_Texture* tex = nullptr;
  if (ArtRasteriser::Rasterise(sprite, scale, raster, why)) {
    tex = Upload(raster.px.data(), raster.w, raster.h);
    if (!tex) why = SDL_GetError();
  }
  if (!tex) {
    Log::Error("sprite " + sprite.filePath() + ": cannot be drawn (" + why + "); it is left out");
    all.failed = true;
    return nullptr;
  }
  const int w = raster.w, h = raster.h;
  if (all.sizes.size() >= kSizesPerSprite) {
    Flush();  // the batch may hold the texture let go
    // The least recently drawn goes, a kept one only when every one is kept.
    auto oldest = std::min_element(all.sizes.begin(), all.sizes.end(),
                                   [](const SpriteTexture& a, const SpriteTexture& b) {
                                     return a.kept != b.kept ? !a.kept : a.lastUsed < b.lastUsed;
                                   });
    Release(oldest->texture, oldest->w, oldest->h);
    all.sizes.erase(oldest);
  }
  ++stats_.spriteImagesMade;
  SpriteTexture t;
  t.texture = tex;
  t.w = w;
  t.h = h;
  // The scale is taken from the width actually made, since whole pixels rarely match the requested
  // scale exactly.
  t.scale = static_cast<float>(w) / sprite.size().x;
  t.lastUsed = frameCount_;
  all.sizes.push_back(t);
  return &all.sizes.back();
}

// Returns false while the art is not ready, so the caller has to ask again. A sprite that cannot
// be drawn returns true, which ends the waiting.
bool GpuBackend::Keep(const Sprite& sprite, float scale) {
  SpriteTextures& all = TexturesOf(sprite);
  if (all.failed) return true;
  const float asked = scale;
  SpriteTexture* t = Pick(sprite, all, scale);
  // A texture up to twice the size would serve this one, but a size a little under it would
  // then have none. The asked size gets its own, so what a scene keeps does not depend on
  // which of its sizes the rasteriser happened to finish first.
  if (t && t->scale > asked * kBucketFactor) {
    t = nullptr;
    scale = asked;
  }
  if (t) {
    t->kept = true;
    return true;
  }
  if (!ArtRasteriser::Ready(sprite, scale)) return false;
  if (SpriteTexture* t = Make(sprite, all, scale)) t->kept = true;
  return true;
}

// Builds the atlases at once instead of after kFaceSettleFrames, and uploads them, so the first
// draw finds its glyphs there. The laid-out lines are discarded; Layout is called for the glyphs
// it adds.
void GpuBackend::KeepText(std::string_view utf8, const TextStyle& style) {
  const int outlinePx = FontLibrary::OutlinePixels(style);
  GlyphAtlas::Line line;
  for (Face* f : {FaceFor(style, 0), outlinePx > 0 ? FaceFor(style, outlinePx) : nullptr}) {
    // Null stands for no outline or for a font that cannot be opened.
    if (!f) continue;
    f->kept = true;
    if (!f->atlas) {
      f->atlas = std::make_unique<GlyphAtlas>(f->font, maxTextureSide_);
      f->atlas->AddCommon();
    }
    // Digits besides the text's own glyphs: a counter or a score shown later changes them.
    f->atlas->Layout("0123456789", line);
    size_t from = 0;
    while (from <= utf8.size()) {
      const size_t to = std::min(utf8.find('\n', from), utf8.size());
      if (to > from) f->atlas->Layout(utf8.substr(from, to - from), line);
      from = to + 1;
    }
    SyncFace(*f);
  }
}

// Clears the marks without freeing anything: what the next scene still draws stays, and DropIdle
// takes the rest once it is idle.
void GpuBackend::ReleaseKept() {
  for (auto& [sprite, all] : sprites_)
    for (SpriteTexture& t : all.sizes) t.kept = false;
  for (auto& [font, f] : faces_) f.kept = false;
}

// Expects tightly packed premultiplied ARGB rows. The bytes are added to the cache total, so the
// texture must go through Release with the same size.
SDL_Texture* GpuBackend::Upload(const uint32_t* px, int w, int h) {
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, px, w * 4);
  SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(premultiplied_));
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  ++stats_.uploads;
  stats_.cacheBytes += static_cast<int64_t>(w) * h * 4;
  return t;
}

// Does not flush: the caller makes sure that the batch no longer holds the texture.
void GpuBackend::Release(SDL_Texture* t, int w, int h) {
  if (!t) return;
  SDL_DestroyTexture(t);
  stats_.cacheBytes -= static_cast<int64_t>(w) * h * 4;
}

void GpuBackend::DrawQuad(const Sprite& sprite, const Vec2 corners[4], const Color& tint) {
  if (width_ == 0 || tint.a <= 0) return;
  DrawGeometry::Quad q;
  if (!DrawGeometry::MapQuad(corners, width_, height_, q)) return;
  // The larger of the two ratios keeps the more stretched side sharp: a 100×100 sprite drawn at
  // 150×80 asks for scale 1.5.
  const SpriteTexture* t =
      TextureFor(sprite, std::max(q.w / sprite.size().x, q.h / sprite.size().y));
  if (!t) return;
  // At the texture's own size: on whole pixels, as the canvas copies it, so it stays as sharp.
  int ox = 0, oy = 0;
  if (DrawGeometry::Unscaled(q, t->w, t->h, ox, oy)) {
    const float x0 = static_cast<float>(ox), y0 = static_cast<float>(oy);
    const float x1 = x0 + t->w, y1 = y0 + t->h;
    const Vec2 p[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    Quad(t->texture, p, 0, 0, 1, 1, tint);
    return;
  }
  Quad(t->texture, q.p, 0, 0, 1, 1, tint);
}

// An unsliced sprite becomes four corners and goes through DrawQuad. A sliced one is up to nine
// quads from one texture, so they share a batch.
void GpuBackend::DrawSprite(const Sprite& sprite, const Rect& r, const SpriteDrawOptions& o) {
  if (width_ == 0 || o.tint.a <= 0 || r.width <= 0 || r.height <= 0) return;
  const Rect box = DrawGeometry::Fitted(sprite.size(), r, o);
  if (!DrawGeometry::Sliced(o)) {
    Vec2 c[4];
    DrawGeometry::Corners(box, o, c);
    DrawQuad(sprite, c, o.tint);
    return;
  }
  // The texture follows the border's scale and not the box's size, because the corners keep their
  // size while the box may grow.
  const SpriteTexture* t = TextureFor(sprite, o.borderScale);
  if (!t) return;
  DrawGeometry::SlicePiece pieces[9];
  const int n = DrawGeometry::NineSlice(sprite.size(), t->w, t->h, box, o, height_, pieces);
  // The pieces are given in texels, while SDL wants texture coordinates from 0 to 1.
  const float iw = 1.f / t->w, ih = 1.f / t->h;
  for (int i = 0; i < n; ++i) {
    const DrawGeometry::SlicePiece& p = pieces[i];
    const Vec2 q[4] = {{p.x0, p.y1}, {p.x1, p.y1}, {p.x1, p.y0}, {p.x0, p.y0}};
    Quad(t->texture, q, p.sx0 * iw, p.sy0 * ih, p.sx1 * iw, p.sy1 * ih, o.tint);
  }
}

// The rectangle is cut to the clip on whole pixels before it is queued, and one wholly outside
// costs nothing.
void GpuBackend::FillRect(const Rect& r, const Color& c) {
  if (width_ == 0 || c.a <= 0) return;
  const Clip& cl = clips_.back();
  const DrawGeometry::PixelRect f = DrawGeometry::Fill(r, height_, {cl.x0, cl.y0, cl.x1, cl.y1});
  if (f.empty()) return;
  const float x0 = static_cast<float>(f.x0), x1 = static_cast<float>(f.x1);
  const float y0 = static_cast<float>(f.y0), y1 = static_cast<float>(f.y1);
  const Vec2 q[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  Quad(nullptr, q, 0, 0, 1, 1, c);
}

// Positions are screen pixels with y up and are flipped here. Both arrays need vertexCount
// entries.
void GpuBackend::DrawTriangles(const Vec2* positions, const Color* colors, int vertexCount,
                               const int* indices, int indexCount) {
  if (width_ == 0 || vertexCount < 3) return;
  const Clip& cl = clips_.back();
  if (cl.x0 >= cl.x1 || cl.y0 >= cl.y1) return;
  Batch(nullptr, premultiplied_);
  const int base = static_cast<int>(verts_.size());
  for (int i = 0; i < vertexCount; ++i)
    verts_.push_back(
        {{positions[i].x, FlipY(positions[i].y)}, Premultiplied(colors[i]), {0.f, 0.f}});
  // One or two indices left over at the end are ignored. A triangle with an index out of range is
  // skipped, as it would read another draw's vertices or run past the batch.
  for (int t = 0; t + 2 < indexCount; t += 3) {
    const int ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
    if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount || ib >= vertexCount || ic >= vertexCount)
      continue;
    indices_.push_back(base + ia);
    indices_.push_back(base + ib);
    indices_.push_back(base + ic);
  }
}

SDL_Texture* GpuBackend::MaskTexture(std::string_view utf8, const TextStyle& style, int outline,
                                     int wrap, int& w, int& h) {
  if (!fonts_.RenderCoverage(utf8, style, outline, wrap, coverage_, w, h)) return nullptr;
  // Coverage as premultiplied white: the vertex colour gives the text its colour.
  scratch_.resize(coverage_.size());
  // Coverage 128 becomes 0x80808080, which is white at half alpha in premultiplied form.
  for (size_t i = 0; i < coverage_.size(); ++i) scratch_[i] = coverage_[i] * 0x01010101u;
  return Upload(scratch_.data(), w, h);
}

// The font library hands out one TTF_Font per file, size, weight and outline width, so its pointer
// identifies the face. The fields filled on first use are what StandIn compares.
GpuBackend::Face* GpuBackend::FaceFor(const TextStyle& style, int outline) {
  TTF_Font* font = fonts_.Get(style.font, FontLibrary::PixelSize(style.size), style.bold, outline);
  if (!font) return nullptr;
  Face& f = faces_[font];
  if (!f.font) {
    f.font = font;
    f.file = style.font;
    f.px = FontLibrary::PixelSize(style.size);
    f.bold = style.bold;
    f.outline = outline;
  }
  return &f;
}

// Looks for a face that already has an atlas and differs in size alone. A 40-pixel text can borrow
// from 24 pixels (ratio 1.67) but a 60-pixel one cannot (2.5). Outline widths must match in
// pixels, before scaling.
GpuBackend::Face* GpuBackend::StandIn(const Face& f) {
  Face* best = nullptr;
  float bestOff = std::log(kStandInFactor);
  for (auto& [font, g] : faces_) {
    if (!g.atlas || g.px <= 0 || g.outline != f.outline || g.bold != f.bold || g.file != f.file)
      continue;
    const float off = std::fabs(std::log(static_cast<float>(f.px) / g.px));
    if (off <= bestOff) {
      bestOff = off;
      best = &g;
    }
  }
  return best;
}

// Counts a face once per frame however many strings use it, so framesUsed measures frames and not
// draws.
void GpuBackend::Touch(Face* f) {
  if (!f || f->lastUsed == frameCount_) return;
  f->lastUsed = frameCount_;
  ++f->framesUsed;
}

// Creates the atlas once the face has been used in enough frames, which spares a face shown
// briefly the cost of one. An atlas made earlier by KeepText counts as settled straight away.
bool GpuBackend::Settled(Face* f) {
  if (!f) return false;
  if (f->atlas) return true;
  if (f->framesUsed < kFaceSettleFrames) return false;
  f->atlas = std::make_unique<GlyphAtlas>(f->font, maxTextureSide_);
  f->atlas->AddCommon();
  return true;
}

// Brings the face's texture up to date with its atlas. It has to run after Layout, which may add
// glyphs or enlarge the image, and before texture coordinates are worked out from textureSide.
bool GpuBackend::SyncFace(Face& f) {
  const GlyphAtlas& a = *f.atlas;
  if (f.texture && f.textureSide != a.side()) {
    Flush();  // the batch may hold the smaller texture
    Release(f.texture, f.textureSide, f.textureSide);
    f.texture = nullptr;
  }
  if (!f.texture) {
    f.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                  a.side(), a.side());
    if (!f.texture) return false;
    SDL_SetTextureBlendMode(f.texture, static_cast<SDL_BlendMode>(premultiplied_));
    SDL_SetTextureScaleMode(f.texture, SDL_ScaleModeLinear);
    f.textureSide = a.side();
    stats_.cacheBytes += a.bytes();
    // A new texture takes the whole image, so the changed rows are marked clean along with it.
    SDL_UpdateTexture(f.texture, nullptr, a.pixels(), a.side() * 4);
    ++stats_.uploads;
    f.atlas->MarkClean();
  } else if (a.dirtyFrom() < a.dirtyTo()) {
    // Glyphs already queued keep their texels: only new rows change.
    const SDL_Rect rows{0, a.dirtyFrom(), a.side(), a.dirtyTo() - a.dirtyFrom()};
    SDL_UpdateTexture(f.texture, &rows, a.pixels() + static_cast<size_t>(rows.y) * a.side(),
                      a.side() * 4);
    ++stats_.uploads;
    f.atlas->MarkClean();
  }
  return true;
}

// Frees a string's own images. Atlas textures belong to their faces and stay. The batch must not
// hold these images any more.
void GpuBackend::ReleaseText(TextTexture& e) {
  Release(e.glyphs, e.w, e.h);
  Release(e.outline, e.ow, e.oh);
  e.glyphs = e.outline = nullptr;
}

GpuBackend::TextTexture* GpuBackend::TextFor(std::string_view utf8, const TextStyle& style,
                                             float width) {
  const int px = FontLibrary::PixelSize(style.size);
  const int outlinePx = FontLibrary::OutlinePixels(style);
  // 0 stands for no wrapping, so a box narrower than a pixel still wraps at 1.
  const int wrap = style.wrap ? std::max(1, static_cast<int>(width)) : 0;
  const int align = static_cast<int>(style.align);
  TextTexture& e = texts_[FontLibrary::TextKey(utf8, style, wrap)];
  // The key is a hash, so the fields are compared too; a colliding string rebuilds the entry. An
  // entry whose making failed has neither glyphs nor an atlas line and is tried again.
  const bool same = (e.glyphs || e.fromAtlas) && e.text == utf8 && e.px == px &&
                    e.outlinePx == outlinePx && e.wrap == wrap && e.align == align &&
                    e.bold == style.bold && e.font == style.font;
  if (!same) {
    Flush();
    ReleaseText(e);
    e = {};
    // The atlas lays out single lines, so text with line breaks gets no face here and is rendered
    // whole.
    if (utf8.find('\n') == std::string_view::npos) {
      e.face = FaceFor(style, 0);
      if (outlinePx > 0) e.outlineFace = FaceFor(style, outlinePx);
    }
    // A line too wide for its box wraps: that one is left to the font engine.
    e.fromAtlas = Settled(e.face) && (outlinePx == 0 || Settled(e.outlineFace)) &&
                  e.face->atlas->Layout(utf8, e.line) && (wrap == 0 || e.line.width <= wrap) &&
                  (outlinePx == 0 || e.outlineFace->atlas->Layout(utf8, e.outlineLine));
    if (!e.fromAtlas && e.face && !e.face->atlas) {
      Face* f = StandIn(*e.face);
      Face* o = outlinePx > 0 && e.outlineFace ? StandIn(*e.outlineFace) : nullptr;
      e.line = {};
      e.outlineLine = {};
      if (f && (outlinePx == 0 || o) && f->atlas->Layout(utf8, e.line) &&
          (outlinePx == 0 || o->atlas->Layout(utf8, e.outlineLine))) {
        const float k = static_cast<float>(px) / f->px;
        if (wrap == 0 || e.line.width * k <= wrap) {
          // The text's own faces are remembered so that they are touched below. Otherwise they
          // would never gather the frames they need for an atlas of their own.
          e.ownFace = e.face;
          e.ownOutlineFace = e.outlineFace;
          e.face = f;
          e.outlineFace = o;
          e.scale = k;
          e.fromAtlas = true;
        }
      }
    }
    if (e.fromAtlas) {
      auto scaled = [&](int v) { return static_cast<int>(std::lround(v * e.scale)); };
      e.w = scaled(e.line.width);
      e.h = scaled(e.line.height);
      e.ow = scaled(e.outlineLine.width);
      e.oh = scaled(e.outlineLine.height);
    } else {
      // Layout attempts that were given up may have left pieces behind.
      e.line = {};
      e.outlineLine = {};
      e.glyphs = MaskTexture(utf8, style, 0, wrap, e.w, e.h);
      if (!e.glyphs) return nullptr;
      // If the outline cannot be made, the glyphs are still drawn without it.
      if (outlinePx > 0) e.outline = MaskTexture(utf8, style, outlinePx, wrap, e.ow, e.oh);
    }
    ++stats_.textImagesMade;
    e.text.assign(utf8);
    e.font = style.font;
    e.px = px;
    e.outlinePx = outlinePx;
    e.wrap = wrap;
    e.align = align;
    e.bold = style.bold;
  }
  e.lastUsed = frameCount_;
  // The faces are touched along with the string, so a face is never idle for longer than the
  // strings that point to it.
  Touch(e.face);
  Touch(e.outlineFace);
  Touch(e.ownFace);
  Touch(e.ownOutlineFace);
  return &e;
}

// Queues one quad per glyph, with k scaling both the offsets and the sizes. Pieces hold texel
// positions, so a cached line stays valid when the atlas grows; dividing by the side waits until
// SyncFace has settled it.
void GpuBackend::PutLine(Face& f, const GlyphAtlas::Line& line, int x, int y, const Color& c,
                         float k) {
  if (c.a <= 0 || line.pieces.empty() || !SyncFace(f)) return;
  const float inv = 1.f / f.textureSide;
  for (const GlyphAtlas::Piece& p : line.pieces) {
    const float x0 = x + p.dx * k, y0 = y + p.dy * k;
    const float x1 = x0 + p.w * k, y1 = y0 + p.h * k;
    const Vec2 q[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
    Quad(f.texture, q, p.sx * inv, p.sy * inv, (p.sx + p.w) * inv, (p.sy + p.h) * inv, c);
  }
}

void GpuBackend::DrawText(std::string_view utf8, const Rect& r, const TextStyle& style) {
  if (width_ == 0 || utf8.empty()) return;
  TextTexture* e = TextFor(utf8, style, r.width);
  if (!e) return;
  // Set when an outline can be drawn, from a mask or an atlas. Without one, TextLayers is given
  // width 0 and places no outline mask.
  const bool outlined = e->outline != nullptr || (e->fromAtlas && e->outlineFace);
  DrawGeometry::TextLayer layers[3];
  const int n =
      DrawGeometry::TextLayers(r, style, e->w, e->h, outlined ? e->outlinePx : 0, height_, layers);
  for (int i = 0; i < n; ++i) {
    const DrawGeometry::TextLayer& l = layers[i];
    if (l.color.a <= 0) continue;
    if (e->fromAtlas) {
      PutLine(l.outline ? *e->outlineFace : *e->face, l.outline ? e->outlineLine : e->line, l.x,
              l.y, l.color, e->scale);
      continue;
    }
    // Text rendered whole is one quad per layer, with the mask's own size, so texels meet pixels
    // one to one.
    SDL_Texture* t = l.outline ? e->outline : e->glyphs;
    if (!t) continue;
    const float tw = static_cast<float>(l.outline ? e->ow : e->w);
    const float th = static_cast<float>(l.outline ? e->oh : e->h);
    const float x0 = static_cast<float>(l.x), y0 = static_cast<float>(l.y);
    const Vec2 q[4] = {{x0, y0 + th}, {x0 + tw, y0 + th}, {x0 + tw, y0}, {x0, y0}};
    Quad(t, q, 0, 0, 1, 1, l.color);
  }
}

void GpuBackend::ApplyClip() {
  const Clip& c = clips_.back();
  // The bottom entry is the whole frame, so clipping is switched off instead.
  if (clips_.size() == 1) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Clips that do not overlap can leave x1 below x0; SDL gets a size of 0, not a negative one.
  const SDL_Rect r{c.x0, c.y0, std::max(0, c.x1 - c.x0), std::max(0, c.y1 - c.y0)};
  SDL_RenderSetClipRect(renderer_, &r);
}

void GpuBackend::PushClip(const Rect& r) {
  if (width_ == 0) return;
  // SDL applies the clip in force when the geometry is sent, so what was queued under the old one
  // has to go first.
  Flush();
  const Clip& o = clips_.back();
  const DrawGeometry::PixelRect c = DrawGeometry::Clip(r, height_, {o.x0, o.y0, o.x1, o.y1});
  clips_.push_back({c.x0, c.y0, c.x1, c.y1});
  ApplyClip();
}

void GpuBackend::PopClip() {
  // A pop without a matching push is ignored, which keeps the frame's own entry.
  if (clips_.size() <= 1) return;
  Flush();
  clips_.pop_back();
  ApplyClip();
}

// Runs a full-screen pass over what has been drawn so far. If the effect gives a mesh, the scene
// is redrawn through it into the spare target and the two swap roles; otherwise the effect edits
// the pixels in memory. Both ways end with scene_ as the target and the clip restored.
void GpuBackend::ApplyEffect(CameraEffect& effect, double time) {
  if (width_ == 0) return;
  Flush();
  bool unchanged = false;
  if (effect.BuildMesh(mesh_, width_, height_, time, unchanged)) {
    if (mesh_.columns < 2 || mesh_.rows < 2) return;
    // The frame, resampled through the grid into the spare target and multiplied...
    SDL_SetRenderTarget(renderer_, spare_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Color mul = Premultiplied(mesh_.multiply);
    const float iw = 1.f / width_, ih = 1.f / height_;
    const size_t n = mesh_.position.size();
    for (size_t i = 0; i < n; ++i)
      verts_.push_back(
          {{mesh_.position[i].x, mesh_.position[i].y},
           mul,
           // SDL refuses coordinates outside the texture; the canvas clamps
           // at the frame's edges too.
           {mathf::Clamp01(mesh_.source[i].x * iw), mathf::Clamp01(mesh_.source[i].y * ih)}});
    for (int y = 0; y + 1 < mesh_.rows; ++y)
      for (int x = 0; x + 1 < mesh_.columns; ++x) {
        // Each grid cell is two triangles. With 3 columns, the cell at x = 1, y = 0 uses vertices
        // 1, 2, 4 and 5.
        const int a = y * mesh_.columns + x, b = a + 1, c = a + mesh_.columns, d = c + 1;
        for (int k : {a, b, d, a, d, c}) indices_.push_back(k);
      }
    // The batch state is set directly, which is possible because the flush above left the queue
    // empty. Without blending, the pass overwrites whatever the spare held before.
    batchTexture_ = scene_;
    batchBlend_ = SDL_BLENDMODE_NONE;
    Flush();
    // ...then the light added on top of it.
    for (size_t i = 0; i < n; ++i) {
      // Alpha is forced to 1 because additive blending multiplies by it; the light's colour then
      // counts in full.
      const Color& a = mesh_.add[i];
      verts_.push_back({{mesh_.position[i].x, mesh_.position[i].y},
                        Premultiplied({a.r, a.g, a.b, 1}),
                        {0.f, 0.f}});
    }
    for (int y = 0; y + 1 < mesh_.rows; ++y)
      for (int x = 0; x + 1 < mesh_.columns; ++x) {
        const int a = y * mesh_.columns + x, b = a + 1, c = a + mesh_.columns, d = c + 1;
        for (int k : {a, b, d, a, d, c}) indices_.push_back(k);
      }
    batchTexture_ = nullptr;
    batchBlend_ = SDL_BLENDMODE_ADD;
    Flush();
    // The first pass left this texture on no blending. The mode is restored before it becomes the
    // spare.
    SDL_SetTextureBlendMode(scene_, static_cast<SDL_BlendMode>(premultiplied_));
    std::swap(scene_, spare_);
  } else {
    if (unchanged) return;
    // No mesh: the pass runs on the frame's pixels, read back and sent up again (slow).
    PixelBuffer px = pixels();
    if (px.width() == 0) return;
    effect.Apply(px, time);
    SDL_UpdateTexture(scene_, nullptr, readback_.data(), width_ * 4);
    ++stats_.uploads;
  }
  // The passes changed the target, batch state and clip behind the usual path, so all three are
  // set again for the draws that follow.
  SDL_SetRenderTarget(renderer_, scene_);
  batchTexture_ = nullptr;
  batchBlend_ = -1;
  ApplyClip();
}

void GpuBackend::End() {
  if (width_ == 0) return;
  Flush();
  // Flush hands the batch to SDL, which queues commands of its own; this sends them to the device.
  SDL_RenderFlush(renderer_);
  ++frameCount_;
  // Idle textures are dropped after the flush, when no queued geometry refers to them.
  if (frameCount_ % kTextIdleFrames == 0) DropIdle();
}

// Counts a frame that is not drawn, so idle times go on running and unused textures are still
// released.
void GpuBackend::SkipFrame() {
  ++frameCount_;
  if (frameCount_ % kTextIdleFrames == 0) DropIdle();
}

// Copies the finished scene to the window, with black where the viewport leaves it uncovered. An
// empty viewport fills the window. The target stays on the window until Begin or pixels sets the
// scene again.
void GpuBackend::Present() {
  if (!present_ || !scene_) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // The scene replaces the black outright, so its alpha has no effect on what is shown.
  SDL_SetTextureBlendMode(scene_, SDL_BLENDMODE_NONE);
  const SDL_Rect dst{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
  SDL_RenderCopy(renderer_, scene_, nullptr, viewport_.empty() ? nullptr : &dst);
  SDL_SetTextureBlendMode(scene_, static_cast<SDL_BlendMode>(premultiplied_));
  stats_.drawCalls += 2;
  window_.ShowRendered();
}

// Returns the frame as a view of readback_, which the next call overwrites. An empty buffer means
// that there is no frame or that reading failed.
PixelBuffer GpuBackend::pixels() {
  if (width_ == 0 || !scene_) return {};
  Flush();
  SDL_SetRenderTarget(renderer_, scene_);
  readback_.resize(static_cast<size_t>(width_) * height_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, readback_.data(),
                           width_ * 4) != 0) {
    Log::Error(std::string("render: cannot read the frame back: ") + SDL_GetError());
    return {};
  }
  // Blending may leave other alpha values in the target; the finished frame counts as opaque.
  for (uint32_t& p : readback_) p |= 0xff000000u;
  return PixelBuffer(readback_.data(), width_, height_, width_);
}

RenderBackend::Stats GpuBackend::stats() const {
  return stats_;
}

// Expects an empty batch, since it frees textures without flushing.
void GpuBackend::DropIdle() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    TextTexture& e = it->second;
    // A string last drawn in frame 100 is kept through frame 220 and goes at the next check, in
    // frame 240.
    if (e.lastUsed + kTextIdleFrames >= frameCount_) {
      ++it;
      continue;
    }
    ReleaseText(e);
    it = texts_.erase(it);
  }
  // After the text: a face's strings are all idle by the time it is.
  for (auto it = faces_.begin(); it != faces_.end();) {
    if (it->second.kept || it->second.lastUsed + kFaceIdleFrames >= frameCount_) {
      ++it;
      continue;
    }
    Release(it->second.texture, it->second.textureSide, it->second.textureSide);
    it = faces_.erase(it);
  }
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    std::erase_if(it->second.sizes, [&](SpriteTexture& t) {
      if (t.kept || t.lastUsed + kSpriteIdleFrames >= frameCount_) return false;
      Release(t.texture, t.w, t.h);
      return true;
    });
    // A failed sprite keeps its empty entry, so that it is not tried and logged again.
    it = it->second.sizes.empty() && !it->second.failed ? sprites_.erase(it) : std::next(it);
  }
}

// Flushes first, because the batch may use any of these textures. Failure marks go as well, so
// failed sprites get another try. The fonts stay open in the font library, and the atlases are
// built anew from them.
void GpuBackend::DropCaches() {
  Flush();
  for (auto& [sprite, all] : sprites_)
    for (SpriteTexture& t : all.sizes) Release(t.texture, t.w, t.h);
  for (auto& [key, e] : texts_) ReleaseText(e);
  for (auto& [font, f] : faces_) Release(f.texture, f.textureSide, f.textureSide);
  sprites_.clear();
  texts_.clear();
  faces_.clear();
}

}  // namespace cc
