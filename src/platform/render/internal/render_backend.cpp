/*
 * Works out the scale at which a draw would show a sprite and asks the concrete backend, through
 * PrepareArt, whether an image for it is ready. Both Prepare overloads go through ShownScale,
 * whose rect form reduces to the corner form unless the sprite is sliced. The rest are defaults a
 * backend may override: keeping art ahead, and saving the finished frame as a PNG.
 */
#include "platform/render/internal/render_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/log.h"
#include "platform/render/internal/draw_geometry.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"

namespace cc {

float RenderBackend::ShownScale(const Sprite& sprite, const Vec2 corners[4], int width,
                                int height) {
  DrawGeometry::Quad q;
  if (!DrawGeometry::MapQuad(corners, width, height, q)) return 0;
  // The larger ratio wins, so neither axis runs short of pixels: a 100×50 sprite on a 200×150 quad
  // gives max(2, 3) = 3.
  return std::max(q.w / sprite.size().x, q.h / sprite.size().y);
}

float RenderBackend::ShownScale(const Sprite& sprite, const Rect& r, const SpriteDrawOptions& o,
                                int width, int height) {
  if (r.width <= 0 || r.height <= 0) return 0;
  if (DrawGeometry::Sliced(o)) return o.borderScale;
  Vec2 c[4];
  DrawGeometry::Corners(DrawGeometry::Fitted(sprite.size(), r, o), o, c);
  return ShownScale(sprite, c, width, height);
}

bool RenderBackend::Prepare(const Sprite& sprite, const Vec2 corners[4], int width, int height) {
  const float scale = ShownScale(sprite, corners, width, height);
  // Scale 0 means nothing would show, so there is nothing to wait for and it counts as ready.
  return scale <= 0 || PrepareArt(sprite, scale);
}

bool RenderBackend::Prepare(const Sprite& sprite, const Rect& r, const SpriteDrawOptions& o,
                            int width, int height) {
  if (o.tint.a <= 0) return true;
  const float scale = ShownScale(sprite, r, o, width, height);
  return scale <= 0 || PrepareArt(sprite, scale);
}

bool RenderBackend::Keep(const Sprite&, float) {
  // True lets KeptArt::Warm mark the item done; false would leave it pending.
  return true;
}

void RenderBackend::KeepText(std::string_view, const TextStyle&) {}

bool RenderBackend::SavePng(const std::string& path) {
  PixelBuffer px = pixels();
  if (px.width() <= 0) return false;
  // RGB888 ignores the top byte, so passes that leave alpha untouched or not both save opaque.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.row(0), px.width(), px.height(), 32,
                                                      px.pitch() * 4, SDL_PIXELFORMAT_RGB888);
  if (!s) {
    Log::Error("screenshot " + path + ": cannot wrap the frame (" + SDL_GetError() + ")");
    return false;
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  if (!ok) Log::Error("screenshot " + path + ": cannot write (" + IMG_GetError() + ")");
  return ok;
}

}  // namespace cc
