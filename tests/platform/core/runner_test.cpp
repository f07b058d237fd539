/*
 * Starts the built game as a child process through the shell and judges it from outside, by exit
 * code, standard output, standard error and the trace file it writes. RunGame drops standard error
 * and returns the rest; the test of debug lines does the reverse with its own helper.
 * CC_TEST_DATA_DIR has to be a string literal, because it is joined to its neighbours at compile
 * time.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/scratch_path.h"

namespace {

struct RunResult {
  int code;
  std::string out;
};

// The arguments reach the shell as they are, so a caller must quote characters such as the
// semicolon in 'enemySpawned=1;2'.
RunResult RunGame(const std::string& args) {
  std::string cmd = std::string(CC_GAME_BINARY) + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // pclose waits for the child and returns a wait status, not the exit code itself. A child that
  // did not exit normally yields -1, which no row of the table expects.
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

struct ExitCase {
  const char* name;
  const char* args;
  int code;
};

class RunnerExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(RunnerExit, Codes) {
  EXPECT_EQ(RunGame(GetParam().args).code, GetParam().code) << GetParam().args;
}

// 0 is a run that finished, 1 a scene that could not be loaded, 2 a command line that was refused.
// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, RunnerExit,
    ::testing::Values(
        ExitCase{"Fine",
                 "--headless --content " CC_TEST_DATA_DIR "/core --scene Simple --seconds 0.5", 0},
        ExitCase{"UnknownScene",
                 "--headless --content " CC_TEST_DATA_DIR "/core --scene NoSuchScene --seconds 1",
                 1},
        ExitCase{"Verbose",
                 "--headless --content " CC_TEST_DATA_DIR
                 "/core --scene Simple --seconds 0.1 --verbose",
                 0},
        ExitCase{"UnknownFlag", "--headless --frobnicate", 2},
        ExitCase{"MissingValue", "--headless --seconds", 2},
        ExitCase{"BadNumber", "--headless --seconds abc", 2},
        ExitCase{"BadSetInt", "--headless --set-int level1=x", 2},
        ExitCase{"ScreenshotWithoutAt", "--headless --screenshot /tmp/x.png", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The fight camera writes its framing to the log every frame: debug lines, printed only with
// --verbose; warnings and errors are printed either way.
TEST(Runner, DebugLinesOnlyWithVerbose) {
  auto stderrOf = [](const std::string& args) {
    // The order of the redirections matters: standard error first goes to the pipe, then standard
    // output alone is thrown away. Swapped, both would be lost.
    const std::string cmd = std::string(CC_GAME_BINARY) + " " + args + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string err;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) err.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << cmd;
    return err;
  };
  const std::string fight =
      "--headless --scene DuelWatch --seconds 1 --set-int FirstTimeSetting=1 "
      "--set-int DuelWatchLeftID=99";
  const std::string quiet = stderrOf(fight);
  EXPECT_EQ(quiet.find("single player"), std::string::npos) << quiet;
  EXPECT_NE(quiet.find("error: "), std::string::npos) << "the bad roster index still shows";
  const std::string verbose = stderrOf(fight + " --verbose");
  EXPECT_NE(verbose.find("debug: single player"), std::string::npos);
  EXPECT_NE(verbose.find("error: "), std::string::npos);
}

TEST(Runner, TracesScenesAndPrefWritesAndDumpsTheStore) {
  std::string trace = cc::test::ScratchPath("runner_trace.jsonl");
  RunResult r = RunGame("--headless --content " CC_TEST_DATA_DIR
                        "/core --scene Simple --seconds 0.2 "
                        "--set-int level3=1 --set-string 'enemySpawned=1;2' --trace " +
                        trace + " --dump-prefs");
  ASSERT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("\"level3\": 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"enemySpawned\": \"1;2\""), std::string::npos) << r.out;
  std::ifstream in(trace);
  std::stringstream ss;
  ss << in.rdbuf();
  // The text is matched exactly, so key order and spacing count: the trace has no space after a
  // colon, while the dump of the store above has one.
  EXPECT_NE(ss.str().find("\"event\":\"pref\",\"key\":\"level3\",\"kind\":\"int\",\"value\":1"),
            std::string::npos)
      << ss.str();
  EXPECT_NE(ss.str().find("\"event\":\"scene\",\"name\":\"Simple\""), std::string::npos);
}

}  // namespace
