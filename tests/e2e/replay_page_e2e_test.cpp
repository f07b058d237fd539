// The "Replays" page, reached from the title menu by touch: the fight recorded beside the store
// is listed, plays in the window with its hashes checked every second, pauses, steps one frame
// at a time, changes speed and seeks back, and leaves to the page; the player's store gains
// nothing from the playback. A replay of other content is refused with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/game_run.h"
#include "replay/replay.h"

namespace cc::e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplayPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = Scratch("replay_page");
    fs::remove_all(home_);
    fs::create_directories(home_);
    prefs_ = home_ + "/prefs.sqlite3";
    // A duel against the computer, fought by the menus' own scripted taps.
    const GameRun rec = RunGame("--headless --scene Menu --seconds 14 --seed 2 --prefs " + prefs_ +
                                    " --input " CC_E2E_DATA_DIR "/menu_play.json",
                                "replay_page_record");
    ASSERT_EQ(rec.code, 0);
    ASSERT_EQ(rec.Named("replay saved").size(), 1u);
    saved_ = rec.Named("replay saved")[0]["path"];
  }
  static void TearDownTestSuite() { fs::remove_all(home_); }

  static GameRun Watch(const std::string& label) {
    return RunGame("--headless --scene Menu --seconds 30 --dump-prefs --prefs " + prefs_ +
                       " --input " CC_E2E_DATA_DIR "/replays_page_watch.json",
                   label);
  }
  static std::string home_, prefs_, saved_;
};
std::string ReplayPage::home_, ReplayPage::prefs_, ReplayPage::saved_;

TEST_F(ReplayPage, FromTheMenuAFightPlaysPausesStepsAndLeaves) {
  const nlohmann::json before =
      Progress(RunGame("--headless --scene Menu --seconds 1 --dump-prefs --prefs " + prefs_,
                       "replay_page_before")
                   .out);
  ASSERT_FALSE(before.empty()) << "the recorded fight left no record to compare";
  const GameRun run = Watch("replay_page_watch");
  ASSERT_EQ(run.code, 0);
  const auto listed = run.Named("replays listed");
  ASSERT_FALSE(listed.empty()) << "the Replays page never opened";
  EXPECT_EQ(listed[0]["count"], 1);
  ASSERT_EQ(run.Named("replay started").size(), 1u) << "the row did not start the replay";
  EXPECT_EQ(run.Named("replay diverged").size(), 0u);
  EXPECT_GE(run.Named("replay second").size(), 3u) << "no second was checked";

  // Paused, then three single frames, each exactly one frame on.
  std::vector<int64_t> steps;
  for (const auto& e : run.Named("replay step")) steps.push_back(e["frame"]);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1], steps[0] + 1);
  EXPECT_EQ(steps[2], steps[1] + 1);
  std::vector<std::string> controls;
  for (const auto& e : run.Named("replay control")) controls.push_back(e["control"]);
  EXPECT_NE(std::find(controls.begin(), controls.end(), "pause"), controls.end());
  EXPECT_NE(std::find(controls.begin(), controls.end(), "speed"), controls.end());
  EXPECT_NE(std::find(controls.begin(), controls.end(), "seek"), controls.end());

  // Out again to the page, and the store is as the recording left it.
  ASSERT_EQ(run.Named("replay left").size(), 1u);
  const auto scenes = run.Named("scene");
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.back()["name"], "Replays");
  EXPECT_EQ(Progress(run.out), before) << "the playback changed the player's records";
  EXPECT_TRUE(run.Named("replay saved").empty()) << "a playback was saved as a fight";
}

TEST_F(ReplayPage, AReplayOfOtherContentIsRefusedWithTheReason) {
  std::string why;
  auto replay = Replay::Parse(ReadAll(saved_), why);
  ASSERT_TRUE(replay) << why;
  const std::string copy = home_ + "/other";
  fs::remove_all(copy);
  fs::create_directories(copy + "/replays");
  replay->contentHash ^= 1;
  std::ofstream(copy + "/replays/fight-20000101-000000.ccreplay", std::ios::binary)
      << replay->Serialize();
  const GameRun run =
      RunGame("--headless --scene Menu --seconds 6 --prefs " + copy +
                  "/prefs.sqlite3 --input " CC_E2E_DATA_DIR "/replays_page_watch.json",
              "replay_page_refused");
  const auto refused = run.Named("replay refused");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0]["reason"].get<std::string>().find("other game content"), std::string::npos);
  EXPECT_TRUE(run.Named("replay started").empty());
}

}  // namespace
}  // namespace cc::e2e
