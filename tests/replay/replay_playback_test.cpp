// Recording a fight and playing it back: a scripted duel replays with every per-second hash
// matching, and a change to its input or to a fighter shows as a divergence at the second it
// first shows in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "fighters/dino_stats.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/world.h"
#include "replay/replay_player.h"
#include "replay/replay_recorder.h"
#include "replay/replay_theater.h"

namespace cc {
namespace {

// Player one walks in and strikes; the last strike comes alone, a second after the others.
constexpr const char* kScript = R"({"events": [
  {"t": 2.6, "key": "D", "down": true}, {"t": 3.4, "key": "D", "down": false},
  {"t": 3.6, "key": "J"}, {"t": 4.2, "key": "K"}, {"t": 4.8, "key": "L"},
  {"t": 6.45, "key": "J"}]})";
constexpr double kSeconds = 9;

class ReplayPlayback : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Log::SetQuiet(true);
    recorded_ = new Replay(Record());
  }
  static void TearDownTestSuite() {
    delete recorded_;
    Log::SetQuiet(false);
  }

  // A duel against the computer with a store that already holds values, recorded as the game
  // records it: the recorder beside the engine, the replay written to a file.
  static Replay Record() {
    WorldOptions wo;
    wo.contentRoot = CC_CONTENT_DIR;
    wo.seed = 5;
    World world(wo);
    EngineOptions eo;
    InstallEngine(world, eo);
    const std::string file = ::testing::TempDir() + "/cc_replay_" + std::to_string(getpid());
    ReplayRecorder& rec = ReplayRecorder::Install(world, {"", file, CC_CONTENT_DIR});
    world.prefs().SetInt("replayTestMarker", 3);
    world.prefs().SetFloat("effectVolume", 0.25f);
    world.system<Input>().Replay(ScriptedInput::Parse(kScript, "script"));
    world.LoadSceneNow("Duel");
    world.RunFor(kSeconds);
    EXPECT_TRUE(rec.Finish());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(file.c_str());
    std::string why;
    auto r = Replay::Parse(bytes, why);
    EXPECT_TRUE(r) << why;
    return r ? *r : Replay{};
  }

  static ReplayPlayer::Options Opts() { return {CC_CONTENT_DIR, false}; }
  // The first frame whose fight time reaches `t` (the fight runs at the time scale 1 there).
  static size_t FrameAt(double t) {
    double sum = 0;
    for (size_t i = 0; i < recorded_->frames.size(); ++i) {
      sum += recorded_->frames[i].realDelta;
      if (sum + 1e-9 >= t) return i;
    }
    return recorded_->frames.size();
  }

  static Replay* recorded_;
};
Replay* ReplayPlayback::recorded_ = nullptr;

TEST_F(ReplayPlayback, AScriptedDuelReplaysWithEveryHashMatching) {
  const Replay& r = *recorded_;
  EXPECT_EQ(r.scene, "Duel");
  EXPECT_EQ(r.gameVersion, ReplayRecorder::GameVersion());
  EXPECT_NE(r.contentHash, 0u);
  EXPECT_EQ(r.hashes.size(), static_cast<size_t>(kSeconds));
  EXPECT_NEAR(r.length, kSeconds, 0.02);
  EXPECT_FALSE(r.fighter1.empty());
  EXPECT_FALSE(r.fighter2.empty());
  EXPECT_FALSE(r.events.empty()) << "the script's keys were not recorded";
  EXPECT_EQ(ReplayPlayer::Refusal(r, r.contentHash), "");

  ReplayPlayer player(r, Opts());
  ASSERT_TRUE(player.Start());
  EXPECT_TRUE(player.RunToEnd()) << "diverged at " << player.divergedAt();
  EXPECT_EQ(player.checkedSeconds(), static_cast<int>(kSeconds));
  EXPECT_EQ(player.frame(), r.frames.size());
  // The fight started from the recorded store, in the player's own store in memory.
  EXPECT_EQ(player.world().prefs().GetInt("replayTestMarker"), 3);
  EXPECT_EQ(player.world().prefs().GetFloat("effectVolume"), 0.25f);
}

// The game closed while a replay plays in its window: the world goes with every service, the
// playback's among them, and nothing already gone is touched (the sanitizer build tells).
TEST_F(ReplayPlayback, TheGameClosingDuringAPlaybackEndsCleanly) {
  WorldOptions wo;
  wo.contentRoot = CC_CONTENT_DIR;
  auto world = std::make_unique<World>(wo);
  EngineOptions eo;
  ASSERT_TRUE(InstallEngine(*world, eo));
  ASSERT_TRUE(world->LoadSceneNow("Replays"));
  ReplayTheater& theater = ReplayTheater::Install(*world);
  theater.Begin(*recorded_, "Replays");
  for (int i = 0; i < 30; ++i) RunEngineFrame(*world, 1.f / 60.f);
  EXPECT_TRUE(theater.playing());
  world.reset();
}

TEST_F(ReplayPlayback, AChangedKeyDivergesAtTheSecondItActsIn) {
  Replay r = *recorded_;
  // The lone strike's key press becomes a key that does nothing in a fight.
  const size_t at = FrameAt(6.45);
  bool changed = false;
  for (size_t f = at; f < at + 3 && !changed; ++f)
    for (uint32_t i = 0; i < r.frames[f].eventCount; ++i) {
      InputEvent& e = r.events[r.frames[f].firstEvent + i];
      if (e.kind == InputEvent::Kind::Key && e.a == static_cast<int>(Key::J) && e.down) {
        e.a = static_cast<int>(Key::F9);
        changed = true;
      }
    }
  ASSERT_TRUE(changed) << "no J press near 6.45 s";
  std::string why;
  auto parsed = Replay::Parse(r.Serialize(), why);
  ASSERT_TRUE(parsed) << why;
  ReplayPlayer player(std::move(*parsed), Opts());
  ASSERT_TRUE(player.Start());
  EXPECT_FALSE(player.RunToEnd());
  EXPECT_EQ(player.divergedAt(), 7);
  EXPECT_EQ(player.checkedSeconds(), 6);
}

TEST_F(ReplayPlayback, AChangedStatDivergesAtTheNextSecond) {
  struct Case {
    double at;
    int diverges;
  } cases[] = {{2.5, 3}, {5.01, 6}, {8.99, 9}};
  for (const Case& c : cases) {
    ReplayPlayer player(*recorded_, Opts());
    ASSERT_TRUE(player.Start());
    const size_t frame = FrameAt(c.at);
    player.beforeFrame = [frame](World& w, size_t f) {
      if (f != frame) return;
      // Lower health and ceiling together, so regeneration cannot make up the difference.
      if (auto list = w.FindObjectsOfType<DinoStats>(); !list.empty()) {
        list.back()->maxHp -= 0.5f;
        list.back()->curHp -= 0.5f;
      }
    };
    EXPECT_FALSE(player.RunToEnd()) << "changed at " << c.at;
    EXPECT_EQ(player.divergedAt(), c.diverges) << "changed at " << c.at;
  }
}

TEST_F(ReplayPlayback, AReplayOfOtherContentOrAnotherVersionIsRefused) {
  Replay r = *recorded_;
  EXPECT_NE(ReplayPlayer::Refusal(r, r.contentHash + 1).find("other game content"),
            std::string::npos);
  r.gameVersion = "0.0+old";
  EXPECT_NE(ReplayPlayer::Refusal(r, r.contentHash).find("version 0.0+old"), std::string::npos);
}

TEST_F(ReplayPlayback, ARecordingCutShortDivergesWhereItEnds) {
  Replay r = *recorded_;
  r.frames.resize(FrameAt(4.5));
  ReplayPlayer player(r, Opts());
  ASSERT_TRUE(player.Start());
  EXPECT_FALSE(player.RunToEnd());
  EXPECT_EQ(player.divergedAt(), 5);
}

}  // namespace
}  // namespace cc
