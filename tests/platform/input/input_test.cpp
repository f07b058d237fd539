// The input service: how raw events become one frame's touches, pointer, keys and pads.
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace cc {
namespace {

// Every test gets a fresh world with its own input service. The world must be declared before
// input, because members are initialised in that order and the reference points to the service
// installed in that world. The Feed calls only queue events; Frame lets the world take them in, so
// a test feeds, runs a frame and then reads.
class InputTest : public ::testing::Test {
 protected:
  std::unique_ptr<World> world = test::MakeWorld();
  Input& input = Input::Install(*world);

  void Frame() { world->Frame(1.f / 60.f); }
  const Touch& Only() {
    EXPECT_EQ(input.touchCount(), 1);
    return input.touches().front();
  }
};

// Installing twice must hand back the same object; otherwise a second caller would replace or
// split the state that others already refer to.
TEST_F(InputTest, InstallReturnsTheServiceAlreadyThere) {
  EXPECT_EQ(&Input::Install(*world), &input);
}

TEST_F(InputTest, FingerGoesThroughItsPhasesOneFrameAtATime) {
  input.FeedTouch(0, TouchPhase::Began, {100, 200});
  EXPECT_EQ(input.touchCount(), 0) << "events wait for the input phase";
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Began);
  EXPECT_EQ(Only().position, Vec2(100, 200));
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Stationary);
  input.FeedTouch(0, TouchPhase::Moved, {110, 190});
  input.FeedTouch(0, TouchPhase::Moved, {130, 180});
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Moved);
  // The movement is counted from the previous frame's position: (10, -10) and (20, -10) add up to
  // (30, -20), from (100, 200) to (130, 180).
  EXPECT_EQ(Only().deltaPosition, Vec2(30, -20)) << "moves of one frame add up";
  Frame();
  EXPECT_EQ(Only().deltaPosition, Vec2(0, 0));
  input.FeedTouch(0, TouchPhase::Ended, {130, 180});
  Frame();
  // A lifted finger stays in the list for one frame, so that its end can be seen, and is gone in
  // the next.
  EXPECT_EQ(Only().phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

// Four events queued at once take three frames. The first delivers the touch and stops at its
// lift; the second delivers the lift and the key press and stops at the key's release; the third
// delivers that release. The queue keeps its order, which is why the key waits although it has
// nothing to do with the finger.
TEST_F(InputTest, QuickTapBetweenTwoFramesIsStillSeenPressed) {
  input.FeedTouch(0, TouchPhase::Began, {5, 5});
  input.FeedTouch(0, TouchPhase::Ended, {5, 5});
  input.FeedKey(Key::J, true);
  input.FeedKey(Key::J, false);
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Began);
  EXPECT_FALSE(input.GetKey(Key::J)) << "what came after the held-back lift waits with it";
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetKeyDown(Key::J));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_TRUE(input.GetKeyUp(Key::J));
  EXPECT_FALSE(input.GetKey(Key::J));
}

TEST_F(InputTest, SecondFingerKeepsItsOwnIdAndThePointerFollowsTheFirst) {
  input.FeedTouch(0, TouchPhase::Began, {100, 100});
  Frame();
  input.FeedTouch(1, TouchPhase::Began, {1500, 300});
  input.FeedTouch(0, TouchPhase::Moved, {120, 140});
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Began);
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(input.mousePosition(), Vec2(120, 140));
  EXPECT_TRUE(input.GetMouseButton(0));
  input.FeedTouch(0, TouchPhase::Ended, {120, 140});
  Frame();
  // The first frame still lists finger 0 as ended; the second drops it, and only then is finger 1
  // the one left to lead the pointer.
  Frame();
  EXPECT_EQ(input.mousePosition(), Vec2(1500, 300)) << "the remaining finger is primary now";
  input.FeedTouch(1, TouchPhase::Ended, {1500, 300});
  Frame();
  EXPECT_FALSE(input.GetMouseButton(0));
  // The button goes up with the last finger; lifting finger 0 earlier left another one down.
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(input.mousePosition(), Vec2(1500, 300)) << "the pointer stays where it was last";
}

TEST_F(InputTest, MouseActsAsOneTouchWhileItsLeftButtonIsHeld) {
  input.FeedMouseMove({10, 20});
  Frame();
  EXPECT_TRUE(input.mousePresent());
  // A mouse that merely hovers moves the pointer but makes no touch; that takes the left button.
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.mousePosition(), Vec2(10, 20));
  input.FeedMouseButton(0, true, {10, 20});
  Frame();
  EXPECT_EQ(Only().fingerId, Input::kMouseFingerId);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  input.FeedMouseMove({40, 20});
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Moved);
  EXPECT_EQ(input.mousePosition(), Vec2(40, 20));
  input.FeedMouseButton(0, false, {40, 20});
  Frame();
  EXPECT_EQ(Only().phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));

  // With the switch off, the press still reads as a mouse button but no longer adds a touch.
  input.mouseActsAsTouch = false;
  input.FeedMouseButton(0, true, {40, 20});
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_TRUE(input.GetMouseButton(0));
}

TEST_F(InputTest, BackIsEscapeOrThePhoneBackButtonHeld) {
  for (Key k : {Key::Escape, Key::Back}) {
    input.FeedKey(k, true);
    Frame();
    EXPECT_TRUE(input.backPressed()) << Input::KeyName(k);
    EXPECT_TRUE(input.backDown()) << Input::KeyName(k);
    Frame();
    EXPECT_TRUE(input.backPressed()) << "held, not only pressed: " << Input::KeyName(k);
    EXPECT_FALSE(input.backDown());
    // Both keys share one input service, so the first must be released before the second is tried,
    // or its press would not be a new one.
    input.FeedKey(k, false);
    Frame();
    EXPECT_FALSE(input.backPressed());
  }
}

// On a pad, Start is always the back key; B only while the interface says so (in a fight B
// strikes), and a pad that is not connected is no back key at all.
TEST_F(InputTest, GamepadStartIsBackAndBOnlyWhenAsked) {
  const int start = static_cast<int>(GamepadButton::Start), b = static_cast<int>(GamepadButton::B);
  const struct {
    int button;
    bool connected, bOnBack, back;
  } cases[] = {
      {start, true, false, true}, {start, false, false, false}, {b, true, false, false},
      {b, true, true, true},      {b, false, true, false},
  };
  for (const auto& c : cases) {
    // Pad 0 is reused by all cases, so each sets the connection and the switch afresh and releases
    // its button at the end. Otherwise a button still held would spoil the next case.
    input.FeedGamepadConnected(0, c.connected);
    input.gamepadBOnBack = c.bOnBack;
    input.FeedGamepadButton(0, c.button, true);
    Frame();
    EXPECT_EQ(input.backDown(), c.back) << c.button << " " << c.connected << c.bOnBack;
    EXPECT_EQ(input.backPressed(), c.back) << c.button << " " << c.connected << c.bOnBack;
    input.FeedGamepadButton(0, c.button, false);
    Frame();
    EXPECT_FALSE(input.backPressed());
  }
}

// A press the interface used reads as not pressed for the rest of that frame only; it is still
// held, and the back key still sees a used B.
TEST_F(InputTest, UsedPressesReadAsNotDownForTheRestOfTheFrame) {
  const int a = static_cast<int>(GamepadButton::A), b = static_cast<int>(GamepadButton::B);
  input.FeedGamepadConnected(0, true);
  input.FeedKey(Key::Enter, true);
  input.FeedGamepadButton(0, a, true);
  input.FeedGamepadButton(0, b, true);
  Frame();
  // The switch is set after the frame that delivered the presses and still counts below, so it is
  // consulted when the back key is asked for, not when events are taken in.
  input.gamepadBOnBack = true;
  input.UseKeyDown(Key::Enter);
  input.UseGamepadButtonDown(0, a);
  input.UseGamepadButtonDown(0, b);
  EXPECT_FALSE(input.GetKeyDown(Key::Enter));
  EXPECT_TRUE(input.GetKey(Key::Enter));
  EXPECT_FALSE(input.GetGamepadButtonDown(0, a));
  EXPECT_TRUE(input.GetGamepadButton(0, a));
  EXPECT_TRUE(input.backDown()) << "B used by the interface is its back key";
  // The release has to come first: a second press of a key that is still held counts as a repeat
  // and would not read as down. B is left held, as nothing below asks about it.
  input.FeedKey(Key::Enter, false);
  input.FeedGamepadButton(0, a, false);
  Frame();
  input.FeedKey(Key::Enter, true);
  input.FeedGamepadButton(0, a, true);
  Frame();
  EXPECT_TRUE(input.GetKeyDown(Key::Enter)) << "the next press is new";
  EXPECT_TRUE(input.GetGamepadButtonDown(0, a));
}

TEST_F(InputTest, KeyRepeatDoesNotPressAgain) {
  input.FeedKey(Key::Space, true);
  Frame();
  input.FeedKey(Key::Space, true);
  Frame();
  EXPECT_TRUE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.GetKeyDown(Key::Space));
}

TEST_F(InputTest, GamepadButtonsAxesAndUnplugging) {
  input.FeedGamepadConnected(1, true);
  input.FeedGamepadButton(1, static_cast<int>(GamepadButton::A), true);
  // Stick values are limited on the way in, so -3 reads as -1.
  input.FeedGamepadAxis(1, static_cast<int>(GamepadAxis::LeftX), -3.f);
  Frame();
  EXPECT_EQ(input.gamepadCount(), 1);
  EXPECT_TRUE(input.gamepadConnected(1));
  // Fed as GamepadButton::A but asked for as 0, as is LeftX below, so the test also relies on both
  // having index 0.
  EXPECT_TRUE(input.GetGamepadButtonDown(1, 0));
  EXPECT_FLOAT_EQ(input.GetGamepadAxis(1, 0), -1.f) << "clamped";
  EXPECT_FALSE(input.GetGamepadButton(0, 0)) << "the other slot is untouched";
  // No release was fed for the button. Unplugging alone must let it go, with an up edge for that
  // frame, and bring the axis back to 0; otherwise a pulled pad would leave it held.
  input.FeedGamepadConnected(1, false);
  Frame();
  EXPECT_FALSE(input.GetGamepadButton(1, 0));
  EXPECT_TRUE(input.GetGamepadButtonUp(1, 0));
  EXPECT_FLOAT_EQ(input.GetGamepadAxis(1, 0), 0.f);
  // Out-of-range slots and indices read as nothing rather than reading past the arrays.
  EXPECT_FALSE(input.GetGamepadButton(7, 0));
  EXPECT_FLOAT_EQ(input.GetGamepadAxis(0, 99), 0.f);
}

TEST_F(InputTest, FocusLossCancelsFingersAndReleasesKeys) {
  input.FeedTouch(0, TouchPhase::Began, {1, 1});
  input.FeedKey(Key::D, true);
  Frame();
  input.FeedReleaseAll();
  Frame();
  // The finger ends as Canceled, not Ended, so a reader can tell a lost focus from a real lift.
  // Keys have no such third state and simply read as released.
  EXPECT_EQ(Only().phase, TouchPhase::Canceled);
  EXPECT_TRUE(input.GetKeyUp(Key::D));
  EXPECT_FALSE(input.GetKey(Key::D));
}

// Several spellings may lead to one key, such as "J" and "j" or "Enter" and "Return", and a name
// nobody knows gives Key::None. A bare digit means the Alpha key, not the one on the keypad.
TEST(InputKeyNames, NamesAndAliases) {
  const struct {
    const char* name;
    Key key;
  } cases[] = {
      {"J", Key::J},
      {"j", Key::J},
      {"7", Key::Alpha7},
      {"Alpha0", Key::Alpha0},
      {"Keypad3", Key::Keypad3},
      {"Up", Key::UpArrow},
      {"LeftArrow", Key::LeftArrow},
      {"Escape", Key::Escape},
      {"Enter", Key::Enter},
      {"Return", Key::Enter},
      {"Space", Key::Space},
      {"F11", Key::F11},
      {"Back", Key::Back},
      {"", Key::None},
      {"Banana", Key::None},
  };
  for (const auto& c : cases) EXPECT_EQ(Input::KeyFromName(c.name), c.key) << c.name;
  // Each value from 1 up to Count must have a name that leads back to it, so a key added without a
  // name, or with one already taken, fails here.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k)
    EXPECT_EQ(Input::KeyFromName(Input::KeyName(static_cast<Key>(k))), static_cast<Key>(k))
        << Input::KeyName(static_cast<Key>(k));
}

}  // namespace
}  // namespace cc
