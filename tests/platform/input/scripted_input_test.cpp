// Scripted input: the file format, and replay into the input service at game time.
#include "platform/input/scripted_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/log.h"
#include "support/scratch_path.h"
#include "support/test_world.h"

namespace cc {
namespace {

using Kind = ScriptedInputEvent::Kind;

// Checks the scripted input format by parsing JSON text alone, then replay by playing scripts
// through the Input service of a test world. Parsing turns a JSON entry into one or two plain
// events; an entry it can't use is logged with its path and dropped, while the good ones survive.
// Replay hands the script to Input, which delivers events as the world's game or real clock
// reaches their times. Phases such as Began last a single frame, so the replay tests step the
// world frame by frame.
TEST(ScriptedInputParse, EveryKindOfEvent) {
  const auto s = ScriptedInput::Parse(R"([
    {"t": 0.5, "touch": {"id": 1, "phase": "down", "x": 300, "y": 200}},
    {"t": 0.6, "touch": {"id": 1, "phase": "move", "nx": 0.5, "ny": 0.25}},
    {"t": 0.7, "touch": {"id": 1, "phase": "up", "x": 1, "y": 2}},
    {"t": 1, "tap": {"x": 10, "y": 20}},
    {"t": 1.1, "pointer": {"phase": "down", "x": 5, "y": 6, "button": 1}},
    {"t": 1.2, "key": "J", "down": true},
    {"t": 1.3, "key": "Escape"},
    {"rt": 2, "wheel": [0, -1]},
    {"t": 3, "gamepad": {"pad": 1, "connected": true}},
    {"t": 3, "gamepad": {"pad": 1, "button": "Start", "down": true}},
    {"t": 3, "gamepad": {"pad": 1, "axis": 1, "value": 0.5}},
    {"t": 4, "gamepad": {"pad": 0, "button": "A"}}
  ])",
                                      "inline");
  ASSERT_TRUE(s.loaded());
  const auto& e = s.events();
  // Twelve entries give fifteen events, because the tap, Escape and pad button A count twice. This
  // shifts the indices below: the tap is e[3] and e[4], Escape e[7] and e[8], A e[13] and e[14]. A
  // wrong count stops the test here, before any of them is read.
  ASSERT_EQ(e.size(), 15u)
      << "a tap, and a key or pad button without \"down\", are a press and a release";
  EXPECT_EQ(e[0].kind, Kind::Touch);
  EXPECT_EQ(e[0].id, 1);
  EXPECT_EQ(e[0].phase, TouchPhase::Began);
  EXPECT_EQ(e[0].position, Vec2(300, 200));
  // Marks a position given as nx and ny, which replay has to scale by the screen size.
  EXPECT_TRUE(e[1].normalized);
  EXPECT_EQ(e[2].phase, TouchPhase::Ended);
  EXPECT_EQ(e[3].phase, TouchPhase::Began);
  EXPECT_EQ(e[4].phase, TouchPhase::Ended);
  EXPECT_EQ(e[5].kind, Kind::Pointer);
  EXPECT_EQ(e[5].id, 1);
  EXPECT_EQ(e[6].key, Key::J);
  EXPECT_TRUE(e[7].down);
  EXPECT_FALSE(e[8].down);
  EXPECT_TRUE(e[9].realTime);
  EXPECT_EQ(e[9].kind, Kind::Wheel);
  EXPECT_EQ(e[10].kind, Kind::GamepadConnect);
  EXPECT_EQ(e[11].index, static_cast<int>(GamepadButton::Start));
  EXPECT_EQ(e[12].kind, Kind::GamepadAxis);
  EXPECT_FLOAT_EQ(e[12].value, 0.5f);
  EXPECT_EQ(e[13].kind, Kind::GamepadButton);
  EXPECT_EQ(e[13].index, static_cast<int>(GamepadButton::A));
  EXPECT_TRUE(e[13].down);
  EXPECT_EQ(e[14].index, static_cast<int>(GamepadButton::A));
  EXPECT_FALSE(e[14].down);
}

TEST(ScriptedInputParse, BadEventsAreReportedWithTheirPathAndSkipped) {
  const struct {
    const char* event;
    const char* fragment;
  } cases[] = {
      {R"({"touch": {"phase": "down", "x": 1, "y": 1}})", "[0]: missing \"t\""},
      {R"({"t": "soon", "key": "J"})", "[0].t: not a number"},
      {R"({"t": 1, "touch": {"phase": "press", "x": 1, "y": 1}})", "[0].touch.phase"},
      {R"({"t": 1, "touch": {"phase": "down", "x": 1}})", "[0].touch: missing \"y\""},
      {R"({"t": 1, "touch": {"id": -2, "phase": "down", "x": 1, "y": 1}})", "[0].touch.id"},
      {R"({"t": 1, "key": "Banana"})", "[0].key: unknown key \"Banana\""},
      {R"({"t": 1, "gamepad": {"pad": 4, "connected": true}})", "[0].gamepad.pad"},
      {R"({"t": 1, "gamepad": {"button": "Z", "down": true}})", "[0].gamepad.button"},
      {R"({"t": 1, "gamepad": {"button": "A", "down": 1}})", "[0].gamepad.down"},
      {R"({"t": 1, "jump": true})", "[0]: needs one of"},
      {R"(42)", "[0]: an event is an object"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    // The bad event goes first, so its path in the log is [0], and a good key event follows to
    // show that parsing carries on past the error.
    const std::string text =
        std::string("[") + c.event + R"(, {"t": 2, "key": "K", "down": true}])";
    const auto s = ScriptedInput::Parse(text, "bad.json");
    EXPECT_TRUE(log.Contains("bad.json")) << c.event;
    EXPECT_TRUE(log.Contains(c.fragment))
        << c.event << "\n  got: " << (log.lines().empty() ? "" : log.lines()[0]);
    ASSERT_EQ(s.events().size(), 1u) << "the good event after a bad one still plays: " << c.event;
    EXPECT_EQ(s.events()[0].key, Key::K);
  }
}

TEST(ScriptedInputParse, UnreadableFilesGiveAnEmptyScript) {
  const struct {
    const char* text;
    const char* fragment;
  } cases[] = {
      {"[{\"t\": 1,", "malformed JSON"},
      {"{\"moves\": []}", "needs a list of events"},
      {"{\"events\": 3}", "events: needs a list of events"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    // Here the text fails as a whole, as JSON or for want of an event list, so the script is not
    // loaded as well as empty.
    const auto s = ScriptedInput::Parse(c.text, "x.json");
    EXPECT_FALSE(s.loaded()) << c.text;
    EXPECT_TRUE(s.events().empty());
    EXPECT_TRUE(log.Contains(c.fragment)) << c.text;
  }
  LogCapture log;
  EXPECT_FALSE(ScriptedInput::Load("/nonexistent/input.json").loaded());
  EXPECT_TRUE(log.Contains("/nonexistent/input.json: cannot be read"));
}

TEST(ScriptedInputReplay, EventsArriveInTheFrameTheirGameTimeIsReached) {
  auto world = test::MakeWorld();
  Input& input = Input::Install(*world);
  const std::string path = test::ScratchPath("replay_input.json");
  {
    // The inner block closes the stream, which flushes the file before Load opens it.
    std::ofstream f(path);
    f << R"({"events": [
      {"t": 0.1, "touch": {"id": 0, "phase": "down", "x": 100, "y": 100}},
      {"t": 0.2, "touch": {"id": 0, "phase": "move", "nx": 0.5, "ny": 0.5}},
      {"t": 0.2, "tap": {"id": 1, "x": 1800, "y": 100}},
      {"t": 0.3, "touch": {"id": 0, "phase": "up", "x": 960, "y": 540}},
      {"t": 0.3, "key": "J"}
    ]})";
  }
  ScriptedInput script = ScriptedInput::Load(path);
  ASSERT_TRUE(script.loaded());
  input.Replay(std::move(script));
  EXPECT_TRUE(input.replaying());

  test::Run(*world, 0.08);
  EXPECT_EQ(input.touchCount(), 0);
  world->Frame(1.f / 60.f);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  while (world->time() < 0.2 - 1e-9) world->Frame(1.f / 60.f);
  // The loop above stops at the first frame that reaches 0.2 s. Its 1e-9 allows for rounding in
  // the summed frame times: without it, a clock a hair short of 0.2 would run one frame more, and
  // the tap's Began phase checked below would be over.
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.FindTouch(0)->position, Vec2(960, 540)) << "fractions of a 1920x1080 screen";
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Began);
  world->Frame(1.f / 60.f);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended) << "the tap lifts a frame later";
  while (world->time() < 0.3 - 1e-9) world->Frame(1.f / 60.f);
  // Finger 0 lifts and J goes down in the same frame, both being due at 0.3 s. J has no "down", so
  // its release follows a frame later, like the tap's.
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetKeyDown(Key::J));
  world->Frame(1.f / 60.f);
  EXPECT_TRUE(input.GetKeyUp(Key::J));
  // J's release was the last event, and with it delivered the replay ends by itself.
  EXPECT_FALSE(input.replaying());
  std::remove(path.c_str());
}

TEST(ScriptedInputReplay, RealTimeEventsPlayWhileTheGameIsPaused) {
  auto world = test::MakeWorld();
  Input& input = Input::Install(*world);
  input.Replay(ScriptedInput::Parse(
      R"([{"t": 0.05, "key": "Escape", "down": true}, {"rt": 0.5, "key": "Escape", "down": false},
          {"t": 0.1, "key": "A", "down": true}])",
      "pause"));
  test::Run(*world, 0.05);
  EXPECT_TRUE(input.backPressed());
  world->SetTimeScale(0);
  // At time scale 0 only the "rt" release can arrive. It is due about 0.45 s after the pause, or
  // 27 frames, and the limit of 40 keeps the test from hanging if it never comes.
  for (int i = 0; i < 40 && input.backPressed(); ++i) world->Frame(1.f / 60.f);
  EXPECT_FALSE(input.backPressed()) << "the release counts real seconds";
  EXPECT_NEAR(world->unscaledTime(), 0.5, 0.02);
  for (int i = 0; i < 30; ++i) world->Frame(1.f / 60.f);
  EXPECT_FALSE(input.GetKey(Key::A)) << "game time stands still at time scale 0";
  world->SetTimeScale(1);
  // Game time goes on from about 0.05 s, where it stopped, so 0.1 s more takes it past A's time.
  test::Run(*world, 0.1);
  EXPECT_TRUE(input.GetKey(Key::A));
}

}  // namespace
}  // namespace cc
