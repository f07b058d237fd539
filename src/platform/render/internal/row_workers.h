#pragma once
// Engine-internal: a small pool of threads that share out the rows of a frame. Each row band
// is drawn by exactly one thread, in command order, so the picture does not depend on how many
// threads there are.
#include <functional>

namespace cc {

class RowWorkers {
 public:
  // Calls fn(y0, y1) over bands that cover [0, rows) once each, and returns when all are done.
  // Runs inline for small jobs, on one-core machines and when called from inside a band.
  static void Run(int rows, const std::function<void(int y0, int y1)>& fn);
  static int threadCount();
};

}  // namespace cc
