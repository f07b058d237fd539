#include "platform/render/render_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/log.h"

namespace cc {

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
