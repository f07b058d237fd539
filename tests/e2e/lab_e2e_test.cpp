// The training lab reached from the title menu by touch, mouse, keys and pad. Through the game
// binary: the lab's fight lands blows, pauses, steps one frame at a time and shows its hitboxes,
// and the player's records and replays are as before. In-process: the keys and the pad find the
// corner's TRAINING button, go through the lab's fighter and arena pages, and work the lab; the
// lab plays a duel's fight music.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <variant>

#include "e2e/game_run.h"
#include "e2e/press.h"
#include "lab/hitbox_overlay.h"
#include "lab/lab_dummy.h"
#include "lab/lab_session.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc::e2e {
namespace {

namespace fs = std::filesystem;

// A press at (x, y): a finger's tap, or the mouse's button.
std::string Press(bool mouse, double t, int x, int y, const char* clock = "t") {
  const std::string at = "{\"" + std::string(clock) + "\": " + std::to_string(t) + ", ";
  const std::string xy = "\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y);
  if (!mouse) return at + "\"tap\": {\"id\": 0, " + xy + "}}";
  return at + "\"pointer\": {\"phase\": \"down\", " + xy + "}}, " + at +
         "\"pointer\": {\"phase\": \"up\", " + xy + "}}";
}

// Menu → TRAINING (the corner) → ARENA → FIGHT!, into the lab; walk up and strike; PAUSE,
// three times STEP and HITBOXES on the paused fight (real time: the game stands); PAUSE again
// (it plays) and the back key to the menu.
std::string LabScript(bool mouse) {
  std::string s = "{\"events\": [" + Press(mouse, 1.0, 230, 130) + ", " +
                  Press(mouse, 2.5, 1720, 994) + ", " + Press(mouse, 4.0, 1720, 994) + ", " +
                  R"({"t": 5.6, "key": "D", "down": true}, {"t": 6.4, "key": "D", "down": false},
                     {"t": 6.6, "key": "J"}, {"t": 7.0, "key": "K"}, {"t": 7.4, "key": "L"}, )" +
                  Press(mouse, 8.0, 246, 685);
  for (double rt : {8.4, 8.7, 9.0}) s += ", " + Press(mouse, rt, 450, 685, "rt");
  s += ", " + Press(mouse, 9.3, 1266, 685, "rt") + ", " + Press(mouse, 9.6, 246, 685, "rt");
  return s + R"(, {"t": 9.8, "key": "Escape"}]})";
}

TEST(LabE2e, FromTheMenuByTouchOrMouseTheLabStepsOneFrameAndKeepsNoRecordsOrReplays) {
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "touch");
    const std::string home = Scratch(mouse ? "lab_mouse" : "lab_touch");
    fs::remove_all(home);
    fs::create_directories(home);
    const std::string prefs = home + "/prefs.sqlite3";
    // A record the lab's combos would break, were they the player's.
    const GameRun before = RunGame(
        "--headless --scene Menu --seconds 0.5 --dump-prefs --set-int topCombo=1 "
        "--set-int superheroKills=3 --prefs " +
            prefs,
        "lab_before");
    ASSERT_EQ(before.code, 0);
    const std::string script = ScriptFile(mouse ? "lab_mouse" : "lab_touch", LabScript(mouse));
    const GameRun run = RunGame(
        "--headless --scene Menu --seconds 12 --seed 3 --dump-prefs "
        "--prefs " +
            prefs + " --input " + script,
        "lab_run");
    ASSERT_EQ(run.code, 0);
    std::vector<std::string> scenes;
    for (const auto& e : run.Named("scene")) scenes.push_back(e["name"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Menu", "LabSelect", "LabArena", "Lab", "Menu"}));
    ASSERT_EQ(run.Named("lab started").size(), 1u);
    ASSERT_EQ(run.Named("lab left").size(), 1u);

    EXPECT_FALSE(run.Named("hit").empty()) << "the walk and the strikes landed no blow";
    const auto steps = run.Named("lab step");
    ASSERT_EQ(steps.size(), 3u);
    for (const auto& s : steps) {
      EXPECT_EQ(s["steps"], 1) << "a frame advance is exactly one physics step";
      EXPECT_NEAR(s["seconds"].get<double>(), 0.02, 1e-6);
    }
    bool overlay = false;
    for (const auto& c : run.Named("lab control"))
      overlay |= c["control"] == "hitboxes" && c["shown"] == true;
    EXPECT_TRUE(overlay) << "HITBOXES did not switch the view on";

    // Nothing of the lab's fight in the store or the replays folder.
    EXPECT_EQ(Progress(run.out), Progress(before.out));
    EXPECT_EQ(Progress(run.out).value("topCombo", -1), 1);
    for (const auto& p : run.Named("pref"))
      EXPECT_NE(p["key"], "topCombo") << "the lab wrote a record";
    EXPECT_TRUE(run.Named("replay saved").empty());
    EXPECT_TRUE(!fs::exists(home + "/replays") || fs::is_empty(home + "/replays"));
    fs::remove_all(home);
  }
}

// Record-then-replay through the binary on keys: the player walks up, C gives the keys to the
// dummy, two strikes are recorded, C again, and the dummy plays them loop after loop, hitting the
// player (who keeps walking in against the blows' push) each time round.
TEST(LabE2e, TheDummyPlaysWhatThePlayerRecordedForItLoopAfterLoop) {
  const std::string script = ScriptFile("lab_record", R"({"events": [
      {"t": 1.0, "key": "D", "down": true}, {"t": 1.7, "key": "D", "down": false},
      {"t": 2.0, "key": "C"}, {"t": 2.3, "key": "J"}, {"t": 2.9, "key": "K"},
      {"t": 3.5, "key": "C"}, {"t": 3.6, "key": "D", "down": true}]})");
  const GameRun run = RunGame(
      "--headless --scene Lab --seconds 10 --prefs :memory: "
      "--set-int LabDummyID=2 --input " +
          script,
      "lab_record");
  ASSERT_EQ(run.code, 0);
  const auto fighters = run.Named("lab fighters");
  ASSERT_EQ(fighters.size(), 1u);
  const std::string dummy = fighters[0]["dummy"];
  const auto recorded = run.Named("lab recorded");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_NEAR(recorded[0]["seconds"].get<double>(), 1.5, 0.05);
  const double end = recorded[0]["t"];
  int during = 0, after = 0;
  for (const auto& h : run.Named("hit")) {
    if (h["attacker"] != dummy) continue;
    (h["t"].get<double>() < end ? during : after) += 1;
  }
  EXPECT_GE(during, 1) << "the recorded strikes did not reach the player";
  // Six and a half seconds of a 1.5 s loop: four loops and more, each with the same strikes.
  EXPECT_GE(after, 4 * during) << during << " blows recorded, " << after << " played";
}

// A run that ends inside the lab, its store dumped: the player's own values, not the lab's copy
// that the fight's combos went into.
TEST(LabE2e, ARunEndingInTheLabDumpsThePlayersOwnStore) {
  const std::string script = ScriptFile("lab_dump", R"({"events": [
      {"t": 1.0, "key": "D", "down": true}, {"t": 1.7, "key": "D", "down": false},
      {"t": 2.0, "key": "J"}, {"t": 2.4, "key": "K"}, {"t": 2.8, "key": "J"}]})");
  const GameRun run = RunGame(
      "--headless --scene Lab --seconds 4 --prefs :memory: --dump-prefs "
      "--set-int topCombo=1 --set-int LabDummyID=2 --input " +
          script,
      "lab_dump");
  ASSERT_EQ(run.code, 0);
  EXPECT_GE(run.Named("hit").size(), 2u) << "no combo was struck";
  EXPECT_EQ(Progress(run.out).value("topCombo", -1), 1);
}

class LabByKeysAndPad : public ::testing::Test {
 protected:
  std::unique_ptr<World> world = test::MakeWorld();
  Input* input = nullptr;
  UiSystem* ui = nullptr;

  void Start() {
    EngineOptions eo;
    eo.headless = true;
    ASSERT_TRUE(InstallEngine(*world, eo));
    input = world->findSystem<Input>();
    ui = world->findSystem<UiSystem>();
    input->FeedGamepadConnected(0, true);
    ASSERT_TRUE(world->LoadSceneNow("Menu"));
  }
  // As the engine's loop runs frames (the lab drives its own).
  void Frames(int n) {
    for (int i = 0; i < n; ++i) RunEngineFrame(*world, 1.f / 60.f);
  }
  bool Until(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  void Do(const KeyPress& p) {
    PressOnce(*input, p, [this](int n) { Frames(n); });
  }
  void Trigger(GamepadAxis axis) {
    input->FeedGamepadAxis(0, static_cast<int>(axis), 1);
    Frames(2);
    input->FeedGamepadAxis(0, static_cast<int>(axis), 0);
    Frames(6);
  }
  std::string Focused() const {
    const GameObject* g = ui->selected();
    return g && ui->focusShown() ? g->name : "(none)";
  }
  size_t Count(const std::string& event) { return test::Events(*world, event).size(); }
  std::string Music() const {
    const auto players = world->FindGameObjectsWithTag("GlobalAudio");
    const AudioSource* a = players.size() == 1 ? players[0]->GetComponent<AudioSource>() : nullptr;
    return a && a->isPlaying() ? a->clip.path : std::string("(silent)");
  }
};

// The lab is a fight: it plays the music a duel plays, and its pages and the way back out the
// title theme.
TEST_F(LabByKeysAndPad, TheLabPlaysTheDuelsFightMusic) {
  Start();
  Frames(5);
  const std::string title = Music();
  ASSERT_TRUE(world->LoadSceneNow("Duel"));
  Frames(5);
  const std::string duel = Music();
  ASSERT_NE(duel, title);
  ASSERT_TRUE(world->LoadSceneNow("Menu"));
  Frames(5);
  LogCapture log;
  struct Step {
    const char* scene;
    const std::string& music;
  };
  for (const Step& s : {Step{"LabSelect", title}, Step{"LabArena", title}, Step{"Lab", duel},
                        Step{"LabArena", title}, Step{"Lab", duel}, Step{"Menu", title}}) {
    ASSERT_TRUE(world->LoadSceneNow(s.scene));
    Frames(5);
    EXPECT_EQ(Music(), s.music) << s.scene;
  }
  EXPECT_EQ(log.Count("No music found for scene: Lab,"), 0);
}

TEST_F(LabByKeysAndPad, TheKeysAndThePadReachTheLabAndWorkIt) {
  struct Way {
    const char* name;
    KeyPress step, across, press, back;  // down the list, then along the bottom row
  };
  for (const Way& w : {Way{"keys", Key::Tab, Key::Tab, Key::Enter, Key::Escape},
                       Way{"pad", GamepadButton::DpadDown, GamepadButton::DpadLeft,
                           GamepadButton::A, GamepadButton::Start}}) {
    SCOPED_TRACE(w.name);
    world = test::MakeWorld();
    Start();
    Frames(70);
    for (int i = 0; i < 16 && Focused() != "TrainingButton"; ++i) Do(i < 8 ? w.step : w.across);
    ASSERT_EQ(Focused(), "TrainingButton");
    Do(w.press);
    ASSERT_TRUE(Until([&] { return world->sceneName() == "LabSelect"; }, 3));
    Frames(40);
    Do(w.press);  // the page's focus starts on its way on
    ASSERT_TRUE(Until([&] { return world->sceneName() == "LabArena"; }, 3));
    Frames(40);
    Do(w.press);
    ASSERT_TRUE(Until([&] { return world->sceneName() == "Lab"; }, 3));
    Frames(60);
    LabSession* session = world->findSystem<LabSession>();
    auto* overlay = world->FindObjectOfType<HitboxOverlay>();
    auto* dummy = world->FindObjectOfType<LabDummy>();
    ASSERT_TRUE(session && session->active() && overlay && dummy);

    const bool keys = std::holds_alternative<Key>(w.press);
    if (keys)
      Do(Key::P);
    else
      Trigger(GamepadAxis::RightTrigger);
    EXPECT_TRUE(session->paused());
    const double t = world->time();
    if (keys)
      Do(Key::N);
    else
      Trigger(GamepadAxis::LeftTrigger);
    EXPECT_NEAR(world->time() - t, 0.02, 1e-6) << "one frame on";
    EXPECT_EQ(Count("lab step"), 1u);
    if (keys)
      Do(Key::H);
    else
      Do(GamepadButton::LeftStick);
    EXPECT_TRUE(overlay->shown);
    if (keys) {
      Do(Key::M);
      EXPECT_EQ(dummy->mode(), LabDummy::Mode::Shield);
      Do(Key::O);  // the panel shows the mode the dummy is in
      const GameObject* value = world->Find("HUD/Options/Mode/Value");
      ASSERT_TRUE(value);
      EXPECT_EQ(value->GetComponent<Text>()->text, "SHIELD");
      Do(Key::O);
    } else {
      Do(GamepadButton::RightStick);
      EXPECT_EQ(session->speed(), 0.25f) << "the next speed after 1x";
      // The options panel holds the rest; the pad's back closes it again.
      Do(GamepadButton::Back);
      EXPECT_EQ(Count("panel"), 1u);
      Do(GamepadButton::B);
      EXPECT_EQ(Count("panel"), 2u);
      EXPECT_EQ(world->sceneName(), "Lab");
    }
    Do(w.back);
    ASSERT_TRUE(Until([&] { return world->sceneName() == "Menu"; }, 3));
    EXPECT_FALSE(session->active());
    EXPECT_EQ(world->timeScale(), 1.f);
  }
}

}  // namespace
}  // namespace cc::e2e
