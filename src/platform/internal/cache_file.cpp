/*
 * Stores one block of bytes per file behind a header with its key, length and checksum, and hands
 * it back only if all of these match. Write builds a file under a temporary name and renames it
 * into place; Read deletes a file that fails a check, so the caller can make it again. Read also
 * renews the file's time, which Trim uses to remove the longest unused files first.
 */
#include "platform/internal/cache_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "platform/log.h"

namespace cc {
namespace {

constexpr char kMagic[8] = {'C', 'C', 'C', 'A', 'C', 'H', '1', '\n'};
// Written to disk as it lies in memory: 32 bytes without padding, numbers in the machine's own
// byte order. The data follows directly.
struct Header {
  char magic[8];
  uint64_t key;
  uint64_t bytes;
  uint64_t checksum;
};

}  // namespace

// The length goes into the start value, and bytes left after the last full eight are mixed in
// singly: 20 bytes take two steps and four single ones. Checksums are stored in files, so changing
// any step makes existing files fail in Read.
uint64_t CacheFile::Hash(const void* data, size_t bytes, uint64_t seed) {
  // Eight bytes a step: a damaged file of a large image is found in a few milliseconds.
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = 0x9e3779b97f4a7c15ull ^ seed ^ bytes;
  size_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t v;
    std::memcpy(&v, p + i, 8);
    h = (h ^ v) * 0x100000001b3ull;
    // Multiplying carries changes only towards the higher bits; the shift brings them back down.
    h ^= h >> 29;
  }
  for (; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

// out must have room for bytes, and may have been overwritten even when the result is false. A
// missing file is an ordinary miss and is not logged.
bool CacheFile::Read(const std::string& path, uint64_t key, void* out, size_t bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  Header hd{};
  std::string why;
  if (std::fread(&hd, sizeof hd, 1, f) != 1 || std::memcmp(hd.magic, kMagic, 8) != 0)
    why = "not a file of this cache";
  else if (hd.key != key || hd.bytes != bytes)
    why = "holds something else";
  else if (std::fread(out, 1, bytes, f) != bytes || std::fgetc(f) != EOF)
    why = "cut short or too long";
  else if (Hash(out, bytes) != hd.checksum)
    why = "its bytes do not match their checksum";
  std::fclose(f);
  std::error_code ec;
  if (why.empty()) {
    // Its time is its last use: trimming the folder keeps what is read.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
    return true;
  }
  Log::Warning("cache " + path + ": " + why + "; it is made again");
  std::filesystem::remove(path, ec);
  return false;
}

void CacheFile::Write(const std::string& path, uint64_t key, const void* data, size_t bytes) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // The process and thread ids keep simultaneous writers apart. The temporary file lies in the
  // target's folder, so the rename stays on one file system and readers never meet a half-written
  // file.
  const std::string tmp = path + ".part" + std::to_string(getpid()) + "_" +
                          std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()));
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return;
  Header hd{};
  std::memcpy(hd.magic, kMagic, 8);
  hd.key = key;
  hd.bytes = bytes;
  hd.checksum = Hash(data, bytes);
  bool ok = std::fwrite(&hd, sizeof hd, 1, f) == 1 && std::fwrite(data, 1, bytes, f) == bytes;
  // fclose flushes the last buffered bytes and can fail too. It stands first so that the file is
  // closed even after a failed write.
  ok = std::fclose(f) == 0 && ok;
  if (ok) std::filesystem::rename(tmp, path, ec);
  if (!ok || ec) std::filesystem::remove(tmp, ec);
}

uint64_t CacheFile::Trim(const std::vector<std::string>& folders, uint64_t maxBytes) {
  namespace fs = std::filesystem;
  struct Entry {
    fs::file_time_type time;
    uint64_t bytes;
    fs::path path;
  };
  std::vector<Entry> files;
  uint64_t total = 0;
  std::error_code ec;
  for (const std::string& folder : folders) {
    // Each folder has its own error code, so a missing one does not end the walk through the
    // others.
    std::error_code walkEc;
    for (fs::recursive_directory_iterator it(folder, walkEc), end; !walkEc && it != end;
         it.increment(walkEc)) {
      std::error_code fileEc;
      if (!it->is_regular_file(fileEc)) continue;
      const uint64_t bytes = it->file_size(fileEc);
      const fs::file_time_type time = it->last_write_time(fileEc);
      if (fileEc) continue;
      files.push_back({time, bytes, it->path()});
      total += bytes;
    }
  }
  if (total <= maxBytes) return 0;
  std::sort(files.begin(), files.end(),
            [](const Entry& a, const Entry& b) { return a.time < b.time; });
  uint64_t removed = 0;
  int count = 0;
  for (const Entry& e : files) {
    // With files of 40, 30 and 50 MB, oldest first, and a limit of 100, removing the first leaves
    // 80 and the loop stops. A file that cannot be removed is not counted, so the next one is
    // tried.
    if (total - removed <= maxBytes) break;
    if (fs::remove(e.path, ec)) removed += e.bytes, ++count;
  }
  // Adding half a megabyte first rounds to the nearest: 1.5 MB shows as 2.
  auto mb = [](uint64_t b) { return std::to_string((b + (1u << 19)) >> 20); };
  std::string where;
  for (const std::string& folder : folders) where += (where.empty() ? "" : ", ") + folder;
  Log::Info("cache " + where + ": " + std::to_string(count) + " files (" + mb(removed) +
            " MB) removed, the least recently used first, to keep it within " + mb(maxBytes) +
            " MB");
  return removed;
}

}  // namespace cc
