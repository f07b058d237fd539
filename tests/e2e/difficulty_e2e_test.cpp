// The computer's difficulty chosen on the arena page: a tap on an arrow changes it, the choice
// is kept, and the fight's computer plays at it (the duel set-up traces what it applied).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/traced_run.h"

namespace cc {
namespace {

using e2e::Named;
using e2e::RunTraced;
using e2e::Scratch;
using nlohmann::json;

std::string Script(const std::string& label, const json& events) {
  const std::string path = Scratch(label + ".json");
  std::ofstream(path) << json{{"events", events}}.dump();
  return path;
}

json Tap(double t, float x, float y) {
  return {{"t", t}, {"tap", {{"id", 0}, {"x", x}, {"y", y}}}};
}

std::string ComputerDifficulty(const std::vector<json>& events) {
  const auto computer = Named(events, "computer");
  return computer.empty() ? "" : computer.back().value("difficulty", "");
}

TEST(Difficulty, TheArenaPageSetsHowWellTheComputerPlays) {
  const std::string prefs = Scratch("difficulty.sqlite3");
  std::remove(prefs.c_str());
  // Versus computer, on to the arena page, one step harder, Fight!
  const json taps = {Tap(1.0, 960, 567), Tap(2.0, 1720, 994), Tap(3.0, 1240, 120),
                     Tap(3.5, 1720, 994)};
  auto events = RunTraced("--headless --scene Menu --seconds 6 --seed 1 --prefs " + prefs +
                              " --input " + Script("difficulty_taps", taps),
                          "difficulty_taps");
  EXPECT_EQ(ComputerDifficulty(events), "hard");

  // The next fight on the same store keeps it; two steps easier from there is easy.
  events = RunTraced("--headless --scene Duel --seconds 1 --prefs " + prefs, "difficulty_kept");
  EXPECT_EQ(ComputerDifficulty(events), "hard");
  const json lower = {Tap(1.0, 900, 120), Tap(1.5, 900, 120), Tap(2.0, 1720, 994)};
  events = RunTraced("--headless --scene ArenaSelect --seconds 4 --prefs " + prefs + " --input " +
                         Script("difficulty_lower", lower),
                     "difficulty_lower");
  EXPECT_EQ(ComputerDifficulty(events), "easy");
  std::remove(prefs.c_str());
}

TEST(Difficulty, AStoredNameThatIsNoDifficultyPlaysTheDefault) {
  const auto events = RunTraced(
      "--headless --scene Duel --seconds 1 --prefs :memory: --set-string DuelDifficulty=nightmare",
      "difficulty_unknown");
  EXPECT_EQ(ComputerDifficulty(events), "normal");
}

}  // namespace
}  // namespace cc
