/*
 * Hashes a folder into one 64-bit number, from sorted relative paths, file bytes and file sizes. A
 * renamed, moved, added or edited file changes the input of the hash.
 */
#include "replay/content_hash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace cc {
namespace {

// The same FNV-1a step as in the fight state hash; it depends on order, so the same bytes in
// another sequence give another result.
void Mix(uint64_t& h, const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
}

}  // namespace

uint64_t ContentHash::Of(const std::string& contentRoot) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(contentRoot, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_regular_file(ec))
      files.push_back(fs::relative(it->path(), contentRoot, ec).generic_string());
  }
  if (files.empty()) return 0;
  // Directory iteration has no specified order; without sorting, equal folders could hash
  // differently.
  std::sort(files.begin(), files.end());
  uint64_t h = 14695981039346656037ull;
  std::vector<char> buf(1 << 16);
  for (const std::string& rel : files) {
    Mix(h, rel.data(), rel.size() + 1);  // the NUL parts a name from the bytes after it
    std::ifstream in(fs::path(contentRoot) / rel, std::ios::binary);
    while (in) {
      in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
      // The last read is usually short, so gcount gives the length: 100000 bytes are mixed as
      // 65536 and then 34464.
      Mix(h, buf.data(), static_cast<size_t>(in.gcount()));
    }
    const uint64_t size = fs::file_size(fs::path(contentRoot) / rel, ec);
    Mix(h, reinterpret_cast<const char*>(&size), sizeof size);
  }
  // 0 is reserved for a folder without readable files, so a real hash of 0 becomes 1.
  return h == 0 ? 1 : h;
}

}  // namespace cc
