#pragma once
// A fingerprint of the whole content folder (every file's relative path and bytes), so a
// replay is never played over other fighters, scenes or tuning than it was recorded with.
#include <cstdint>
#include <string>

namespace cc {

class ContentHash {
 public:
  // 0 when the folder cannot be read at all.
  static uint64_t Of(const std::string& contentRoot);
};

}  // namespace cc
