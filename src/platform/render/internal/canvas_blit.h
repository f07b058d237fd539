#pragma once
// Engine-internal: the software canvas's drawing loops: copies, filtered and turned images,
// coverage masks, and the row-by-row mapping the occlusion plan shares with them.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render/internal/software_canvas.h"

namespace cc::canvas {

struct Tint;

// A window of an image to sample: texels [x0, x1) × [y0, y1). Outside it a sprite fades to
// transparent (smooth edges); a 9-slice piece clamps instead, so pieces meet without seams.
struct Source {
  const uint32_t* px;
  const int* spans;
  int stride;
  int x0, y0, x1, y1;
  bool clamp;

  uint32_t At(int x, int y) const {
    if (clamp) {
      x = std::clamp(x, x0, x1 - 1);
      y = std::clamp(y, y0, y1 - 1);
    } else if (x < x0 || y < y0 || x >= x1 || y >= y1) {
      return 0;
    }
    return px[y * stride + x];
  }
};

// The source window mapped so that its texel-space point (u, v) lands at origin + u·ex + v·ey
// (frame pixels, y down). Drawing and the occlusion plan both walk rows through this, so they
// agree on every pixel.
struct AffineMap {
  bool ok = false;
  int y0 = 0, y1 = 0, cx0 = 0, cx1 = 0;
  float w = 0, h = 0, dudx = 0, dudy = 0, dvdx = 0, dvdy = 0, margin = 0;
  Vec2 origin;
};

// One row of an affine draw: pixels [xa, xb), 16.16 texel coordinates at xa and their steps.
struct AffineRow {
  int xa, xb;
  int32_t fu, fv, du, dv;
};

// The rows and columns an affine draw of src (mapped by origin, ex, ey) covers within clip.
AffineMap MapAffine(const SoftwareCanvas::Clip& clip, const Source& src, Vec2 origin, Vec2 ex,
                    Vec2 ey);
// Row y of such a draw; false when the row is empty.
bool RowOf(const AffineMap& m, const Source& src, int y, AffineRow& r);
// An upright row (source rows fixed for the whole span): the pixels [xa, xb) whose four taps
// are all inside the window, texel columns [lo, hi + 1], as [ia, ib). A mirrored row (du < 0)
// walks the columns backwards.
void InnerRun(int xa, int xb, int32_t fu, int32_t du, int lo, int hi, int& ia, int& ib);
// Draws the source window mapped by m, bilinearly filtered, skipping covered pixels (cover:
// 2 ints per frame row, or nullptr).
void BlitAffine(uint32_t* frame, int stride, int y0, int y1, const AffineMap& m, const Source& src,
                const Tint& tint, const int* cover);
// Unscaled copy of a whole image with its top-left at (ox, oy).
void BlitImage(uint32_t* frame, int stride, const SoftwareCanvas::Clip& clip,
               const SoftwareCanvas::ImageView& img, int ox, int oy, const Tint& tint,
               const int* cover);
// A coverage mask in one colour with its top-left at (ox, oy).
void BlitMask(uint32_t* frame, int stride, const SoftwareCanvas::Clip& clip,
              const SoftwareCanvas::MaskView& m, int ox, int oy, const Color& c, const int* cover);

inline Source SourceOf(const SoftwareCanvas::ImageView& img, const SoftwareCanvas::Clip& window,
                       bool clamp) {
  return {img.px, img.spans, img.w, window.x0, window.y0, window.x1, window.y1, clamp};
}

// Per row, the span [first, end) outside which the row is empty.
template <class T>
void ComputeSpans(const std::vector<T>& px, int w, int h, std::vector<int>& spans) {
  spans.assign(static_cast<size_t>(h) * 2, 0);
  for (int y = 0; y < h; ++y) {
    const T* row = px.data() + static_cast<size_t>(y) * w;
    int first = 0, end = w;
    while (first < w && row[first] == 0) ++first;
    while (end > first && row[end - 1] == 0) --end;
    spans[2 * y] = first;
    spans[2 * y + 1] = end;
  }
}

// Per row, the longest run [first, end) of fully opaque pixels (empty: 0, 0).
void ComputeOpaqueRuns(const std::vector<uint32_t>& px, int w, int h, std::vector<int>& runs);

}  // namespace cc::canvas
