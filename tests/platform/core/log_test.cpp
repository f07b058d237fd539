// Log levels: debug lines are printed only when verbose, every level is captured.
#include "platform/log.h"

#include <gtest/gtest.h>

#include <string>

namespace cc {
namespace {

// Restores the process-wide switches whatever a test leaves behind.
class LogTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Log::SetVerbose(false);
    Log::SetQuiet(false);
  }
  // What one line of each level prints to standard error.
  static std::string PrintEachLevel() {
    ::testing::internal::CaptureStderr();
    Log::Debug("camera framing");
    Log::Info("window opened");
    Log::Warning("no music");
    Log::Error("bad file");
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(LogTest, DebugLinesArePrintedOnlyWhenVerbose) {
  EXPECT_EQ(PrintEachLevel(), "window opened\nwarning: no music\nerror: bad file\n");
  Log::SetVerbose(true);
  EXPECT_EQ(PrintEachLevel(),
            "debug: camera framing\nwindow opened\nwarning: no music\nerror: bad file\n");
  Log::SetQuiet(true);
  EXPECT_EQ(PrintEachLevel(), "");
}

TEST_F(LogTest, CaptureGetsEveryLevelVerboseOrNot) {
  EXPECT_FALSE(Log::debugEnabled()) << "nobody listens: callers skip building debug text";
  LogCapture log;
  EXPECT_TRUE(Log::debugEnabled());
  Log::SetQuiet(true);
  ::testing::internal::CaptureStderr();
  Log::Debug("camera framing");
  Log::Info("window opened");
  Log::Warning("no music");
  Log::Error("bad file");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(log.lines().size(), 4u);
  EXPECT_EQ(log.lines()[0], "camera framing") << "captured without its level prefix";
  EXPECT_EQ(log.levels()[0], LogLevel::Debug);
  EXPECT_EQ(log.levels()[1], LogLevel::Info);
  EXPECT_EQ(log.levels()[2], LogLevel::Warning);
  EXPECT_EQ(log.levels()[3], LogLevel::Error);
  EXPECT_EQ(log.Count("camera", LogLevel::Debug), 1);
  EXPECT_EQ(log.Count("camera", LogLevel::Info), 0);
}

}  // namespace
}  // namespace cc
