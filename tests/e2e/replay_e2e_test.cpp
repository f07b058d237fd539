// Replays through the game binary: a duel reached from the menu by touch and fought with keys
// is recorded with --record, beside a file store too, and `--replay FILE --verify` exits 0 on
// it, 3 with the second it diverges at once its input is changed, and 2 on a file that is not a
// whole replay. Checking a replay touches neither the player's store nor the replays folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "e2e/game_run.h"
#include "replay/replay.h"

namespace cc::e2e {
namespace {

namespace fs = std::filesystem;

// The menus' own way into a duel by touch (menu_play.json, kept in step with the menus by its
// own test), then player one walks in, strikes, steps back and jumps.
std::string MenuToFightScript() {
  std::ifstream in(CC_E2E_DATA_DIR "/menu_play.json");
  nlohmann::json script = nlohmann::json::parse(in, nullptr, false);
  nlohmann::json events = script.is_object() ? script["events"] : script;
  const double fight = events.back()["t"].get<double>() + 3;
  auto key = [&](double t, const char* k, int down) {
    nlohmann::json e = {{"t", fight + t}, {"key", k}};
    if (down >= 0) e["down"] = down == 1;
    events.push_back(e);
  };
  key(0, "D", 1);
  key(1, "D", 0);
  key(1.2, "J", -1);
  key(1.8, "K", -1);
  key(2.4, "L", -1);
  key(3.0, "A", 1);
  key(3.5, "A", 0);
  key(4.0, "I", -1);
  key(4.6, "W", -1);
  return ScriptFile("menu_to_fight", nlohmann::json{{"events", events}}.dump());
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

GameRun Verify(const std::string& file, const std::string& label) {
  return RunGame("--replay " + file + " --verify", label);
}

class ReplayE2e : public ::testing::Test {
 protected:
  // One recorded fight for the whole suite: recording it is the slow part.
  static void SetUpTestSuite() {
    home_ = Scratch("replay_home");
    fs::remove_all(home_);
    fs::create_directories(home_);
    recorded_ = home_ + "/fight.ccreplay";
    const std::string prefs = home_ + "/prefs.sqlite3";
    run_ = new GameRun(RunGame("--headless --scene Menu --seconds 16 --seed 3 --prefs " + prefs +
                                   " --record " + recorded_ + " --input " + MenuToFightScript(),
                               "replay_record"));
  }
  static void TearDownTestSuite() {
    delete run_;
    fs::remove_all(home_);
  }
  static std::string home_, recorded_;
  static GameRun* run_;
};
std::string ReplayE2e::home_, ReplayE2e::recorded_;
GameRun* ReplayE2e::run_ = nullptr;

TEST_F(ReplayE2e, AFightFromTheMenuIsRecordedAndVerifies) {
  ASSERT_EQ(run_->code, 0);
  ASSERT_FALSE(run_->Named("hit").empty()) << "nobody struck: the fight was not fought";
  std::string why;
  const auto replay = Replay::Parse(ReadAll(recorded_), why);
  ASSERT_TRUE(replay) << why;
  EXPECT_EQ(replay->scene, "Duel");
  EXPECT_GE(replay->hashes.size(), 9u);
  // The list shows the fighters' own names and the arena the player chose.
  EXPECT_FALSE(replay->fighter1.empty());
  EXPECT_FALSE(replay->fighter2.empty());
  EXPECT_FALSE(replay->arena.empty());

  // The same fight went into the replays folder beside the store.
  const auto saved = run_->Named("replay saved");
  ASSERT_EQ(saved.size(), 1u);
  const std::string kept = saved[0]["path"];
  EXPECT_EQ(fs::path(kept).parent_path(), fs::path(home_) / "replays");
  EXPECT_EQ(ReadAll(kept), ReadAll(recorded_)) << "the folder's copy differs";

  const GameRun v = Verify(recorded_, "replay_verify");
  EXPECT_EQ(v.code, 0) << v.out;
  EXPECT_NE(v.out.find("replay matches"), std::string::npos) << v.out;
}

TEST_F(ReplayE2e, AChangedInputDivergesAtTheSecondItActsIn) {
  std::string why;
  const auto replay = Replay::Parse(ReadAll(recorded_), why);
  ASSERT_TRUE(replay) << why;
  // Player one's strikes, in order, with the fight time of the frame each key went down in. A
  // strike the fighter refused (a stun, a blow still running) changes nothing, so the first
  // strike that was taken is the one to change: made a key that does nothing in a fight, the
  // fight must part from the recording at the first hash after it.
  struct Strike {
    size_t event;
    double t;
  };
  std::vector<Strike> strikes;
  double t = 0;
  for (const Replay::Frame& f : replay->frames) {
    t += f.realDelta;  // the fight runs at the time scale 1 until its end
    for (uint32_t i = 0; i < f.eventCount; ++i) {
      const InputEvent& e = replay->events[f.firstEvent + i];
      const Key k = static_cast<Key>(e.a);
      if (e.kind == InputEvent::Kind::Key && e.down &&
          (k == Key::J || k == Key::K || k == Key::L || k == Key::I))
        strikes.push_back({f.firstEvent + i, t});
    }
  }
  ASSERT_FALSE(strikes.empty()) << "the recording has no strike";
  const std::string changed = home_ + "/changed.ccreplay";
  bool diverged = false;
  for (const Strike& s : strikes) {
    Replay r = *replay;
    r.events[s.event].a = static_cast<int>(Key::F9);
    WriteAll(changed, r.Serialize());
    const GameRun v = Verify(changed, "replay_changed");
    if (v.code == 0) continue;  // a refused strike
    EXPECT_EQ(v.code, 3) << v.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(v.out, m, std::regex("replay diverged at t = ([0-9]+) s")))
        << v.out;
    EXPECT_EQ(std::stoi(m[1]), static_cast<int>(std::floor(s.t + 1e-9)) + 1)
        << "the strike at " << s.t << " s";
    diverged = true;
    break;
  }
  EXPECT_TRUE(diverged) << "no changed strike changed the fight";
}

TEST_F(ReplayE2e, AFileThatIsNotAWholeReplayExitsTwo) {
  const std::string good = ReadAll(recorded_);
  ASSERT_FALSE(good.empty());
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"half", good.substr(0, good.size() / 2)},
      {"all but the last byte", good.substr(0, good.size() - 1)},
      {"garbage", std::string(4096, '\x9c')},
      {"empty", ""},
      {"another format", good.substr(0, 8) + std::string("\x07\0\0\0", 4) + good.substr(12)},
  };
  for (const Case& c : cases) {
    const std::string path = home_ + "/bad.ccreplay";
    WriteAll(path, c.bytes);
    const GameRun v = Verify(path, "replay_bad");
    EXPECT_EQ(v.code, 2) << c.name;
  }
  EXPECT_EQ(Verify(home_ + "/no_such.ccreplay", "replay_missing").code, 2);
}

TEST_F(ReplayE2e, CheckingAReplayWritesNoStoreAndNoReplay) {
  const std::string data = home_ + "/xdg";
  fs::create_directories(data);
  const std::string cmd = "XDG_DATA_HOME=" + data + " " + std::string(CC_GAME_BINARY) +
                          " --replay " + recorded_ + " --verify >/dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
  EXPECT_TRUE(fs::is_empty(data)) << "the check wrote into the player's data folder";
}

}  // namespace
}  // namespace cc::e2e
