// The balance matrix as the designers run it: the game binary with --balance, its report read
// back as JSON. Two species and a few seeds keep it short; the counts must add up whatever the
// roster's tuning.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_binary.h"

namespace {

namespace fs = std::filesystem;

using BalanceResult = cc::test::BinaryRun;

BalanceResult Balance(const std::string& args) {
  return cc::test::RunGameBinary("--balance " + args);
}

class BalanceRun : public testing::Test {
 protected:
  BalanceRun() {
    std::string pattern = (fs::temp_directory_path() / "cc-balance-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
  }
  ~BalanceRun() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string File(const std::string& name) const { return (root_ / name).string(); }
  static nlohmann::json Read(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
  }

 private:
  fs::path root_;
};

TEST_F(BalanceRun, ReportsEveryPairingWithCountsThatAddUpAndRepeatsItself) {
  const std::string args = "--seeds 4 --species tyrannosaur,triceratops --jobs 2 --out ";
  ASSERT_EQ(Balance(args + File("a.json")).code, 0);
  const nlohmann::json r = Read(File("a.json"));
  ASSERT_TRUE(r.is_object());
  ASSERT_EQ(r["matchups"].size(), 3u);  // two mirrors and the pair
  for (const auto& m : r["matchups"]) {
    const bool mirror = m["a"] == m["b"];
    const int fights = m["fights"];
    EXPECT_EQ(fights, mirror ? 4 : 8) << m.dump();  // the pair is fought from both sides
    EXPECT_EQ(m["a_wins"].get<int>() + m["b_wins"].get<int>() + m["draws"].get<int>(), fights);
    EXPECT_EQ(m["left_wins"].get<int>() + m["right_wins"].get<int>() + m["draws"].get<int>(),
              fights);
    const double median = m["median_length_s"];
    EXPECT_GT(median, 1.0);
    EXPECT_LT(median, 250.0);
    EXPECT_TRUE(m["damage_by_part_per_fight"]["a"].is_object());
  }
  ASSERT_EQ(r["species"].size(), 2u);
  int wins = 0;
  for (const auto& s : r["species"]) {
    EXPECT_EQ(s["fights"], 8);
    wins += s["wins"].get<int>();
  }
  const auto& pair = r["matchups"][1];
  EXPECT_EQ(wins, pair["a_wins"].get<int>() + pair["b_wins"].get<int>());

  // Seeded fights: the same command writes the same report, however the fights were spread.
  ASSERT_EQ(
      Balance("--seeds 4 --species tyrannosaur,triceratops --jobs 3 --out " + File("b.json")).code,
      0);
  EXPECT_EQ(Read(File("b.json")), r);
}

// The computer measures its distance the same facing either way, so a mirror match is a coin
// toss between the sides: 20 seeds leave each side at least a quarter of the decided fights.
TEST_F(BalanceRun, MirrorMatchesFavourNeitherSide) {
  ASSERT_EQ(Balance("--seeds 20 --species tyrannosaur --out " + File("m.json")).code, 0);
  const nlohmann::json m = Read(File("m.json"))["matchups"][0];
  const int left = m["left_wins"], right = m["right_wins"];
  EXPECT_GE(left, (left + right) / 4) << m.dump();
  EXPECT_GE(right, (left + right) / 4) << m.dump();
}

// Difficulty is what a player feels: the same species at "hard" beats itself at "easy".
TEST_F(BalanceRun, HardBeatsEasy) {
  ASSERT_EQ(Balance("--seeds 10 --species tyrannosaur --difficulty hard --right-difficulty easy "
                    "--out " +
                    File("h.json"))
                .code,
            0);
  const nlohmann::json m = Read(File("h.json"))["matchups"][0];
  EXPECT_GE(m["left_wins"].get<int>(), 8) << m.dump();
}

TEST_F(BalanceRun, RefusesWhatItCannotRun) {
  struct Case {
    std::string args;
    int code;
    std::string says;
  } cases[] = {
      {"--seeds 1 --species tyrannosaur,nosuchbeast --out " + File("x.json"), 1,
       "no species named nosuchbeast"},
      {"--seeds 1", 2, "--balance needs --out"},
      {"--seeds 0 --out " + File("x.json"), 2, "--seeds needs a whole number"},
      {"--species , --out " + File("x.json"), 2, "--species needs names"},
  };
  for (const Case& c : cases) {
    const BalanceResult run = Balance(c.args);
    EXPECT_EQ(run.code, c.code) << c.args;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
  }
  EXPECT_FALSE(fs::exists(File("x.json")));
}

}  // namespace
