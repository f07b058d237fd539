// Files written whole: the new bytes replace the old file entirely, and a write that fails at
// any step says why, leaves the old file as it was and leaves no temporary behind.
#include "platform/durable_write.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "support/scratch_path.h"

namespace cc {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

class DurableWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::ofstream(target_, std::ios::binary) << "the old file, longer than the new one";
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }
  // Where the write puts its bytes first.
  fs::path Temporary() const {
    return folder_ / (".kept.dat." + std::to_string(::getpid()) + ".tmp");
  }

  const fs::path folder_ = test::ScratchPath("durable_write");
  const fs::path target_ = folder_ / "kept.dat";
};

TEST_F(DurableWrite, ReplacesTheWholeFileAndLeavesNothingElse) {
  std::string error;
  ASSERT_TRUE(WriteFileDurably(target_.string(), "new", error)) << error;
  EXPECT_EQ(Read(target_), "new");
  EXPECT_EQ(Names(folder_), std::set<std::string>{"kept.dat"});
  ASSERT_TRUE(WriteFileDurably((folder_ / "fresh.dat").string(), "", error)) << error;
  EXPECT_TRUE(fs::is_regular_file(folder_ / "fresh.dat"));
  EXPECT_EQ(fs::file_size(folder_ / "fresh.dat"), 0u);
}

// Each step made to fail in a way that holds for any user, root included (the test machines
// run as root, so a folder's permissions alone stop nothing; that case runs where they do).
TEST_F(DurableWrite, AFailedStepSaysWhyAndKeepsTheOldFile) {
  const std::string old = Read(target_);
  const struct {
    const char* name;
    const char* says;               // the step named in the error
    std::function<bool()> arrange;  // false: this case cannot be made here
    std::function<void()> undo;
  } cases[] = {
      {"the temporary's place is taken by a folder", "cannot create",
       [&] { return fs::create_directory(Temporary()); }, [&] { fs::remove(Temporary()); }},
      {"a link is planted where the temporary goes", "cannot create",
       [&] {
         // Followed, it would truncate the very file the write must keep until the rename.
         fs::create_symlink(target_, Temporary());
         return true;
       },
       [&] { fs::remove(Temporary()); }},
      {"the folder takes no new files", "cannot create",
       [&] {
         fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
         return ::access(folder_.c_str(), W_OK) != 0;
       },
       [&] { fs::permissions(folder_, fs::perms::owner_all); }},
      {"the disk takes only the first bytes", "cannot write",
       [&] {
         // A file size limit stops the write partway, as a full disk would.
         std::signal(SIGXFSZ, SIG_IGN);
         rlimit small{4, RLIM_INFINITY};
         getrlimit(RLIMIT_FSIZE, &small);
         small.rlim_cur = 4;
         return setrlimit(RLIMIT_FSIZE, &small) == 0;
       },
       [&] {
         rlimit whole{};
         getrlimit(RLIMIT_FSIZE, &whole);
         whole.rlim_cur = whole.rlim_max;
         setrlimit(RLIMIT_FSIZE, &whole);
         std::signal(SIGXFSZ, SIG_DFL);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.arrange()) {
      c.undo();
      std::printf("  (not made here: %s)\n", c.name);
      continue;
    }
    std::string error;
    const bool wrote = WriteFileDurably(target_.string(), "a new file of some length", error);
    c.undo();
    EXPECT_FALSE(wrote);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(Read(target_), old);
    EXPECT_EQ(Names(folder_), std::set<std::string>{"kept.dat"});
  }
}

TEST_F(DurableWrite, ATargetThatCannotBeReplacedIsLeftAsItWas) {
  // A folder in the file's place (not empty, so no rename may take it).
  const fs::path in_the_way = folder_ / "in_the_way";
  fs::create_directories(in_the_way / "inside");
  std::string error;
  EXPECT_FALSE(WriteFileDurably(in_the_way.string(), "new", error));
  EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(in_the_way / "inside"));
  EXPECT_EQ(Names(folder_), (std::set<std::string>{"in_the_way", "kept.dat"}));
  // And a folder that is not there at all.
  EXPECT_FALSE(WriteFileDurably((folder_ / "missing" / "x.dat").string(), "new", error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  EXPECT_EQ(Names(folder_), (std::set<std::string>{"in_the_way", "kept.dat"}));
}

}  // namespace
}  // namespace cc
