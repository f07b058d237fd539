// The player's records, counters and unlocks come only from fights the player plays: watching
// the computer fight itself writes none of them, nor do the computer's own combos in a duel
// against the player.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "e2e/game_run.h"

namespace cc::e2e {
namespace {

using nlohmann::json;

// Keys that belong to the player's progress: records, kill counters, campaign unlocks.
bool IsProgressKey(const std::string& key) {
  static const std::regex progress("topCombo|superheroKills|.+Kills|level[0-9]+");
  return std::regex_match(key, progress);
}

// The first run opens the campaign's first level in every scene: a starting value, not a record.
bool IsStartingValue(const std::string& key, const json& value) {
  return key == "level0" && value == 1;
}

struct RecordCase {
  const char* name;
  const char* args;
  bool playerRecord;  // a topCombo of the player's is expected
};

class PlayersRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(PlayersRecords, OnlyWhatThePlayerDidIsRecorded) {
  const RecordCase& c = GetParam();
  const GameRun run = RunGame(std::string("--headless --dump-prefs ") + c.args, c.name);
  ASSERT_EQ(run.code, 0);
  // The fight was fought in earnest: blows landed and someone went down.
  ASSERT_FALSE(run.Named("hit").empty());
  ASSERT_EQ(run.Named("fight_end").size(), 1u);
  const json store = json::parse(run.out, nullptr, false);
  ASSERT_TRUE(store.is_object()) << run.out;
  std::string written;
  for (const json& p : run.Named("pref"))
    if (IsProgressKey(p["key"].get<std::string>()) &&
        !IsStartingValue(p["key"].get<std::string>(), p["value"]))
      written += p.dump() + "\n";
  for (const auto& [key, value] : store.items()) {
    const bool expected = c.playerRecord && key == "topCombo";
    EXPECT_TRUE(expected || !IsProgressKey(key) || IsStartingValue(key, value))
        << key << " = " << value.dump();
  }
  if (c.playerRecord) {
    EXPECT_GE(store.value("topCombo", 0), 2) << "the player's own combo is the record";
  } else {
    EXPECT_EQ(written, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayersRecords,
    ::testing::Values(
        // The computer plays both sides, and one of them wins.
        RecordCase{"WatchSeed1", "--scene DuelWatch --seconds 120 --seed 1", false},
        RecordCase{"WatchSeed2", "--scene DuelWatch --seconds 120 --seed 2", false},
        RecordCase{"WatchSeed3", "--scene DuelWatch --seconds 120 --seed 3", false},
        // Nobody steers player 1: the computer's combos knock it out and set no record.
        RecordCase{"ComputerBeatsAnIdlePlayer", "--scene Duel --seconds 60 --seed 2", false},
        // The player walks in and strikes: those combos are the player's record.
        RecordCase{"PlayerStrikes",
                   "--scene Duel --seconds 60 --seed 2 --input " CC_E2E_DATA_DIR
                   "/duel_walk_and_strike.json",
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cc::e2e
