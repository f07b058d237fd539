#pragma once
// Engine-internal: one file of work kept between runs in the player's cache folder (rasterised
// art, synthesised music), which is kept to a size. A file names what it holds by a key (a hash of
// the content it was made from) and carries a checksum of its bytes; a file that is missing,
// damaged, cut short or holds something else reads as absent, so the work is simply done again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cc {

class CacheFile {
 public:
  // Fills exactly `bytes` bytes at `out` from the file at path made for `key`. False when
  // there is none; false after one log line (the file removed) when it is damaged.
  static bool Read(const std::string& path, uint64_t key, void* out, size_t bytes);
  // Writes the file (into its folder, made if need be) under a temporary name and renames
  // it into place, so a reader never sees half of it. Failing costs only the next run's
  // head start, so it is silent.
  static void Write(const std::string& path, uint64_t key, const void* data, size_t bytes);
  // Keeps the files under `folders` (any depth) within `maxBytes` together: the least
  // recently used go first (a read counts as a use), with one log line when any went.
  // Only the folders named are looked at: what else shares their parent is not ours to remove.
  // Returns the bytes removed.
  static uint64_t Trim(const std::vector<std::string>& folders, uint64_t maxBytes);
  // A hash of bytes (the content a cache file is made from).
  static uint64_t Hash(const void* data, size_t bytes, uint64_t seed = 0);
};

}  // namespace cc
