/*
 * Checks that trimming a cache brings several folders under one shared byte limit, removing the
 * files used longest ago first. The fixture lays out files of known size and age, and the tests
 * trim, then look at which files remain, the bytes reported as removed and the log. Age is carried
 * by the write times, so those are set after the files are written.
 */
#include "platform/internal/cache_file.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log.h"

namespace cc {
namespace {

namespace fs = std::filesystem;

// A cache folder of 1 KB files written at known times, the first the oldest.
class CacheTrimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("cc_cache_trim_" + std::to_string(::getpid()));
    // SetUp is also called by hand for each case of a table, so the folder and the path list must
    // both start empty.
    fs::remove_all(dir);
    paths.clear();
    const auto start = fs::file_time_type::clock::now() - std::chrono::hours(10);
    for (int i = 0; i < 6; ++i) {
      // Art and music keep folders of their own; the limit is for the whole.
      const std::string path =
          (dir / (i % 2 ? "art" : "music") / ("f" + std::to_string(i))).string();
      // Expected totals count 1024 bytes a file, so the payload leaves 32 for what CacheFile adds.
      const std::vector<char> bytes(1024 - 32, static_cast<char>(i));
      CacheFile::Write(path, 7, bytes.data(), bytes.size());
      fs::last_write_time(path, start + std::chrono::minutes(i));
      paths.push_back(path);
    }
    // Older than all of them, but beside the cache's own folders, not in them.
    neighbour = (dir / "other" / "lib.a").string();
    // The temporary vector lives until the end of the full expression, so its data is valid
    // throughout the call.
    CacheFile::Write(neighbour, 7, std::vector<char>(4096).data(), 4096);
    fs::last_write_time(neighbour, start - std::chrono::hours(1));
  }
  uint64_t Trim(uint64_t limit) const {
    return CacheFile::Trim({(dir / "art").string(), (dir / "music").string()}, limit);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<bool> Present() const {
    std::vector<bool> out;
    for (const std::string& p : paths) out.push_back(fs::exists(p));
    return out;
  }
  fs::path dir;
  std::vector<std::string> paths;
  std::string neighbour;
  LogCapture log;
};

TEST_F(CacheTrimTest, TheLeastRecentlyUsedGoFirstWithOneLine) {
  // In the third case reading file 0 makes it the newest, so going from 6 KB to 4 KB drops files 1
  // and 2 instead of 0 and 1.
  struct Case {
    const char* name;
    uint64_t limit;
    int read;  // a file read before trimming (-1: none)
    std::vector<bool> kept;
  } cases[] = {
      {"within the limit", 6 * 1024, -1, {true, true, true, true, true, true}},
      {"two over", 4 * 1024, -1, {false, false, true, true, true, true}},
      {"a read is a use", 4 * 1024, 0, {true, false, false, true, true, true}},
      {"nothing left", 0, -1, {false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SetUp();  // the same folder afresh
    log.Clear();
    if (c.read >= 0) {
      std::vector<char> back(1024 - 32);
      ASSERT_TRUE(CacheFile::Read(paths[c.read], 7, back.data(), back.size()));
    }
    const uint64_t removed = Trim(c.limit);
    EXPECT_EQ(Present(), c.kept) << c.name;
    EXPECT_TRUE(fs::exists(neighbour)) << c.name << ": a file outside the cache's folders went";
    // With two files gone, the trim must return 2048 and log one line holding "2 files"; with none
    // gone it must log nothing.
    int gone = 0;
    for (bool k : c.kept) gone += !k;
    EXPECT_EQ(removed, static_cast<uint64_t>(gone) * 1024) << c.name;
    EXPECT_EQ(log.lines().size(), gone ? 1u : 0u) << c.name;
    if (gone) {
      EXPECT_TRUE(log.Contains(std::to_string(gone) + " files")) << log.lines()[0];
    }
  }
}

TEST_F(CacheTrimTest, AMissingFolderIsNothingToTrim) {
  EXPECT_EQ(CacheFile::Trim({(dir / "nowhere").string()}, 0), 0u);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace cc
