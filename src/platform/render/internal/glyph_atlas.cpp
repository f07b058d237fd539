#include "platform/render/internal/glyph_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace cc {
namespace {

constexpr int kFirstSide = 256;
// Texels left empty around every glyph, so filtering never reaches a neighbour.
constexpr int kGap = 1;
// Faces up to this pixel size get printable ASCII up front (about a quarter of a 1024² image
// at this size); larger display text adds only the glyphs it shows.
constexpr int kCommonUpTo = 100;
// A glyph goes on a shelf at most this much taller than itself.
constexpr float kShelfSlack = 1.3f;

// The next code point of a UTF-8 string; malformed bytes read as U+FFFD one at a time.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0 || i + extra > s.size()) return 0xFFFD;
  uint32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (c & 0x3F);
  }
  i += extra;
  return cp;
}

}  // namespace

GlyphAtlas::GlyphAtlas(TTF_Font* font, int maxSide)
    : font_(font), maxSide_(std::max(kFirstSide, maxSide)) {}

void GlyphAtlas::Touch(int y0, int y1) {
  if (dirtyFrom_ == dirtyTo_) {
    dirtyFrom_ = y0;
    dirtyTo_ = y1;
    return;
  }
  dirtyFrom_ = std::min(dirtyFrom_, y0);
  dirtyTo_ = std::max(dirtyTo_, y1);
}

bool GlyphAtlas::Grow() {
  const int next = side_ == 0 ? kFirstSide : side_ * 2;
  if (next > maxSide_) return false;
  std::vector<uint32_t> px(static_cast<size_t>(next) * next, 0);
  for (int y = 0; y < side_; ++y)
    std::copy_n(px_.data() + static_cast<size_t>(y) * side_, side_,
                px.data() + static_cast<size_t>(y) * next);
  px_.swap(px);
  side_ = next;
  Touch(0, side_);  // a new image goes up whole
  return true;
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  const int needW = w + kGap, needH = h + kGap;
  for (;;) {
    Shelf* best = nullptr;
    for (Shelf& s : shelves_)
      if (s.h >= needH && s.h <= needH * kShelfSlack + 2 && s.x + needW <= side_ &&
          (!best || s.h < best->h))
        best = &s;
    if (!best) {
      const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().h;
      if (top + needH <= side_ && needW <= side_) {
        shelves_.push_back({top, needH, 0});
        best = &shelves_.back();
      }
    }
    if (best) {
      x = best->x;
      y = best->y;
      best->x += needW;
      return true;
    }
    // Existing shelves reach the new width, and new ones start below them.
    if (!Grow()) return false;
  }
}

const GlyphAtlas::Glyph& GlyphAtlas::GlyphFor(uint32_t cp) {
  auto [it, fresh] = glyphs_.try_emplace(cp);
  Glyph& g = it->second;
  if (!fresh) return g;
  if (side_ == 0 && !Grow()) return g;
  int maxx = 0, miny = 0, maxy = 0;
  if (TTF_GlyphMetrics32(font_, cp, &g.minx, &maxx, &miny, &maxy, &g.advance) != 0) return g;
  // The glyph as a one-glyph line: the font engine's own placement within a line's height.
  SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, cp, {255, 255, 255, 255});
  if (!s) return g;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return g;
  g.lineW = argb->w;
  g.lineH = argb->h;
  auto alpha = [argb](int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                             y * argb->pitch)[x] >>
           24;
  };
  int x0 = argb->w, y0 = argb->h, x1 = 0, y1 = 0;
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      if (alpha(x, y)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y + 1);
      }
  g.ok = true;
  if (x0 < x1) {
    g.bx = x0;
    g.by = y0;
    g.w = x1 - x0;
    g.h = y1 - y0;
    if (!Place(g.w, g.h, g.sx, g.sy)) {
      g.ok = false;
    } else {
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
          px_[static_cast<size_t>(g.sy + y) * side_ + g.sx + x] =
              alpha(g.bx + x, g.by + y) * 0x01010101u;
      Touch(g.sy, g.sy + g.h);
    }
  }
  SDL_FreeSurface(argb);
  return g;
}

void GlyphAtlas::AddCommon() {
  if (TTF_FontHeight(font_) > kCommonUpTo * 1.25f) return;
  for (uint32_t cp = 0x20; cp < 0x7F; ++cp) GlyphFor(cp);
}

bool GlyphAtlas::Layout(std::string_view utf8, Line& out) {
  out.pieces.clear();
  out.width = out.height = 0;
  // The font engine's string layout: each glyph's pen moves by its whole-pixel advance; its
  // bitmap sits at its left bearing from the pen; the image starts at the leftmost ink or the
  // first pen, whichever is further left, and ends at the rightmost ink or the last pen.
  int pen = 0, minX = 0, maxX = 0;
  for (size_t i = 0; i < utf8.size();) {
    const uint32_t cp = NextCodepoint(utf8, i);
    const Glyph& g = GlyphFor(cp);
    if (!g.ok) return false;
    // Where the glyph's own line image starts relative to its pen.
    const int start = pen - std::max(0, -g.minx);
    minX = std::min(minX, pen + g.minx);
    maxX = std::max({maxX, pen + g.advance, start + g.lineW});
    out.height = std::max(out.height, g.lineH);
    if (g.w > 0) out.pieces.push_back({g.sx, g.sy, g.w, g.h, start + g.bx, g.by});
    pen += g.advance;
  }
  for (Piece& p : out.pieces) p.dx -= minX;
  out.width = maxX - minX;
  return true;
}

}  // namespace cc
