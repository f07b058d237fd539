/*
 * Queues each drawing call as a command and runs the queue into a frame buffer in main memory when
 * Flush is called. Sprite and text commands point straight into cached images and masks instead of
 * copying them, so a cached item must outlive the commands that use it. TextureFor and TextFor
 * fill the caches, DropIdle ages them by frame count, and cacheBytes_ has to follow each change.
 * Begin must come before drawing: until it has set a size, the drawing calls return without doing
 * anything.
 */
#include "platform/render/internal/software_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/log.h"
#include "platform/render/camera_effect.h"
#include "platform/render/internal/art_rasteriser.h"
#include "platform/render/internal/canvas_blit.h"
#include "platform/render/internal/draw_geometry.h"
#include "platform/render/internal/font_library.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/window.h"

namespace cc {
namespace {

// A shown SVG is rasterised again only when it grows past or shrinks below these factors of
// the size it was last rasterised at; in between the image is filtered (a zooming camera would
// otherwise rasterise every frame).
constexpr float kGrowFactor = 1.25f, kShrinkFactor = 0.5f;
// Within that band a sprite shown at a size more than this far from its image gets an image of
// its own size when the frame's rasterising budget allows (an exact size draws as a plain copy,
// a filtered one costs several times more); a zoom in progress spreads this over frames.
constexpr float kRefineFactor = 1.06f;
// Limits only the replacement of a usable image by a sharper one. A sprite with no image within
// tolerance is rasterised whatever the count.
constexpr int kRefinesPerFrame = 6;
// Serves as both the age limit for text and the interval between DropIdle sweeps, so an unused
// text goes 121 to 240 frames after its last use.
constexpr int64_t kTextIdleFrames = 120;
// Bounds the memory one sprite can take while a zoom keeps asking for new sizes.
constexpr size_t kSizesPerSprite = 4;
// Art not shown for this many frames gives its images back: a finished fight's arena and
// fighters would otherwise stay in memory for the whole run.
constexpr int64_t kSpriteIdleFrames = 600;

}  // namespace

// The window may be null, in which case Present does nothing.
SoftwareCanvas::SoftwareCanvas(FontLibrary& fonts, Window* window)
    : fonts_(fonts), window_(window) {
  // Static, so the image library is started once however many canvases are made.
  static const bool pngReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  if (!pngReady)
    Log::Warning(std::string("render: PNG support failed to start: ") + IMG_GetError());
}

SoftwareCanvas::~SoftwareCanvas() = default;

// The viewport is ignored. At an unchanged size the old pixels stay, so a frame that does not call
// Clear draws over the previous one. Commands left in the queue are run first, while the buffer
// still has the size they were made for.
bool SoftwareCanvas::Begin(int w, int h, const Viewport&) {
  Flush();
  w = std::max(1, w);
  h = std::max(1, h);
  if (w != width_ || h != height_) {
    frame_.assign(static_cast<size_t>(w) * h, 0xff000000u);
    width_ = w;
    height_ = h;
  }
  clips_.clear();
  // The bottom entry is the whole frame; PopClip keeps it, so there is a current clip from here
  // on.
  clips_.push_back({0, 0, width_, height_});
  return true;
}

void SoftwareCanvas::End() {
  Flush();
  ++frameCount_;
  refinesThisFrame_ = 0;
  if (frameCount_ % kTextIdleFrames == 0) DropIdle();
}

// Counts like a drawn frame, so caches age at the same pace while the picture stands still.
void SoftwareCanvas::SkipFrame() {
  ++frameCount_;
  if (frameCount_ % kTextIdleFrames == 0) DropIdle();
}

// An entry's bytes are subtracted inside the predicate, at the moment it is chosen for removal, to
// keep cacheBytes_ in step. Mask elements count as one byte each, sprite pixels as four.
void SoftwareCanvas::DropIdle() {
  std::erase_if(texts_, [&](const auto& kv) {
    if (kv.second.lastUsed + kTextIdleFrames >= frameCount_) return false;
    cacheBytes_ -= static_cast<int64_t>(kv.second.glyphs.px.size() + kv.second.outline.px.size());
    return true;
  });
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    std::erase_if(it->second.sizes, [&](const SpriteTexture& t) {
      if (t.lastUsed + kSpriteIdleFrames >= frameCount_) return false;
      cacheBytes_ -= static_cast<int64_t>(t.image.px.size() * 4);
      return true;
    });
    // A failed sprite keeps its entry although it has no sizes; erasing it would have the art
    // tried, and the error logged, again at the next draw.
    it = it->second.sizes.empty() && !it->second.failed ? sprites_.erase(it) : std::next(it);
  }
}

void SoftwareCanvas::DropCaches() {
  // Queued commands hold pointers into the images and masks freed below.
  Flush();
  sprites_.clear();
  texts_.clear();
  cacheBytes_ = 0;
}

void SoftwareCanvas::Present() {
  if (!window_ || width_ == 0) return;
  Flush();
  window_->Present(frame_.data(), width_, height_, width_);
  ++uploads_;
}

void SoftwareCanvas::ApplyEffect(CameraEffect& effect, double time) {
  // pixels() runs the queue first, so the effect works on everything drawn so far.
  PixelBuffer px = pixels();
  if (px.width() > 0) effect.Apply(px, time);
}

RenderBackend::Stats SoftwareCanvas::stats() const {
  Stats s;
  s.spriteImagesMade = spriteImagesMade_;
  s.textImagesMade = textImagesMade_;
  s.drawCalls = commandsRun_;
  s.uploads = uploads_;
  s.cacheBytes = cacheBytes_;
  return s;
}

void SoftwareCanvas::Clear(const Color& c) {
  if (width_ == 0) return;
  Command cmd;
  cmd.kind = Command::Kind::Clear;
  // Covers the whole frame whatever clip is pushed. As a queued command it keeps its place among
  // the draws around it.
  cmd.clip = {0, 0, width_, height_};
  cmd.color = c;
  commands_.push_back(cmd);
}

// Both references carry results: scale comes back as the one to rasterise at, and off as the
// distance of the chosen image, left at 1e30 when none fits. The pointer returned leads into
// all.sizes.
SoftwareCanvas::SpriteTexture* SoftwareCanvas::Pick(const Sprite& sprite, SpriteTextures& all,
                                                    float& scale, float& off) {
  // A PNG has one size; it is filtered to the others.
  scale = ArtRasteriser::FirstScale(sprite, scale);
  // The closest rasterised size within the tolerance, else a new one.
  SpriteTexture* best = nullptr;
  off = 1e30f;
  for (SpriteTexture& t : all.sizes) {
    // An image made at scale 2 serves requests from 1 to 2.5.
    if (scale > t.scale * kGrowFactor || scale < t.scale * kShrinkFactor) continue;
    // The logarithm compares ratios, not differences. For a wanted 1.2, an image at 1.0 is 0.18
    // away and one at 1.5 is 0.22 away, so the smaller is picked.
    const float o = std::fabs(std::log(scale / t.scale));
    if (o < off) {
      off = o;
      best = &t;
    }
  }
  return best;
}

// Looks the sprite up with find, so asking adds no cache entry. An entry with an outdated serial
// is treated as absent, as TextureFor will discard it. Failed art counts as ready because its draw
// waits for nothing.
bool SoftwareCanvas::PrepareArt(const Sprite& sprite, float scale) {
  float off = 0;
  auto it = sprites_.find(&sprite);
  if (it != sprites_.end() && it->second.serial == sprite.serial()) {
    if (it->second.failed || Pick(sprite, it->second, scale, off)) return true;
  } else {
    // Picking from an empty set finds nothing; it is called for its correction of scale, so that
    // Ready is asked about the scale TextureFor would rasterise.
    SpriteTextures none;
    Pick(sprite, none, scale, off);
  }
  return ArtRasteriser::Ready(sprite, scale);
}

// Returns the image to draw with, or null when the art cannot be rasterised. A later call for the
// same sprite may drop or move the entry, so use the pointer before asking again.
SoftwareCanvas::SpriteTexture* SoftwareCanvas::TextureFor(const Sprite& sprite, float scale) {
  SpriteTextures& all = sprites_[&sprite];
  if (all.serial != sprite.serial()) {
    for (const SpriteTexture& t : all.sizes)
      cacheBytes_ -= static_cast<int64_t>(t.image.px.size() * 4);
    all = {};
    all.serial = sprite.serial();
  }
  // Failure is remembered until the sprite's serial changes or the caches are dropped, so a broken
  // file is not retried each frame.
  if (all.failed) return nullptr;
  float bestOff = 0;
  SpriteTexture* best = Pick(sprite, all, scale, bestOff);
  // With an image at scale 1, a request for 1.1 is refined (0.095 against a limit of 0.058) and
  // one for 1.05 is not. Once the frame's refinements are used up, the nearest image is drawn
  // filtered.
  const bool refine =
      best && bestOff > std::log(kRefineFactor) && refinesThisFrame_ < kRefinesPerFrame;
  if (best && !refine) {
    best->lastUsed = frameCount_;
    return best;
  }
  if (refine) ++refinesThisFrame_;

  ArtRasteriser::Image raster;
  std::string why;
  if (!ArtRasteriser::Rasterise(sprite, scale, raster, why)) {
    Log::Error("sprite " + sprite.filePath() + ": cannot be drawn (" + why + "); it is left out");
    for (const SpriteTexture& t : all.sizes)
      cacheBytes_ -= static_cast<int64_t>(t.image.px.size() * 4);
    all.sizes.clear();
    all.failed = true;
    return nullptr;
  }
  Image image;
  image.w = raster.w;
  image.h = raster.h;
  image.px = std::move(raster.px);
  // Worked out once per image; each command then only points at the results.
  canvas::ComputeSpans(image.px, image.w, image.h, image.spans);
  canvas::ComputeOpaqueRuns(image.px, image.w, image.h, image.opaque);
  if (all.sizes.size() >= kSizesPerSprite) {
    // Drop the size shown least recently; queued drawing may still read it.
    Flush();
    auto oldest = std::min_element(
        all.sizes.begin(), all.sizes.end(),
        [](const SpriteTexture& a, const SpriteTexture& b) { return a.lastUsed < b.lastUsed; });
    cacheBytes_ -= static_cast<int64_t>(oldest->image.px.size() * 4);
    all.sizes.erase(oldest);
  }
  ++spriteImagesMade_;
  cacheBytes_ += static_cast<int64_t>(image.px.size() * 4);
  SpriteTexture t;
  t.image = std::move(image);
  // Taken from the width actually produced, not the scale asked for, so later comparisons in Pick
  // use the true size: 50 pixels for a sprite 40 wide is 1.25.
  t.scale = static_cast<float>(t.image.w) / sprite.size().x;
  t.lastUsed = frameCount_;
  all.sizes.push_back(std::move(t));
  return &all.sizes.back();
}

void SoftwareCanvas::DrawQuad(const Sprite& sprite, const Vec2 corners[4], const Color& tint) {
  if (width_ == 0 || tint.a <= 0) return;
  DrawGeometry::Quad q;
  if (!DrawGeometry::MapQuad(corners, width_, height_, q)) return;
  // The same formula as RenderBackend::ShownScale. If the two differed, Prepare would make ready a
  // size this draw does not use.
  SpriteTexture* t = TextureFor(sprite, std::max(q.w / sprite.size().x, q.h / sprite.size().y));
  if (!t) return;
  const Image& img = t->image;
  Command cmd;
  // Stored in the command, because the clip may be popped before the queue runs.
  cmd.clip = clip();
  cmd.image = {img.px.data(), img.spans.data(), img.opaque.data(), img.w, img.h};
  cmd.color = tint;
  // At the image's own size a plain copy: much faster than filtering, and sharper.
  if (DrawGeometry::Unscaled(q, img.w, img.h, cmd.ox, cmd.oy)) {
    cmd.kind = Command::Kind::Image;
    commands_.push_back(cmd);
    return;
  }
  cmd.kind = Command::Kind::Affine;
  cmd.window = {0, 0, img.w, img.h};
  // Corner 3 is the top-left, where the image starts. The edges are divided by the image size to
  // give the screen step per image pixel: a 300-pixel edge over a 200-pixel image steps 1.5.
  cmd.origin = q.p[3];
  cmd.ex = q.ex / static_cast<float>(img.w);
  cmd.ey = q.ey / static_cast<float>(img.h);
  commands_.push_back(cmd);
}

void SoftwareCanvas::DrawSprite(const Sprite& sprite, const Rect& r, const SpriteDrawOptions& o) {
  if (width_ == 0 || o.tint.a <= 0 || r.width <= 0 || r.height <= 0) return;
  const Rect box = DrawGeometry::Fitted(sprite.size(), r, o);
  if (!DrawGeometry::Sliced(o)) {
    Vec2 c[4];
    DrawGeometry::Corners(box, o, c);
    DrawQuad(sprite, c, o.tint);
    return;
  }
  // A sliced sprite is rasterised at its border scale, not at the size of the box; the pieces are
  // then stretched to fill it.
  SpriteTexture* t = TextureFor(sprite, o.borderScale);
  if (!t) return;
  const Image& img = t->image;
  DrawGeometry::SlicePiece pieces[9];
  const int n = DrawGeometry::NineSlice(sprite.size(), img.w, img.h, box, o, height_, pieces);
  for (int i = 0; i < n; ++i) {
    const DrawGeometry::SlicePiece& p = pieces[i];
    Command cmd;
    cmd.kind = Command::Kind::Affine;
    cmd.clip = clip();
    cmd.image = {img.px.data(), img.spans.data(), img.opaque.data(), img.w, img.h};
    cmd.window = {p.sx0, p.sy0, p.sx1, p.sy1};
    cmd.clampWindow = true;
    cmd.origin = {p.x0, p.y0};
    // Pieces are upright, so each step has one nonzero part: 20 image pixels across 100 screen
    // pixels step 5.
    cmd.ex = {(p.x1 - p.x0) / (p.sx1 - p.sx0), 0};
    cmd.ey = {0, (p.y1 - p.y0) / (p.sy1 - p.sy0)};
    cmd.color = o.tint;
    commands_.push_back(cmd);
  }
}

void SoftwareCanvas::FillRect(const Rect& r, const Color& c) {
  if (width_ == 0 || c.a <= 0) return;
  const Clip& cl = clip();
  const DrawGeometry::PixelRect f = DrawGeometry::Fill(r, height_, {cl.x0, cl.y0, cl.x1, cl.y1});
  if (f.empty()) return;
  Command cmd;
  cmd.kind = Command::Kind::Fill;
  // The clipped rectangle travels as the command's clip; a fill has no other geometry. One that is
  // clipped away entirely queues nothing.
  cmd.clip = {f.x0, f.y0, f.x1, f.y1};
  cmd.color = c;
  commands_.push_back(cmd);
}

void SoftwareCanvas::DrawTriangles(const Vec2* positions, const Color* colors, int vertexCount,
                                   const int* indices, int indexCount) {
  if (width_ == 0 || vertexCount < 3) return;
  Command cmd;
  cmd.kind = Command::Kind::Triangles;
  cmd.clip = clip();
  cmd.first = static_cast<int>(triIndices_.size());
  // Vertices of all queued calls share one array, so this call's indices are shifted by what is
  // already there: with 8 vertices stored, index 2 becomes 10.
  const int base = static_cast<int>(triPositions_.size());
  for (int i = 0; i < vertexCount; ++i) {
    triPositions_.push_back({positions[i].x, FlipY(positions[i].y)});
    triColors_.push_back(colors[i]);
  }
  // One or two indices left over at the end are ignored, and a triangle with an index out of range
  // is skipped without losing the others.
  for (int t = 0; t + 2 < indexCount; t += 3) {
    const int ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
    if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount || ib >= vertexCount || ic >= vertexCount)
      continue;
    triIndices_.push_back(base + ia);
    triIndices_.push_back(base + ib);
    triIndices_.push_back(base + ic);
  }
  // Counts what was really added, so skipped triangles are not included and a call with none left
  // queues no command.
  cmd.count = static_cast<int>(triIndices_.size()) - cmd.first;
  if (cmd.count > 0) commands_.push_back(cmd);
}

// An outline of 0 makes the letters themselves; a larger value makes the mask drawn as their
// outline.
bool SoftwareCanvas::MakeMask(std::string_view utf8, const TextStyle& style, int outline, int wrap,
                              Mask& out) {
  if (!fonts_.RenderCoverage(utf8, style, outline, wrap, out.px, out.w, out.h)) return false;
  canvas::ComputeSpans(out.px, out.w, out.h, out.spans);
  return true;
}

SoftwareCanvas::TextTexture* SoftwareCanvas::TextFor(std::string_view utf8, const TextStyle& style,
                                                     float width) {
  const int px = FontLibrary::PixelSize(style.size);
  const int outlinePx = FontLibrary::OutlinePixels(style);
  // 0 stands for no wrapping, so a wrapping text in a rect narrower than one pixel gets 1 instead.
  const int wrap = style.wrap ? std::max(1, static_cast<int>(width)) : 0;
  const int align = static_cast<int>(style.align);
  TextTexture& e = texts_[FontLibrary::TextKey(utf8, style, wrap)];
  // The fields are compared even though the key matched: should two texts share a key, the later
  // one rebuilds the entry instead of showing the other's masks.
  const bool same = e.glyphs.w > 0 && e.text == utf8 && e.px == px && e.outlinePx == outlinePx &&
                    e.wrap == wrap && e.align == align && e.bold == style.bold &&
                    e.font == style.font;
  if (!same) {
    if (e.glyphs.w > 0) Flush();  // queued drawing may still read the old masks
    cacheBytes_ -= static_cast<int64_t>(e.glyphs.px.size() + e.outline.px.size());
    e = {};
    if (!MakeMask(utf8, style, 0, wrap, e.glyphs)) return nullptr;
    ++textImagesMade_;
    // A failure here is tolerated: DrawText sees an empty outline mask and lays the text out
    // without one.
    if (outlinePx > 0) MakeMask(utf8, style, outlinePx, wrap, e.outline);
    cacheBytes_ += static_cast<int64_t>(e.glyphs.px.size() + e.outline.px.size());
    e.text.assign(utf8);
    e.px = px;
    e.outlinePx = outlinePx;
    e.wrap = wrap;
    e.align = align;
    e.bold = style.bold;
    e.font = style.font;
  }
  e.lastUsed = frameCount_;
  return &e;
}

void SoftwareCanvas::DrawText(std::string_view utf8, const Rect& r, const TextStyle& style) {
  if (width_ == 0 || utf8.empty()) return;
  TextTexture* e = TextFor(utf8, style, r.width);
  if (!e) return;
  DrawGeometry::TextLayer layers[3];
  // Masks carry coverage only; position and colour come from the layers, and one mask may be used
  // by more than one of them.
  const int n = DrawGeometry::TextLayers(r, style, e->glyphs.w, e->glyphs.h,
                                         e->outline.w > 0 ? e->outlinePx : 0, height_, layers);
  for (int i = 0; i < n; ++i)
    AddMask(layers[i].outline ? e->outline : e->glyphs, layers[i].x, layers[i].y, layers[i].color);
}

void SoftwareCanvas::AddMask(const Mask& m, int ox, int oy, const Color& c) {
  if (m.w == 0 || c.a <= 0) return;
  Command cmd;
  cmd.kind = Command::Kind::Mask;
  cmd.clip = clip();
  // Points into the cached mask, which has to stay unchanged until the queue has run.
  cmd.mask = {m.px.data(), m.spans.data(), m.w, m.h};
  cmd.ox = ox;
  cmd.oy = oy;
  cmd.color = c;
  commands_.push_back(cmd);
}

void SoftwareCanvas::PushClip(const Rect& r) {
  if (width_ == 0) return;
  const Clip& o = clip();
  // Worked out against the current clip, not the whole frame, so nested clips combine.
  const DrawGeometry::PixelRect c = DrawGeometry::Clip(r, height_, {o.x0, o.y0, o.x1, o.y1});
  clips_.push_back({c.x0, c.y0, c.x1, c.y1});
}

void SoftwareCanvas::PopClip() {
  // A pop without a matching push is ignored, which keeps the whole-frame clip in place.
  if (clips_.size() > 1) clips_.pop_back();
}

PixelBuffer SoftwareCanvas::pixels() {
  if (width_ == 0) return {};
  Flush();
  return PixelBuffer(frame_.data(), width_, height_, width_);
}

bool SoftwareCanvas::SavePng(const std::string& path) {
  if (width_ == 0) return false;
  Flush();
  // RGB888 ignores the top byte, so passes that leave alpha untouched or not both save opaque.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(frame_.data(), width_, height_, 32,
                                                      width_ * 4, SDL_PIXELFORMAT_RGB888);
  if (!s) {
    Log::Error("screenshot " + path + ": cannot wrap the frame (" + SDL_GetError() + ")");
    return false;
  }
  // Through a file of our own: the image library does not report a failed flush or close, so
  // a PNG that a full disk (or /dev/full) cut short would pass for written.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    Log::Error("screenshot " + path + ": cannot write (" + std::strerror(errno) + ")");
    SDL_FreeSurface(s);
    return false;
  }
  // SDL_FALSE leaves closing the file to this function, so the results of the flush and close can
  // be checked. The final 1 in the save call frees only the SDL wrapper.
  SDL_RWops* out = SDL_RWFromFP(file, SDL_FALSE);
  bool ok = out && IMG_SavePNG_RW(s, out, 1) == 0;
  std::string why = ok ? "" : IMG_GetError();
  SDL_FreeSurface(s);
  if (std::fflush(file) != 0 || std::ferror(file)) {
    // The first error is the one reported; later ones do not overwrite it.
    if (ok) why = std::strerror(errno);
    ok = false;
  }
  // fclose stands first in the condition so the file is closed even when saving has already
  // failed.
  if (std::fclose(file) != 0 && ok) {
    why = std::strerror(errno);
    ok = false;
  }
  if (!ok) Log::Error("screenshot " + path + ": cannot write (" + why + ")");
  // A scene opens under a fade, so a picture taken at its first moments is one flat colour:
  // saved as asked, but worth a word to whoever chose the moment.
  if (ok && std::all_of(frame_.begin(), frame_.end(), [first = frame_[0] & 0xFFFFFFu](uint32_t p) {
        // The top byte is masked off because it is not saved, so it must not make equal colours
        // look different.
        return (p & 0xFFFFFFu) == first;
      }))
    Log::Warning("screenshot " + path +
                 ": the whole frame is one colour (a scene opens under a fade of about a "
                 "second; take the picture later with --at)");
  return ok;
}

}  // namespace cc
