// Keyboard and gamepad play: the same commands as the touch stick, two players, and standing
// the touch stick down while the keys steer.
#include <gtest/gtest.h>

#include "fight/dino_game_manager.h"
#include "fight/fight_fixture.h"
#include "fight/joystick_controller.h"
#include "fight/keyboard_controller.h"
#include "fighters/dino_ai.h"
#include "platform/input/input.h"
#include "platform/pref_store.h"

namespace cc::test {
namespace {

// Feeds raw key, axis and button events into the world's Input, runs a few frames, and reads what
// KeyboardController did from the fighters' direction and CheckDuck(). SetUp wires one controller
// to a manager holding two fighters; a test adds the second controller itself when it needs one.
// Because fed state takes effect only when the controllers tick, Frames() has to stand between
// feeding and checking. Several tests seed a fighter with values the keys never produce, so "left
// alone" can be told from "set to zero".
class KeyboardTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    input = &Input::Install(*w);
    gm = w->CreateObject("Manager")->AddComponent<DinoGameManager>();
    gm->enabled = false;  // only its fighters are read
    p1 = MakeFighter("One");
    p2 = MakeFighter("Two");
    gm->fighter1 = p1;
    gm->fighter2 = p2;
    k1 = w->CreateObject("Keys1")->AddComponent<KeyboardController>();
    k1->gameManager = gm;
  }
  // Not part of SetUp because a second controller changes who owns the arrow keys: alone, player 1
  // also answers to them (row ArrowsWhenAlone), but with player 2 present they steer p2.
  void AddPlayer2() {
    k2 = w->CreateObject("Keys2")->AddComponent<KeyboardController>();
    k2->player = 2;
    k2->gameManager = gm;
  }
  void Key(cc::Key key, bool down) { input->FeedKey(key, down); }

  Input* input = nullptr;
  DinoGameManager* gm = nullptr;
  DinoControl *p1 = nullptr, *p2 = nullptr;
  KeyboardController *k1 = nullptr, *k2 = nullptr;
};

struct KeyCase {
  const char* name;
  std::vector<cc::Key> held;
  float direction;
  bool ducking;
};
class PlayerOneKeys : public KeyboardTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PlayerOneKeys, SteerLikeTheStick) {
  const KeyCase& c = GetParam();
  // Starts ducked and at 0.5, a direction no key gives. A row that expects 0 or false therefore
  // proves a write, and one that expects 0.5 and true proves there was none.
  p1->Duck();
  p1->direction = 0.5f;
  for (cc::Key k : c.held) Key(k, true);
  Frames(2);
  EXPECT_EQ(p1->direction, c.direction);
  EXPECT_EQ(p1->CheckDuck(), c.ducking);
  EXPECT_EQ(p2->direction, 0);
}

// Ducking beats walking, so S+D gives 0 and ducked, while W alone stands the fighter up and does
// not block D. A+D counts as no input at all: both seeded values, 0.5 and ducked, come through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerOneKeys,
    ::testing::Values(KeyCase{"D", {cc::Key::D}, 1, false}, KeyCase{"A", {cc::Key::A}, -1, false},
                      KeyCase{"S", {cc::Key::S}, 0, true}, KeyCase{"W", {cc::Key::W}, 0, false},
                      KeyCase{"WD", {cc::Key::W, cc::Key::D}, 1, false},
                      KeyCase{"SD", {cc::Key::S, cc::Key::D}, 0, true},     // never walks down
                      KeyCase{"AD", {cc::Key::A, cc::Key::D}, 0.5f, true},  // cancels out
                      KeyCase{"ArrowsWhenAlone", {cc::Key::LeftArrow}, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The stop and the un-duck happen on the change from held to released, not on each idle frame. If
// idle keys kept writing 0, the direction of 1 set afterwards would be lost within the two frames
// that follow.
TEST_F(KeyboardTest, ReleaseStopsAndUnDucksOnce) {
  Key(cc::Key::S, true);
  Key(cc::Key::D, true);
  Frames(2);
  ASSERT_TRUE(p1->CheckDuck());
  Key(cc::Key::S, false);
  Key(cc::Key::D, false);
  Frames(2);
  EXPECT_FALSE(p1->CheckDuck());
  EXPECT_EQ(p1->direction, 0);
  p1->direction = 1;  // e.g. the touch stick: the keys no longer interfere
  Frames(2);
  EXPECT_EQ(p1->direction, 1);
}

// D reaches only p1 and the left arrow only p2, although both controllers read the same Input. The
// down arrow then ducks p2 without disturbing p1, whose D is still held.
TEST_F(KeyboardTest, TwoPlayersShareTheKeyboard) {
  AddPlayer2();
  Key(cc::Key::LeftArrow, true);
  Key(cc::Key::D, true);
  Frames(2);
  EXPECT_EQ(p1->direction, 1);
  EXPECT_EQ(p2->direction, -1);
  Key(cc::Key::DownArrow, true);
  Frames(2);
  EXPECT_TRUE(p2->CheckDuck());
  EXPECT_FALSE(p1->CheckDuck());
}

TEST_F(KeyboardTest, AComputerPlayedFighterIsNotSteered) {
  AddPlayer2();
  // With a DinoAI on the fighter, the controller must leave it alone. The right arrow would
  // otherwise set direction to 1 instead of the untouched 0.
  p2->AddComponent<DinoAI>();
  Key(cc::Key::RightArrow, true);
  Frames(2);
  EXPECT_EQ(p2->direction, 0);
}

// A released stick writes 0 into its fighter each frame, so p1 can hold direction 1 over three
// frames only if the stick is disabled while D is down. Letting go must enable it again, or touch
// play would stay dead after the first key press.
TEST_F(KeyboardTest, TheTouchStickStandsDownWhileTheKeysSteer) {
  auto* stick = w->CreateObject("Stick")->AddComponent<JoystickController>();
  stick->fighter = p1;  // released: it stops the fighter every frame
  Frames(1);
  Key(cc::Key::D, true);
  Frames(3);
  EXPECT_FALSE(stick->enableJoystick);
  EXPECT_EQ(p1->direction, 1);
  Key(cc::Key::D, false);
  Frames(2);
  EXPECT_TRUE(stick->enableJoystick);
  EXPECT_EQ(p1->direction, 0);
}

// x and y are the raw left-stick axes of pad 0, with positive y pointing up; direction and ducking
// are what p1 must show after two frames.
struct PadCase {
  const char* name;
  float x, y;
  float direction;
  bool ducking;
};
class GamepadStick : public KeyboardTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(GamepadStick, GoesThroughTheStickGrid) {
  const PadCase& c = GetParam();
  input->FeedGamepadConnected(0, true);
  input->FeedGamepadAxis(0, static_cast<int>(GamepadAxis::LeftX), c.x);
  input->FeedGamepadAxis(0, static_cast<int>(GamepadAxis::LeftY), c.y);
  // Same trick as for the keys: the dead-zone row expects this 0.5 back, which shows that a small
  // deflection writes nothing rather than stopping the fighter.
  p1->direction = 0.5f;
  Frames(2);
  EXPECT_EQ(p1->direction, c.direction);
  EXPECT_EQ(p1->CheckDuck(), c.ducking);
}

// The result snaps to whole steps: x = 0.9 walks at 1, not 0.9, even with y = 0.3. The diagonal
// (0.6, -0.6) ducks and gives direction 0, as S+D does on the keys.
INSTANTIATE_TEST_SUITE_P(Table, GamepadStick,
                         ::testing::Values(PadCase{"Right", 0.9f, 0, 1, false},
                                           PadCase{"ShallowUpRightStillWalks", 0.9f, 0.3f, 1,
                                                   false},
                                           PadCase{"DownRightDucks", 0.6f, -0.6f, 0, true},
                                           PadCase{"InsideTheDeadZone", 0.3f, 0.2f, 0.5f, false},
                                           PadCase{"Left", -1, 0, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pad index 0 belongs to player 1 and index 1 to player 2. Both are connected, so p1 staying at 0
// shows that pad 1's button does not leak to the other player.
TEST_F(KeyboardTest, SecondPadDrivesPlayerTwoAndTheDpadMoves) {
  AddPlayer2();
  input->FeedGamepadConnected(0, true);
  input->FeedGamepadConnected(1, true);
  input->FeedGamepadButton(1, static_cast<int>(GamepadButton::DpadLeft), true);
  Frames(2);
  EXPECT_EQ(p2->direction, -1);
  EXPECT_EQ(p1->direction, 0);
}

// A hit the player's fighter lands shakes that player's pad, lightly, once a hit; the Rumble
// setting turns it off, and a pad that is not there is left alone.
struct RumbleCase {
  const char* name;
  int setting;  // -1: never set (on)
  bool connected;
  int rumbles;
};

class HitRumble : public KeyboardTest, public ::testing::WithParamInterface<RumbleCase> {};

TEST_P(HitRumble, FollowsTheSettingAndThePad) {
  const RumbleCase& c = GetParam();
  // A setting of -1 skips the write, leaving the key absent, which has to behave like on.
  if (c.setting >= 0) w->prefs().SetFloat("Rumble", static_cast<float>(c.setting));
  if (c.connected) input->FeedGamepadConnected(0, true);
  Frames(2);
  p1->stats->AddCombo();
  Frames(1);
  // A frame runs between the two hits so that each is noticed separately, which gives the 2
  // expected in the rows that rumble.
  p1->stats->AddCombo();
  Frames(1);
  p2->stats->AddCombo();  // the other player's hit is not this pad's
  Frames(2);
  const auto rumbles = Events(*w, "rumble");
  EXPECT_EQ(static_cast<int>(rumbles.size()), c.rumbles);
  for (const std::string& r : rumbles) EXPECT_NE(r.find("\"pad\":0"), std::string::npos) << r;
}

INSTANTIATE_TEST_SUITE_P(Table, HitRumble,
                         ::testing::Values(RumbleCase{"OnByDefault", -1, true, 2},
                                           RumbleCase{"On", 1, true, 2},
                                           RumbleCase{"TurnedOff", 0, true, 0},
                                           RumbleCase{"NoPad", 1, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cc::test
