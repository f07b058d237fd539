#pragma once
// Names one world keeps for as long as it lives (object names, clip and font paths): interning
// returns the same view for equal names, so per-frame records can point at a name instead of
// copying it. Not shared between threads: each world has its own.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace cc {

class NamePool {
 public:
  // Allocates only the first time a name is seen.
  std::string_view Intern(std::string_view name);
  size_t size() const { return names_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Node-based: a stored name never moves while others join.
  std::unordered_set<std::string, Hash, std::equal_to<>> names_;
};

}  // namespace cc
