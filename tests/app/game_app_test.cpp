// The game binary's answers to paths and numbers it must not take: the exit code, a message
// naming what was wrong, and nothing of the player's harmed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/game_binary.h"
#include "support/scratch_path.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

using RunResult = cc::test::BinaryRun;

// `redirectOut` replaces standard output ("" keeps it out of the way in /dev/null).
RunResult RunGame(const std::string& args, const std::string& redirectOut = "/dev/null",
                  const std::string& env = "") {
  // The arguments are appended last and reach the shell unquoted, so a path passed here must hold
  // no spaces or shell characters.
  return cc::test::RunGameBinary(
      "--headless --content " CC_TEST_DATA_DIR "/core --scene Simple " + args, redirectOut, env);
}

// Runs the game briefly on `store` with its standard output sent to a scratch file, then returns
// that file's whole text. The exit code is not looked at, so a caller has to check the text for
// something it expects before comparing two dumps.
std::string DumpedStore(const std::string& store) {
  const std::string out = cc::test::ScratchPath("app_dump.json");
  RunGame("--seconds 0.05 --prefs " + store + " --dump-prefs", out);
  std::ifstream in(out);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  fs::remove(out);
  return text;
}

class GameAppPaths : public testing::Test {
 protected:
  // mkdtemp writes the final name over the six X's, so the pattern has to be a writable string.
  // `store_` is only a path at this point; the first run given it with --prefs makes the file.
  GameAppPaths() {
    std::string pattern = (fs::temp_directory_path() / "cc-app-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    store_ = (root_ / "prefs.sqlite3").string();
  }
  ~GameAppPaths() override {
    // The error_code form reports a failed removal instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string File(const std::string& name) const { return (root_ / name).string(); }

  fs::path root_;
  std::string store_;
};

// An output named like the store would empty it; the run is refused before anything opens.
TEST_F(GameAppPaths, OutputOntoTheStoreIsRefused) {
  // This run makes the store and puts a known value in it. Seeing that value in the dump below
  // shows that `before` is a real dump, so the comparison at the end cannot pass on two empty
  // texts.
  ASSERT_EQ(RunGame("--seconds 0.05 --prefs " + store_ + " --set-int level3=1").code, 0);
  const std::string before = DumpedStore(store_);
  ASSERT_THAT(before, HasSubstr("\"level3\": 1"));
  // Two spellings of the store itself and two of SQLite's side files. With a root of
  // /tmp/cc-app-abc123 the second entry is /tmp/cc-app-abc123/../cc-app-abc123/prefs.sqlite3, the
  // same file under a text that differs.
  const std::string outputs[] = {
      "--trace " + store_,
      "--trace " + root_.string() + "/../" + root_.filename().string() + "/prefs.sqlite3",
      "--screenshot " + store_ + "-wal --at 0.02",
      "--frame-stats " + store_ + "-shm",
  };
  for (const auto& output : outputs) {
    SCOPED_TRACE(output);
    RunResult r = RunGame("--seconds 0.05 --prefs " + store_ + " " + output);
    // Exit code 2 marks a command line that is refused; a run that starts and then fails to write
    // its output ends with 1, as the test of unwritable outputs expects.
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_THAT(r.err, HasSubstr("preference store"));
  }
  EXPECT_EQ(DumpedStore(store_), before);
}

// A headless run keeps its store in memory; the player's own store is guarded all the same.
TEST_F(GameAppPaths, OutputOntoThePlayersOwnStoreIsRefused) {
  // No --prefs is given here, so the game can learn of this store only from XDG_DATA_HOME, which
  // stands before the command and so applies to that one run.
  const std::string own = File("xdg/cretaclash/prefs.sqlite3");
  fs::create_directories(fs::path(own).parent_path());
  std::ofstream(own) << "progress";
  RunResult r =
      RunGame("--seconds 0.05 --trace " + own, "/dev/null", "XDG_DATA_HOME=" + File("xdg"));
  EXPECT_EQ(r.code, 2) << r.err;
  // Reading with >> stops at white space, so the placeholder has to stay a single word.
  std::ifstream in(own);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "progress");
}

// Each output that fails must end the run with 1 and a message naming which output it was.
TEST_F(GameAppPaths, OutputThatCannotBeWrittenFailsTheRun) {
  struct Case {
    std::string args;
    std::string message;
  };
  // /dev/full opens normally and then fails each write for lack of space, so those cases test the
  // writing, while the missing folder tests the opening. The screenshot is tried with and without
  // a given size.
  const Case cases[] = {
      {"--seconds 0.05 --trace /dev/full", "trace file"},
      {"--seconds 0.05 --trace " + File("no/such/folder/t.jsonl"), "trace file"},
      {"--screenshot /dev/full --at 0.02 --size 64x64", "screenshot"},
      {"--screenshot /dev/full --at 0.02", "screenshot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    RunResult r = RunGame(c.args);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.message));
  }
  // Here the shell points standard output itself at /dev/full, so the lost text is the dump and
  // not a file the game opened.
  RunResult dump = RunGame("--seconds 0.05 --dump-prefs", "/dev/full");
  EXPECT_EQ(dump.code, 1);
  EXPECT_THAT(dump.err, HasSubstr("standard output"));
}

// --prefs never renames what it is given unless it is plainly a store.
TEST_F(GameAppPaths, PrefsThatIsNotAStoreIsLeftAlone) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
  };
  // Each entry makes one thing that is not a store at the path it gets. The folder has to stay
  // first, because the check after the loop looks for its note under given-0.
  const Case cases[] = {
      {"a folder",
       [](const std::string& p) {
         fs::create_directory(p);
         std::ofstream(p + "/notes.txt") << "mine";
       }},
      {"a text file", [](const std::string& p) { std::ofstream(p) << "my notes\n"; }},
      {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to a device", [](const std::string& p) { fs::create_symlink("/dev/null", p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The entry's position in the table gives the name, given-0 to given-3, so the cases share one
    // root without colliding.
    const std::string path = File(std::string("given-") + std::to_string(&c - cases));
    c.make(path);
    struct stat before, after;
    // lstat describes a link itself and not its target, so a link swapped for another file would
    // show. An unchanged inode and mode mean the same object is still there, not a new one under
    // the old name.
    ASSERT_EQ(::lstat(path.c_str(), &before), 0);
    RunResult r = RunGame("--seconds 0.05 --prefs " + path + " --set-int level3=1");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr(path));
    ASSERT_EQ(::lstat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // A store that was set aside would leave a name with this mark next to it, so the whole root
    // is searched and not just the given path.
    for (const auto& e : fs::directory_iterator(root_)) {
      EXPECT_THAT(e.path().filename().string(), testing::Not(HasSubstr(".corrupt-")));
    }
  }
  if (fs::exists(File("given-0/notes.txt"))) {
    std::ifstream in(File("given-0/notes.txt"));
    std::string text;
    in >> text;
    EXPECT_EQ(text, "mine");
  }
}

// The same rule as in the command line parser's tests, seen from outside: the refusal has to reach
// the user as exit code 2 with the usage text. --at comes with a --screenshot so that only the
// number is wrong.
TEST(GameAppNumbers, HexadecimalIsAUsageError) {
  for (const char* args : {"--seconds 0x10", "--seed 0x10", "--screenshot a.png --at 0x1"}) {
    SCOPED_TRACE(args);
    RunResult r = RunGame(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, HasSubstr("usage:"));
  }
}

}  // namespace
