// The software canvas's queued drawing: which pixels later opaque layers paint over, and the
// commands run over bands of rows.
#include <algorithm>
#include <cmath>

#include "platform/render/internal/canvas_blit.h"
#include "platform/render/internal/canvas_pixels.h"
#include "platform/render/internal/row_workers.h"
#include "platform/render/internal/software_canvas.h"

namespace cc {

using namespace canvas;

// Tests each pixel centre against the three edges of every triangle in the command's range of
// triIndices_. Positions are already frame pixels with rows counted downwards, and cl is the clip
// cut to one band, so a triangle that spans bands is drawn piecewise by several calls.
void SoftwareCanvas::FillTriangles(const Command& cmd, const Clip& cl, const int* cover) {
  for (int t = cmd.first; t + 2 < cmd.first + cmd.count; t += 3) {
    int ia = triIndices_[t], ib = triIndices_[t + 1], ic = triIndices_[t + 2];
    Vec2 a = triPositions_[ia], b = triPositions_[ib], c = triPositions_[ic];
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // A sliver with almost no area would make inv below blow up.
    if (std::fabs(area) < 1e-6f) continue;
    // Swapping two corners makes the area positive, so inside pixels have weights of zero or more
    // whichever way the triangle was wound. The indices swap too, so each corner keeps its colour.
    if (area < 0) {
      std::swap(b, c);
      std::swap(ib, ic);
      area = -area;
    }
    const Color &ca = triColors_[ia], &cb = triColors_[ib], &cc = triColors_[ic];
    const int x0 = std::max(cl.x0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(cl.x1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(cl.y0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(cl.y1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    const float inv = 1.f / area;
    for (int y = y0; y < y1; ++y) {
      uint32_t* row = frame_.data() + static_cast<ptrdiff_t>(y) * width_;
      const float py = y + 0.5f;
      Uncovered(x0, x1, cover, y, [&](int xa, int xb) {
        for (int x = xa; x < xb; ++x) {
          const float px = x + 0.5f;
          // Half-open on two edges so triangles that share an edge do not blend it twice.
          const float w0 = (c.x - b.x) * (py - b.y) - (c.y - b.y) * (px - b.x);
          const float w1 = (a.x - c.x) * (py - c.y) - (a.y - c.y) * (px - c.x);
          const float w2 = area - w0 - w1;
          if (w0 < 0 || w1 < 0 || w2 <= 0) continue;
          const float l0 = w0 * inv, l1 = w1 * inv, l2 = w2 * inv;
          // The weights sum to 1. With a (0,0), b (4,0), c (0,4) the area is 16; the centre
          // (1.5,1.5) gives w0 4, w1 6, w2 6, so a quarter of a's colour and 0.375 of each other.
          // Colours are mixed straight and premultiplied afterwards.
          const Color col{ca.r * l0 + cb.r * l1 + cc.r * l2, ca.g * l0 + cb.g * l1 + cc.g * l2,
                          ca.b * l0 + cb.b * l1 + cc.b * l2, ca.a * l0 + cb.a * l1 + cc.a * l2};
          row[x] = Over(row[x], Premultiplied(col));
        }
      });
    }
  }
}

namespace {

// Layers narrower than this are not worth planning cover for.
constexpr int kMinCoverWidth = 128;
// At most this many opaque layers per flush hide what is under them.
constexpr int kMaxCoverLayers = 12;

}  // namespace

// Draws the part of one command that lies in rows [y0, y1). Flush calls it from several threads at
// once, so it may write only those rows of frame_ and must leave the queued lists and cover_
// unchanged.
void SoftwareCanvas::Execute(const Command& cmd, int y0, int y1) {
  Clip cl = cmd.clip;
  cl.y0 = std::max(cl.y0, y0);
  cl.y1 = std::min(cl.y1, y1);
  if (cl.y0 >= cl.y1 || cl.x0 >= cl.x1) return;
  const int* cover = cmd.cover >= 0 ? cover_.data() + cmd.cover : nullptr;
  switch (cmd.kind) {
    case Command::Kind::Clear:
    case Command::Kind::Fill: {
      // A clear ignores its alpha, so it replaces what was there instead of blending.
      const uint32_t s = cmd.kind == Command::Kind::Clear
                             ? Premultiplied({cmd.color.r, cmd.color.g, cmd.color.b, 1})
                             : Premultiplied(cmd.color);
      for (int y = cl.y0; y < cl.y1; ++y) {
        uint32_t* d = frame_.data() + static_cast<ptrdiff_t>(y) * width_;
        Uncovered(cl.x0, cl.x1, cover, y, [&](int a, int b) {
          if ((s >> 24) == 255)
            std::fill(d + a, d + b, s);
          else
            for (int x = a; x < b; ++x) d[x] = Over(d[x], s);
        });
      }
      break;
    }
    case Command::Kind::Image:
      BlitImage(frame_.data(), width_, cl, cmd.image, cmd.ox, cmd.oy, MakeTint(cmd.color), cover);
      break;
    case Command::Kind::Affine: {
      const Source src = SourceOf(cmd.image, cmd.window, cmd.clampWindow);
      // Mapped from the command's whole clip, not the band's, so each band steps through the same
      // map and OpaqueRows plans with that map too.
      const AffineMap m = MapAffine(cmd.clip, src, cmd.origin, cmd.ex, cmd.ey);
      BlitAffine(frame_.data(), width_, cl.y0, cl.y1, m, src, MakeTint(cmd.color), cover);
      break;
    }
    case Command::Kind::Mask:
      BlitMask(frame_.data(), width_, cl, cmd.mask, cmd.ox, cmd.oy, cmd.color, cover);
      break;
    case Command::Kind::Triangles:
      FillTriangles(cmd, cl, cover);
      break;
  }
}

// A cheap test that spares PlanCover a block of rows for commands that cannot hide enough. Passing
// it is no promise: OpaqueRows may still find nothing.
bool SoftwareCanvas::MayCover(const Command& cmd) {
  const Clip& cl = cmd.clip;
  if (cl.x1 - cl.x0 < kMinCoverWidth || cl.y0 >= cl.y1) return false;
  switch (cmd.kind) {
    case Command::Kind::Fill:
      return (Premultiplied(cmd.color) >> 24) == 255;
    case Command::Kind::Image:
      // A tint keeps opaque texels opaque as long as it does not fade them.
      return MakeTint(cmd.color).a == 256 && cmd.image.opaque && cmd.image.w >= kMinCoverWidth;
    case Command::Kind::Affine:
      // ex.x is frame pixels per texel across, so 200 texels at 0.5 come to 100 pixels, too
      // narrow.
      return MakeTint(cmd.color).a == 256 && cmd.image.opaque &&
             std::fabs(cmd.ex.x) * (cmd.window.x1 - cmd.window.x0) >= kMinCoverWidth;
    default:
      return false;
  }
}

// rows must arrive zeroed, since rows without a run are not written. Marking too much would leave
// holes in the frame; marking too little only costs time.
bool SoftwareCanvas::OpaqueRows(const Command& cmd, int* rows) const {
  const Clip& cl = cmd.clip;
  bool any = false;
  auto mark = [&](int y, int a, int b) {
    a = std::max(a, cl.x0);
    b = std::min(b, cl.x1);
    if (a >= b) return;
    rows[2 * y] = a;
    rows[2 * y + 1] = b;
    any = true;
  };
  switch (cmd.kind) {
    case Command::Kind::Fill:
      for (int y = cl.y0; y < cl.y1; ++y) mark(y, cl.x0, cl.x1);
      return any;
    case Command::Kind::Image: {
      const int y0 = std::max(cl.y0, cmd.oy), y1 = std::min(cl.y1, cmd.oy + cmd.image.h);
      for (int y = y0; y < y1; ++y) {
        // The run is in image columns: with ox 20, [5, 300) becomes [25, 320) in the frame.
        const int* run = cmd.image.opaque + 2 * (y - cmd.oy);
        mark(y, cmd.ox + run[0], cmd.ox + run[1]);
      }
      return any;
    }
    case Command::Kind::Affine: {
      const Source src = SourceOf(cmd.image, cmd.window, cmd.clampWindow);
      const AffineMap m = MapAffine(cl, src, cmd.origin, cmd.ex, cmd.ey);
      if (!m.ok || m.cx1 - m.cx0 < kMinCoverWidth) return false;
      for (int y = m.y0; y < m.y1; ++y) {
        AffineRow r;
        // Where dv is not 0 the source row changes along the frame row, so one pair of opaque runs
        // cannot describe it.
        if (!RowOf(m, src, y, r) || r.dv != 0) continue;
        // As BlitAffine's upright rows: a pixel whose four taps are opaque texels of the
        // window's interior is drawn opaque.
        const int iy = r.fv >> 16;
        // A pixel blends rows iy and iy + 1. Clamping repeats the window's edge row: with rows 0
        // to 9 and iy 9, both taps read row 9. Unclamped, that row is left unmarked.
        const int ry0 = src.clamp ? std::clamp(iy, src.y0, src.y1 - 1) : iy;
        const int ry1 = src.clamp ? std::clamp(iy + 1, src.y0, src.y1 - 1) : iy + 1;
        if (ry0 < src.y0 || ry0 >= src.y1 || ry1 < src.y0 || ry1 >= src.y1) continue;
        const int* o0 = cmd.image.opaque + 2 * ry0;
        const int* o1 = cmd.image.opaque + 2 * ry1;
        const int lo = std::max({src.x0, o0[0], o1[0]});
        // The tap to the right must be inside the run as well: if it ends at 190, the last usable
        // column is 188, which reads 188 and 189.
        const int hi = std::min({src.x1, o0[1], o1[1]}) - 2;
        int ia, ib;
        InnerRun(r.xa, r.xb, r.fu, r.du, lo, hi, ia, ib);
        mark(y, ia, ib);
      }
      return any;
    }
    default:
      return false;
  }
}

// Walks from the last command to the first, gathering what is hidden so far. Blocks are kept as
// offsets because growing cover_ may move it.
void SoftwareCanvas::PlanCover() {
  cover_.clear();
  const size_t rowInts = static_cast<size_t>(height_) * 2;
  int layers = 0;
  int below = -1;  // cover of the commands after the one looked at
  for (size_t i = commands_.size(); i-- > 0;) {
    Command& c = commands_[i];
    // Set before the command's own rows are added, so it never hides itself.
    c.cover = below;
    if (layers >= kMaxCoverLayers || !MayCover(c)) continue;
    const size_t at = cover_.size();
    cover_.resize(at + rowInts, 0);
    int* rows = cover_.data() + at;
    if (!OpaqueRows(c, rows)) {
      cover_.resize(at);
      continue;
    }
    if (below >= 0) {
      // Joins the runs of the layers above: one run per row, the union where they touch,
      // else the wider.
      const int* up = cover_.data() + below;
      for (int y = 0; y < height_; ++y) {
        const int ua = up[2 * y], ub = up[2 * y + 1];
        if (ua >= ub) continue;
        int a = rows[2 * y], b = rows[2 * y + 1];
        // [100, 300) and [250, 400) join to [100, 400). [0, 150) and [200, 400) leave a gap nobody
        // paints, so only the wider [200, 400) is kept.
        if (a < b && ua <= b && ub >= a) {
          a = std::min(a, ua);
          b = std::max(b, ub);
        } else if (a >= b || ub - ua > b - a) {
          a = ua;
          b = ub;
        }
        rows[2 * y] = a;
        rows[2 * y + 1] = b;
      }
    }
    below = static_cast<int>(at);
    ++layers;
  }
}

// Commands hold bare pointers into images and masks, which must stay alive until this returns.
void SoftwareCanvas::Flush() {
  if (commands_.empty()) return;
  PlanCover();
  commandsRun_ += static_cast<int64_t>(commands_.size());
  // Each band runs the whole queue in order, so overlapping layers blend as they were queued.
  RowWorkers::Run(height_, [this](int y0, int y1) {
    for (const Command& c : commands_) Execute(c, y0, y1);
  });
  commands_.clear();
  triPositions_.clear();
  triColors_.clear();
  triIndices_.clear();
}

}  // namespace cc
