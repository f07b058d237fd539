#pragma once
// A full-screen pass described as geometry, for backends that draw on a device rather than
// in memory: the frame is resampled through a grid of `columns` × `rows` vertices (each says
// where on the screen it lands and where in the frame it reads), multiplied by `multiply`,
// and each vertex's `add` colour is then added on top (alpha unused), interpolated between
// vertices. Frame pixels, row 0 at the top.
#include <vector>

#include "platform/math.h"

namespace cc {

struct EffectMesh {
  int columns = 0, rows = 0;
  std::vector<Vec2> position;  // columns × rows, row by row
  std::vector<Vec2> source;
  std::vector<Color> add;
  Color multiply{1, 1, 1, 1};

  void Resize(int c, int r) {
    columns = c;
    rows = r;
    const size_t n = static_cast<size_t>(c) * r;
    position.resize(n);
    source.resize(n);
    add.resize(n);
  }
};

}  // namespace cc
