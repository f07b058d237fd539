/*
 * Decodes a sprite's file bytes through SDL_image and hands the resulting surface to one
 * conversion step, which produces tightly packed premultiplied pixels. Only SVGs use the scale;
 * other formats keep their own size.
 */
#include "platform/render/art_rasteriser.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/render/sprite.h"

namespace cc {
namespace {

bool ToPremultiplied(SDL_Surface* surface, ArtRasteriser::Image& out) {
  SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return false;
  out.w = s->w;
  out.h = s->h;
  out.px.resize(static_cast<size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond the width.
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const uint32_t p = row[x], a = p >> 24;
      // Adding 127 rounds to nearest: c = 201 with a = 128 gives 25855 / 255 = 101, where plain
      // division would give 100.
      auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
      out.px[static_cast<size_t>(y) * s->w + x] =
          a == 0
              ? 0
              : (a << 24) | (pm((p >> 16) & 255) << 16) | (pm((p >> 8) & 255) << 8) | pm(p & 255);
    }
  }
  SDL_FreeSurface(s);
  return out.w > 0 && out.h > 0;
}

}  // namespace

void ArtRasteriser::SizeFor(const Sprite& sprite, float scale, int& w, int& h) {
  // Rounded up, so 15.3 pixels become 16, and never below 1, so a tiny scale still gives an image.
  w = std::max(1, static_cast<int>(std::ceil(sprite.size().x * scale)));
  h = std::max(1, static_cast<int>(std::ceil(sprite.size().y * scale)));
}

bool ArtRasteriser::Rasterise(const Sprite& sprite, float scale, Image& out, std::string& why) {
  SDL_RWops* rw =
      SDL_RWFromConstMem(sprite.bytes().data(), static_cast<int>(sprite.bytes().size()));
  SDL_Surface* img = nullptr;
  if (sprite.format() == Sprite::Format::Svg) {
    int w = 0, h = 0;
    SizeFor(sprite, scale, w, h);
    img = IMG_LoadSizedSVG_RW(rw, w, h);
    // The SVG loader leaves the stream open, while the 1 passed to IMG_Load_RW makes that call
    // close it.
    SDL_RWclose(rw);
  } else {
    img = IMG_Load_RW(rw, 1);
  }
  const bool ok = img && ToPremultiplied(img, out);
  if (!ok) why = std::string(IMG_GetError()) + " " + SDL_GetError();
  if (img) SDL_FreeSurface(img);
  return ok;
}

}  // namespace cc
