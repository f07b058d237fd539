#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cc {
namespace {

std::optional<CommandLine> Parse(std::vector<std::string> args, std::string* error = nullptr) {
  std::string e;
  auto cl = CommandLine::Parse(args, e);
  if (error) *error = e;
  return cl;
}

// Every flag that takes a number, with the arguments around it that make the line otherwise
// valid; "{}" is where the number goes.
struct NumericFlag {
  std::vector<std::string> args;
};

std::vector<std::string> With(const NumericFlag& f, const std::string& number) {
  std::vector<std::string> out;
  for (const auto& a : f.args) {
    std::string arg = a;
    if (auto at = arg.find("{}"); at != std::string::npos) arg.replace(at, 2, number);
    out.push_back(arg);
  }
  return out;
}

const NumericFlag kNumericFlags[] = {
    {{"--seconds", "{}"}},        {{"--screenshot", "a.png", "--at", "{}"}}, {{"--seed", "{}"}},
    {{"--set-int", "level3={}"}}, {{"--set-float", "SFXVolumeSetting={}"}},  {{"--size", "{}x64"}},
    {{"--size", "64x{}"}},
};

// Numbers are decimal only: what strtod or a base-0 parse would also take is refused.
TEST(CommandLineNumbers, OnlyDecimalIsAccepted) {
  const char* refused[] = {"0x10", "0X10", "0x1p4", "0b101", "inf", "-inf", "nan", "infinity",
                           " 16",  "16 ",  "+16",   "1,5",   "",    "16s",  "0x",  "1e"};
  for (const auto& flag : kNumericFlags) {
    for (const char* number : refused) {
      const auto args = With(flag, number);
      SCOPED_TRACE(testing::PrintToString(args));
      std::string error;
      EXPECT_EQ(Parse(args, &error), std::nullopt);
      EXPECT_FALSE(error.empty());
    }
    const auto args = With(flag, "16");
    EXPECT_NE(Parse(args), std::nullopt) << testing::PrintToString(args);
  }
}

TEST(CommandLineNumbers, DecimalFormsReadAsWritten) {
  struct Case {
    std::vector<std::string> args;
    double seconds;
    uint64_t seed;
    float setFloat;
  };
  const Case cases[] = {
      {{"--seconds", "16"}, 16, 0, 0},
      {{"--seconds", "0016"}, 16, 0, 0},  // leading zeros are not octal
      {{"--seconds", "2.5"}, 2.5, 0, 0},
      {{"--seconds", ".5"}, 0.5, 0, 0},
      {{"--seconds", "1e3"}, 1000, 0, 0},
      {{"--seed", "010"}, 0, 10, 0},
      {{"--set-float", "k=-0.25"}, 0, 0, -0.25f},
      {{"--set-float", "k=3E2"}, 0, 0, 300.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    auto cl = Parse(c.args);
    ASSERT_NE(cl, std::nullopt);
    EXPECT_EQ(cl->seconds, c.seconds);
    EXPECT_EQ(cl->seed, c.seed);
    if (!cl->setFloats.empty()) {
      EXPECT_EQ(cl->setFloats[0].second, c.setFloat);
    }
  }
}

// A replay is checked with --replay FILE --verify, the two together; --record names a file the
// run writes, so it is guarded like the other outputs.
TEST(CommandLineReplays, VerifyNeedsAReplayAndRecordIsAnOutput) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  } cases[] = {
      {{"--replay", "r.ccreplay", "--verify"}, true},
      {{"--verify", "--replay", "r.ccreplay"}, true},
      {{"--replay", "r.ccreplay"}, false},
      {{"--verify"}, false},
      {{"--replay"}, false},
      {{"--replay", "", "--verify"}, false},
      {{"--headless", "--record", "out.ccreplay"}, true},
      {{"--record"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::string error;
    auto cl = Parse(c.args, &error);
    EXPECT_EQ(cl.has_value(), c.ok) << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
    }
  }
  auto cl = Parse({"--headless", "--record", "out.ccreplay"});
  ASSERT_TRUE(cl);
  EXPECT_THAT(cl->Outputs(),
              testing::Contains(std::pair<std::string, std::string>("--record", "out.ccreplay")));
}

}  // namespace
}  // namespace cc
