/*
 * Opens TrueType faces through SDL_ttf and turns text into sizes or alpha masks with them.
 * Measuring and rendering take their face from one cache keyed by font, pixel size, weight and
 * outline width. The cache also remembers failures, so a file that will not open is tried once per
 * key. Both copy the text into a shared scratch string to get a terminating zero, so one instance
 * must not be used by two threads at once. The faces belong to the library, and pointers handed
 * out by it end with it.
 */
#include "platform/render/internal/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/internal/content_loader.h"
#include "platform/log.h"
#include "platform/render/render_system.h"

namespace cc {
namespace {

// The face every text falls back to: the system's DejaVu Sans, or in the browser build the copy
// packed beside the content (the page has no system fonts to find; not inside the content, so
// that the content and its hash are the same as on the desktop).
const char* DefaultFace(bool bold) {
#ifdef __EMSCRIPTEN__
  return bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf";
#else
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#endif
}

// FNV-1a over the bytes. Passing an earlier result as h continues that hash, which is how TextKey
// joins the text and the font name.
uint64_t Hash(std::string_view s, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The added constant makes a zero field, such as no wrap or no outline, still change the hash.
uint64_t Mix(uint64_t h, uint64_t v) {
  return (h ^ (v + 0x9e3779b97f4a7c15ull)) * 1099511628211ull;
}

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

bool FileExists(const std::string& path) {
  return std::ifstream(path).good();
}

}  // namespace

FontLibrary::FontLibrary(std::string contentRoot) : contentRoot_(std::move(contentRoot)) {
  if (TTF_WasInit() || TTF_Init() == 0)
    ready_ = true;
  else
    Log::Error(std::string("text: cannot start the font engine (") + TTF_GetError() +
               "); text is not drawn");
}

FontLibrary::~FontLibrary() {
  // Faces must be closed while the font engine is still running, so this comes before TTF_Quit.
  // Entries for failed opens hold null.
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  // TTF_Init counts its callers, so this leaves other users' fonts alone.
  if (ready_) TTF_Quit();
}

// Sizes enter as rounded pixels, so styles of size 15.6 and 16.4 share the key for 16. Different
// texts can still collide, so a user of the key has to compare the text and style as well.
uint64_t FontLibrary::TextKey(std::string_view utf8, const TextStyle& style, int wrap) {
  uint64_t key = Mix(
      Mix(Mix(Hash(style.font, Hash(utf8)), PixelSize(style.size)), OutlinePixels(style)), wrap);
  return Mix(Mix(key, static_cast<uint64_t>(style.align)), style.bold);
}

// Renders in opaque white and keeps the alpha byte, which is then the coverage. w and h are left
// untouched if rendering fails.
bool FontLibrary::RenderCoverage(std::string_view utf8, const TextStyle& style, int outline,
                                 int wrap, std::vector<uint8_t>& out, int& w, int& h) {
  TTF_Font* font = Get(style.font, PixelSize(style.size), style.bold, outline);
  if (!font) return false;
  scratch_.assign(utf8);
  // The alignment is state of the shared cached face, so it is set again before every render.
  TTF_SetFontWrappedAlign(font, WrapAlign(style.align));
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, scratch_.c_str(), {255, 255, 255, 255},
                                                  static_cast<Uint32>(wrap));
  if (!s) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return false;
  w = argb->w;
  h = argb->h;
  out.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by pitch, since a surface's rows may be padded beyond w pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        y * argb->pitch);
    for (int x = 0; x < w; ++x) out[static_cast<size_t>(y) * w + x] = row[x] >> 24;
  }
  SDL_FreeSurface(argb);
  return w > 0 && h > 0;
}

// Rounds and limits to 1..512: 0.3 gives 1 and 900 gives 512. The result is part of the cache
// keys, so nearby sizes share a face.
int FontLibrary::PixelSize(float size) {
  return std::clamp(static_cast<int>(std::lround(size)), 1, 512);
}

// A requested outline is at least one pixel wide, so a width of 0.2 gives 1; 0 means no outline.
int FontLibrary::OutlinePixels(const TextStyle& style) {
  if (!style.outline || style.outlineWidth <= 0) return 0;
  return std::max(1, static_cast<int>(std::lround(style.outlineWidth)));
}

// Style and outline width are set on the face itself, which is why each combination needs its own
// TTF_Font.
TTF_Font* FontLibrary::Open(const std::string& file, int pixelSize, bool bold, int outline,
                            bool synthBold) {
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
  if (!f) return nullptr;
  if (synthBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  if (outline > 0) TTF_SetFontOutline(f, outline);
  (void)bold;
  return f;
}

TTF_Font* FontLibrary::Get(const std::string& font, int pixelSize, bool bold, int outline) {
  if (!ready_) return nullptr;
  const uint64_t key =
      Mix(Mix(Mix(Hash(font), static_cast<uint64_t>(pixelSize)), bold ? 1 : 0), outline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;

  TTF_Font* f = nullptr;
  if (!font.empty()) {
    const std::string file = ContentLoader::Join(contentRoot_, font);
    // A content font names a single file, so its bold is synthesised.
    f = Open(file, pixelSize, bold, outline, bold);
    // Other sizes of a missing font fail under their own keys; reported_ keeps that to one log
    // line per font name.
    if (!f && reported_.insert(font).second)
      Log::Error("font " + file + ": cannot open (" + TTF_GetError() +
                 "); using DejaVu Sans instead");
  }
  if (!f) {
    // Bold is synthesised from the regular face when the system lacks the bold file.
    const bool haveBold = bold && FileExists(DefaultFace(true));
    f = Open(DefaultFace(haveBold), pixelSize, bold, outline, bold && !haveBold);
    if (!f && reported_.insert("").second)
      Log::Error(std::string("font ") + DefaultFace(false) + ": cannot open (" + TTF_GetError() +
                 "); text is not drawn (install fonts-dejavu-core)");
  }
  // A null is stored too, so the failure is not repeated on each draw.
  fonts_.emplace(key, f);
  return f;
}

Vec2 FontLibrary::Measure(std::string_view utf8, const TextStyle& style, float maxWidth) {
  const int px = PixelSize(style.size);
  TTF_Font* f = Get(style.font, px, style.bold, 0);
  // Empty text still takes a line's height, so an empty label keeps its place in a layout.
  if (utf8.empty()) return {0, f ? static_cast<float>(TTF_FontHeight(f)) : style.size};
  if (!f) {
    // Keeps layouts sane on a machine without fonts.
    return {0.55f * style.size * static_cast<float>(utf8.size()), style.size * 1.2f};
  }
  const int wrap = style.wrap && maxWidth > 0 ? static_cast<int>(maxWidth) : 0;
  scratch_.assign(utf8);
  if (wrap > 0) {
    // Wrapping follows the renderer's line breaking exactly, so measure what it makes.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, scratch_.c_str(), {255, 255, 255, 255},
                                                    static_cast<Uint32>(wrap));
    if (!s) return {};
    const Vec2 size{static_cast<float>(s->w), static_cast<float>(s->h)};
    SDL_FreeSurface(s);
    return size;
  }
  // Splits at line breaks in place: each line's end is overwritten with a zero for the font
  // engine, then restored. The loop also runs at start == size(), so "a\n" counts as two lines.
  int widest = 0, lines = 0;
  size_t start = 0;
  while (start <= scratch_.size()) {
    size_t end = scratch_.find('\n', start);
    if (end == std::string::npos) end = scratch_.size();
    const char saved = scratch_[end];
    scratch_[end] = '\0';
    int w = 0, h = 0;
    if (end > start && TTF_SizeUTF8(f, scratch_.c_str() + start, &w, &h) == 0)
      widest = std::max(widest, w);
    if (end < scratch_.size()) scratch_[end] = saved;
    ++lines;
    start = end + 1;
  }
  // The first line takes the full height and further ones the line skip: three lines with height
  // 20 and skip 22 take 64 pixels.
  const int height = TTF_FontHeight(f) + (lines - 1) * TTF_FontLineSkip(f);
  return {static_cast<float>(widest), static_cast<float>(height)};
}

}  // namespace cc
