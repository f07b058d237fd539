// A seeded fight must replay bit for bit: the per-second fighter hashes of a headless run equal
// the golden values in determinism_golden.txt, twice in one process and with the trace on, and
// the game binary run with --trace writes the same trace as the harness.
// A change that alters the simulation on purpose regenerates the file in the same commit:
//   CC_UPDATE_GOLDEN=1 ./cc_quality_tests --gtest_filter='Determinism*'
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fighter_state_hash.h"
#include "platform/log.h"

namespace cc::test {
namespace {

const std::string kGoldenFile = CC_QUALITY_DIR "/determinism_golden.txt";
constexpr uint64_t kSeeds[] = {1, 7, 20261223};
// The watched duel: the computer plays both fighters, drawn at random, from the intro through
// the knock-out to the end panel.
constexpr bool kSceneDrawsRandom = true;

HashedRun DeterminismRun() {
  HashedRun r;
  r.contentRoot = CC_CONTENT_DIR;
  r.scene = "DuelWatch";
  r.seconds = 30;
  return r;
}

std::string Key(const HashedRun& r) {
  return r.scene + " seed " + std::to_string(r.seed);
}

std::string Join(const std::vector<uint64_t>& hashes) {
  std::string s;
  for (uint64_t h : hashes) s += (s.empty() ? "" : " ") + FighterStateHash::Hex(h);
  return s;
}

// "<scene> seed <n>: <hash> <hash> ..." a line; # starts a comment.
std::map<std::string, std::string> ReadGolden() {
  std::map<std::string, std::string> out;
  std::ifstream in(kGoldenFile);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t colon = line.find(": ");
    if (colon != std::string::npos) out[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return out;
}

void WriteGolden(const std::map<std::string, std::string>& golden) {
  std::ofstream out(kGoldenFile, std::ios::trunc);
  out << "# Per-second fighter state hashes of seeded headless runs (tests/quality/"
         "determinism_test.cpp).\n# Regenerate on purpose only: CC_UPDATE_GOLDEN=1 "
         "cc_quality_tests --gtest_filter='Determinism*'\n";
  for (const auto& [k, v] : golden) out << k << ": " << v << "\n";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Determinism : public ::testing::TestWithParam<uint64_t> {
 protected:
  void SetUp() override { Log::SetQuiet(true); }
  void TearDown() override { Log::SetQuiet(false); }
};

TEST_P(Determinism, SeededFightReplaysTheGoldenHashes) {
  HashedRun run = DeterminismRun();
  run.seed = GetParam();
  const std::vector<uint64_t> first = FighterStateHash::Record(run);
  ASSERT_EQ(first.size(), static_cast<size_t>(run.seconds))
      << "scene " << run.scene << " did not load";

  const std::vector<uint64_t> second = FighterStateHash::Record(run);
  EXPECT_EQ(Join(second), Join(first)) << "a second run in the same process drifted";

  HashedRun traced = run;
  // The process id keeps apart the runs of other build folders on the same machine.
  traced.traceFile = ::testing::TempDir() + "/determinism_trace_" + std::to_string(getpid()) + "_" +
                     std::to_string(run.seed);
  const std::vector<uint64_t> withTrace = FighterStateHash::Record(traced);
  EXPECT_EQ(Join(withTrace), Join(first)) << "turning the trace on changed the fight";
  EXPECT_GT(std::filesystem::file_size(traced.traceFile), 0u);
  // The game binary with --trace plays the very same fight: its trace matches line for line.
  const std::string binaryTrace = traced.traceFile + ".binary";
  const std::string cmd = std::string(CC_GAME_BINARY) + " --headless --scene " + run.scene +
                          " --seconds " + std::to_string(run.seconds) + " --seed " +
                          std::to_string(run.seed) + " --trace " + binaryTrace + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  EXPECT_EQ(ReadAll(binaryTrace), ReadAll(traced.traceFile))
      << "cretaclash --headless played another fight than the harness";
  std::filesystem::remove(traced.traceFile);
  std::filesystem::remove(binaryTrace);

  auto golden = ReadGolden();
  if (const char* update = std::getenv("CC_UPDATE_GOLDEN"); update && *update == '1') {
    golden[Key(run)] = Join(first);
    WriteGolden(golden);
    GTEST_SKIP() << "golden hashes of " << Key(run) << " rewritten";
  }
  ASSERT_TRUE(golden.count(Key(run)))
      << "no golden hashes for " << Key(run) << " in " << kGoldenFile << "; got " << Join(first);
  EXPECT_EQ(Join(first), golden[Key(run)])
      << Key(run) << ": the simulation changed. If the change is meant (game code, fighters, "
      << "clips, the scene), regenerate the golden file in the same commit; the first "
      << "differing second tells when the fights part. CC_DETERMINISM_DUMP=1 prints the values.";
}

TEST(DeterminismSeeds, DifferentSeedsGiveDifferentFights) {
  // Otherwise the golden values above would say nothing about the seeded draws.
  Log::SetQuiet(true);
  HashedRun a = DeterminismRun(), b = DeterminismRun();
  a.seed = kSeeds[0];
  b.seed = kSeeds[1];
  if (!kSceneDrawsRandom) GTEST_SKIP() << a.scene << " draws no random numbers";
  EXPECT_NE(Join(FighterStateHash::Record(a)), Join(FighterStateHash::Record(b)));
  Log::SetQuiet(false);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Determinism, ::testing::ValuesIn(kSeeds),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

}  // namespace
}  // namespace cc::test
