#pragma once
// Files named on the command line for the run to write (a trace, a screenshot, frame
// statistics, ...) are emptied when they are opened. None may be the preference store or one
// of its side files, however its path is spelled: through a link, as another name of the same
// file, or as a side file SQLite has not made yet.
#include <string>
#include <vector>

namespace cc {

class OutputGuard {
 public:
  // The stores to protect, as they are opened; ":memory:" and "" protect nothing.
  explicit OutputGuard(const std::vector<std::string>& storePaths);
  // Why `path` must not be written, or "".
  std::string Refusal(const std::string& path) const;

 private:
  struct Guarded {
    std::string path;
    std::string what;
  };
  std::vector<Guarded> guarded_;
};

}  // namespace cc
