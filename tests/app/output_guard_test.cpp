#include "app/output_guard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace cc {
namespace {

namespace fs = std::filesystem;

// A folder that lives as long as the object. The store, its log and an unrelated file exist from
// the start; the index and the journal are left out, since some cases need side files that are not
// made yet. The contents are short words, not a database.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "cc-guard-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    fs::create_directory(root_ / "sub");
    std::ofstream(root_ / "prefs.sqlite3") << "store";
    std::ofstream(root_ / "prefs.sqlite3-wal") << "log";
    std::ofstream(root_ / "other.jsonl") << "";
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string File(const std::string& name) const { return (root_ / name).string(); }

 private:
  fs::path root_;
};

// Every spelling of the store and its side files is refused, made or not; other files pass.
TEST(OutputGuard, RefusesTheStoreHoweverItIsNamed) {
  struct Case {
    const char* what;
    // Called with the case's own folder, because a case may have to make a link there before it
    // can name its output.
    std::function<std::string(const ScratchDir&)> output;
    bool refused;
  };
  const Case cases[] = {
      {"the store", [](const ScratchDir& d) { return d.File("prefs.sqlite3"); }, true},
      {"the store by a longer way",
       [](const ScratchDir& d) { return d.File("sub/../prefs.sqlite3"); }, true},
      {"a link to the store",
       [](const ScratchDir& d) {
         fs::create_symlink(d.File("prefs.sqlite3"), d.File("link"));
         return d.File("link");
       },
       true},
      {"another name of the same file",
       [](const ScratchDir& d) {
         // A hard link has a path of its own that resolves to nothing else, so comparing names
         // cannot reveal it; only the identity of the file can.
         fs::create_hard_link(d.File("prefs.sqlite3"), d.File("sub/hard"));
         return d.File("sub/hard");
       },
       true},
      {"its log", [](const ScratchDir& d) { return d.File("prefs.sqlite3-wal"); }, true},
      {"its index, not made yet", [](const ScratchDir& d) { return d.File("prefs.sqlite3-shm"); },
       true},
      {"its journal, not made yet, by a longer way",
       [](const ScratchDir& d) { return d.File("sub/../prefs.sqlite3-journal"); }, true},
      {"a link to its index, not made yet",
       [](const ScratchDir& d) {
         // A relative link is resolved from the folder it lies in, so from sub it leads to
         // prefs.sqlite3-shm beside the store. That file does not exist, and writing through the
         // link would create it.
         fs::create_symlink("../prefs.sqlite3-shm", d.File("sub/shm"));
         return d.File("sub/shm");
       },
       true},
      {"another file", [](const ScratchDir& d) { return d.File("other.jsonl"); }, false},
      {"a new file", [](const ScratchDir& d) { return d.File("trace.jsonl"); }, false},
      {"a name that only starts like the log",
       [](const ScratchDir& d) { return d.File("prefs.sqlite3-wal.txt"); }, false},
      {"the same name in another folder",
       [](const ScratchDir& d) { return d.File("sub/prefs.sqlite3"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps one case's links out of the next. The output is made once,
    // ahead of the loop over the stores, because making the same link twice would throw.
    ScratchDir dir;
    const std::string output = c.output(dir);
    // The store given through a link guards the file it names, too.
    fs::create_symlink(dir.File("prefs.sqlite3"), dir.File("store-link"));
    for (const std::string& store : {dir.File("prefs.sqlite3"), dir.File("store-link")}) {
      const OutputGuard guard({store});
      const std::string why = guard.Refusal(output);
      if (c.refused) {
        EXPECT_THAT(why, testing::HasSubstr("preference store")) << store;
      } else {
        EXPECT_EQ(why, "") << store;
      }
    }
  }
}

TEST(OutputGuard, AStoreInMemoryGuardsNothing) {
  ScratchDir dir;
  // The scratch folder does hold a file called prefs.sqlite3, but the guard was not given its
  // path, so writing there is allowed.
  const OutputGuard guard({":memory:", ""});
  EXPECT_EQ(guard.Refusal(dir.File("prefs.sqlite3")), "");
  EXPECT_EQ(guard.Refusal(":memory:"), "");
}

}  // namespace
}  // namespace cc
