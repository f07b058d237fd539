// The "Replays" page, reached from the title menu by touch: the fight recorded beside the store
// is listed, plays in the window with its hashes checked every second, pauses, steps one frame
// at a time, changes speed and seeks back, and leaves to the page; the player's store gains
// nothing from the playback. A replay of other content is refused with the reason. Its rows
// name each arena by the title players know it by.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/game_run.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "replay/replay.h"
#include "support/test_world.h"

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

// The text of the page's first row, with `replay` the only file in a fresh replays folder.
std::string FirstRow(const Replay& replay, const std::string& label) {
  const std::string home = Scratch(label);
  fs::remove_all(home);
  fs::create_directories(home + "/replays");
  std::ofstream(home + "/replays/fight-20000101-000000.ccreplay", std::ios::binary)
      << replay.Serialize();
  test::TestWorldOptions o;
  o.prefsPath = home + "/prefs.sqlite3";
  auto world = test::MakeWorld(o);
  EngineOptions eo;
  eo.headless = true;
  std::string text = "(no row)";
  if (InstallEngine(*world, eo) && world->LoadSceneNow("Replays")) {
    test::Run(*world, 0.2);
    if (GameObject* row = world->Find("ReplayUI/List/Row0/Play/Label"))
      if (row->activeInHierarchy()) text = row->GetComponent<Text>()->text;
  }
  world.reset();
  fs::remove_all(home);
  return text;
}

TEST_F(ReplayPage, RowsNameTheArenaByItsTitle) {
  std::string why;
  auto recorded = Replay::Parse(ReadAll(saved_), why);
  ASSERT_TRUE(recorded) << why;
  const std::string row = FirstRow(*recorded, "replay_row_recorded");
  EXPECT_EQ(row.find("Arena_"), std::string::npos) << row;

  struct Case {
    const char* arena;  // as the replay stores it
    const char* shown;
  };
  for (const Case& c : {Case{"Arena_volcano_dusk", "Volcano Dusk"},
                        Case{"Arena_lagoon", "Reef Lagoon"}, Case{"Arena_jungle", "Fern Jungle"},
                        // An arena this game does not have keeps the name it was saved under.
                        Case{"Arena_gone", "Arena_gone"}}) {
    Replay r = *recorded;
    r.arena = c.arena;
    const std::string text = FirstRow(r, std::string("replay_row_") + c.arena);
    EXPECT_NE(text.find(std::string("   ") + c.shown + "   "), std::string::npos)
        << c.arena << ": " << text;
  }
}

}  // namespace
}  // namespace cc::e2e
