// The replays folder: atomic saves under dated names, the newest twenty kept plus the starred.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/game_object.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "replay/replay_library.h"
#include "support/test_world.h"

namespace cc {
namespace {

namespace fs = std::filesystem;

// The folder name holds the process id and the test's name, so tests running side by side do not
// share files. SetUp() only clears leftovers and does not create the folder, which leaves that to
// the first Save().
class ReplayLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = ::testing::TempDir() + "/cc_replays_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The least a replay needs to be read back by List(): the random state has to be nonzero, or
  // parsing refuses the file.
  static Replay At(int64_t when) {
    Replay r;
    r.scene = "Duel";
    r.random = {1, 2, 3, 4};
    r.recordedAt = when;
    r.fighter1 = "fight at " + std::to_string(when);
    return r;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder_))
      out.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted.
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string folder_;
};

// The folder replaces the last part of the store's path. A bare file name has no directory part
// and gets "./".
TEST(ReplayLibraryFolder, LiesBesideAStoreFileAndNowhereForAStoreInMemory) {
  EXPECT_EQ(ReplayLibrary::FolderBeside("/home/p/.local/share/cretaclash/prefs.sqlite3"),
            "/home/p/.local/share/cretaclash/replays");
  EXPECT_EQ(ReplayLibrary::FolderBeside(":memory:"), "");
  EXPECT_EQ(ReplayLibrary::FolderBeside("store.db"), "./replays");
}

TEST_F(ReplayLibraryTest, KeepsTheNewestTwentyAndEveryStarredOne) {
  ReplayLibrary lib(folder_);
  std::string error;
  const int64_t t0 = 1798160000;
  // The two oldest are starred before the others arrive.
  for (int i = 0; i < 2; ++i) {
    const std::string path = lib.Save(At(t0 + i), error);
    ASSERT_FALSE(path.empty()) << error;
    // Starring moves the file to a new path, which is returned; an empty path means failure.
    ASSERT_FALSE(ReplayLibrary::SetStarred(path, true).empty());
  }
  // Saves 28 unstarred fights, 2 to 29. The newest twenty are 10 to 29, and with the two starred
  // ones that makes the 22 expected below, none of the unstarred older than t0 + 10.
  for (int i = 2; i < 30; ++i) ASSERT_FALSE(lib.Save(At(t0 + i), error).empty()) << error;
  const auto list = lib.List();
  ASSERT_EQ(list.size(), 22u);
  EXPECT_EQ(list.front().replay.recordedAt, t0 + 29);  // newest first
  int starred = 0;
  for (const auto& e : list) {
    EXPECT_TRUE(e.readable) << e.path << ": " << e.why;
    starred += e.starred;
    if (!e.starred) {
      EXPECT_GE(e.replay.recordedAt, t0 + 10) << "an old unstarred one stayed";
    }
  }
  EXPECT_EQ(starred, 2);
  for (const std::string& name : Names()) EXPECT_NE(name[0], '.') << "a temporary file stayed";
}

TEST_F(ReplayLibraryTest, FightsInTheSameSecondGetTheirOwnFiles) {
  ReplayLibrary lib(folder_);
  std::string error;
  // Both have the same recorded second, so a name made from the date alone would let the second
  // save replace the first.
  const std::string a = lib.Save(At(1798160000), error), b = lib.Save(At(1798160000), error);
  EXPECT_FALSE(a.empty() || b.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(lib.List().size(), 2u);
}

TEST_F(ReplayLibraryTest, AStarComesOffAgainAndADamagedFileIsListedAsUnreadable) {
  ReplayLibrary lib(folder_);
  std::string error;
  const std::string path = lib.Save(At(1798160000), error);
  const std::string starred = ReplayLibrary::SetStarred(path, true);
  EXPECT_TRUE(ReplayLibrary::IsStarred(starred));
  // Taking the star off has to give back the very path that Save() returned.
  EXPECT_EQ(ReplayLibrary::SetStarred(starred, false), path);
  // The temporary stream closes at the end of the statement, so the bytes are on disk before
  // List() reads them. This file is expected last, behind the good one.
  std::ofstream(folder_ + "/fight-20000101-000000.ccreplay") << "half a repl";
  const auto list = lib.List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FALSE(list.back().readable);
  EXPECT_FALSE(list.back().why.empty());
}

}  // namespace
}  // namespace cc

namespace cc {
namespace {

// The "Replays" page shows each saved fight's line on its row's button.
TEST_F(ReplayLibraryTest, ThePageWritesEachFightsLineOnItsRow) {
  // The store file lies directly in this folder, so it has to exist first. The library gets the
  // "replays" folder beside that store, the place FolderBeside() gives for it.
  fs::create_directories(folder_);
  ReplayLibrary lib(folder_ + "/replays");
  Replay r = At(1798160000);
  r.fighter1 = "Sand Horns";
  r.fighter2 = "Green Rex";
  std::string error;
  ASSERT_FALSE(lib.Save(r, error).empty()) << error;
  test::TestWorldOptions o;
  o.prefsPath = folder_ + "/prefs.sqlite3";
  auto world = test::MakeWorld(o);
  ASSERT_TRUE(world->LoadSceneNow("Replays"));
  // A few frames let the page start and fill its rows before a label is read.
  for (int i = 0; i < 5; ++i) world->Frame(1.f / 60.f);
  GameObject* label = world->Find("ReplayUI/List/Row0/Play/Label");
  ASSERT_TRUE(label);
  const std::string text = label->GetComponent<Text>()->text;
  EXPECT_NE(text.find("Sand Horns vs Green Rex"), std::string::npos) << '"' << text << '"';
}

}  // namespace
}  // namespace cc
