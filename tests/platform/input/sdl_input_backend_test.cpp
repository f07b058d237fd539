// The SDL backend: SDL events in, the input service's touches, pointer and keys out. Events
// are made by hand, so no window or device is needed.
#include "platform/input/internal/sdl_input_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/app_lifecycle.h"
#include "platform/input/input.h"
#include "support/test_world.h"

namespace cc {
namespace {

// Feeds hand-made SDL events to the backend and reads the result back from the Input service of a
// test world. The fixture's helpers build one event each and return what Handle answers, true when
// the backend took the event. The tests run a frame between sending events and reading Input,
// since its state is that of the current frame. The lifecycle test at the end does without the
// fixture: it builds a world per case and gives the backend an AppLifecycle as well.
class SdlInputBackendTest : public ::testing::Test {
 protected:
  // The order of these members matters: input is installed in the world and the backend is built
  // on input, so each must come after the one it needs and is destroyed before it.
  std::unique_ptr<World> world = test::MakeWorld();
  Input& input = Input::Install(*world);
  // A 960×540-point window shown at 1920×1080 pixels (a high-DPI screen).
  SdlInputBackend backend{input,
                          {[](float x, float y) {
                             // SDL counts window points down from the top, the game counts pixels
                             // up from the bottom, so y is doubled and flipped: (100, 40) becomes
                             // (200, 1080 - 80) = (200, 1000).
                             return Vec2{x * 2, 1080 - y * 2};
                           },
                           [](float nx, float ny) {
                             return Vec2{nx * 1920, (1 - ny) * 1080};
                           }}};

  void Frame() { world->Frame(1.f / 60.f); }
  bool Press(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    return backend.Handle(e);
  }
  bool Finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    return backend.Handle(e);
  }
  bool MouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return backend.Handle(e);
  }
};

TEST_F(SdlInputBackendTest, KeysArriveByPosition) {
  const struct {
    SDL_Scancode sc;
    Key key;
  } cases[] = {
      {SDL_SCANCODE_J, Key::J},          {SDL_SCANCODE_0, Key::Alpha0},
      {SDL_SCANCODE_7, Key::Alpha7},     {SDL_SCANCODE_KP_0, Key::Keypad0},
      {SDL_SCANCODE_KP_9, Key::Keypad9}, {SDL_SCANCODE_UP, Key::UpArrow},
      {SDL_SCANCODE_RETURN, Key::Enter}, {SDL_SCANCODE_F11, Key::F11},
      {SDL_SCANCODE_AC_BACK, Key::Back},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Press(c.sc, true)) << Input::KeyName(c.key);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(c.key)) << Input::KeyName(c.key);
    Press(c.sc, false);
    Frame();
    EXPECT_FALSE(input.GetKey(c.key)) << Input::KeyName(c.key);
  }
  EXPECT_FALSE(Press(SDL_SCANCODE_CAPSLOCK, true)) << "keys the game has no name for";
  Press(SDL_SCANCODE_AC_BACK, true);
  Frame();
  EXPECT_TRUE(input.backPressed()) << "the phone's back button";
}

TEST_F(SdlInputBackendTest, FingersGetSmallIdsAndScreenPixels) {
  // SDL's finger ids can be large and arbitrary, so the backend hands out small ones in order of
  // arrival: 90817 becomes 0 and 4242 becomes 1.
  Finger(SDL_FINGERDOWN, 90817, 0.25f, 0.75f);
  Finger(SDL_FINGERDOWN, 4242, 0.5f, 0.5f);
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.FindTouch(0)->position, Vec2(480, 270)) << "y grows up from the bottom";
  EXPECT_EQ(input.FindTouch(1)->position, Vec2(960, 540));
  Finger(SDL_FINGERUP, 90817, 0.25f, 0.75f);
  // The first frame carries the lift and the second lets the ended touch go. Finger 777 then takes
  // the freed 0, while 4242, still down, keeps 1.
  Frame();
  Frame();
  Finger(SDL_FINGERDOWN, 777, 0.1f, 0.1f);
  Frame();
  EXPECT_NE(input.FindTouch(0), nullptr) << "a lifted finger's number is free again";
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Stationary);
}

TEST_F(SdlInputBackendTest, TheMouseIsMappedAndTouchMiceAreIgnored) {
  EXPECT_TRUE(MouseButton(true, 100, 40));
  Frame();
  EXPECT_EQ(input.mousePosition(), Vec2(200, 1000));
  ASSERT_EQ(input.touchCount(), 1);
  // A held left button also counts as a touch, under an id of its own, so code that reads touches
  // works with a mouse.
  EXPECT_EQ(input.touches()[0].fingerId, Input::kMouseFingerId);
  MouseButton(false, 100, 40);
  Frame();
  Frame();
  // The mouse events SDL makes up from a finger would press twice.
  EXPECT_FALSE(MouseButton(true, 10, 10, SDL_TOUCH_MOUSEID));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputBackendTest, LosingFocusReleasesEverything) {
  Press(SDL_SCANCODE_D, true);
  // Neither the key nor the finger gets an up event in this test, so only the loss of focus can
  // release them.
  Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  Frame();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_TRUE(backend.Handle(e));
  Frame();
  EXPECT_FALSE(input.GetKey(Key::D));
  // Canceled rather than Ended lets the game tell a touch that was cut off from one the player
  // lifted.
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Canceled);
}

// The window's and the phone's comings and goings reach the app lifecycle service: a leaving
// event flushes the store at once and tells the game at the next frame.
TEST(SdlLifecycleEvents, ReachTheAppLifecycle) {
  struct Case {
    const char* name;
    Uint32 type;
    Uint8 windowEvent;  // for SDL_WINDOWEVENT
    // Picks what is expected: app_leave and leftThisFrame() when true, app_return and no leaving
    // when false.
    bool leaving;
    const char* reason;
  };
  const Case cases[] = {
      {"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true, "focus_lost"},
      {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true, "minimized"},
      {"to the background", SDL_APP_WILLENTERBACKGROUND, 0, true, "will_enter_background"},
      {"low memory", SDL_APP_LOWMEMORY, 0, true, "low_memory"},
      {"focus gained", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false, "focus_gained"},
      {"restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false, "restored"},
      {"to the foreground", SDL_APP_DIDENTERFOREGROUND, 0, false, "did_enter_foreground"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps earlier cases out of the trace, which the count of exactly
    // one below relies on.
    auto world = test::MakeWorld();
    Input& input = Input::Install(*world);
    AppLifecycle& life = AppLifecycle::Install(*world);
    // The screen mapping is left empty because these window and app events carry no position to
    // convert.
    SdlInputBackend backend(input, {}, &life);
    SDL_Event e{};
    e.type = c.type;
    e.window.event = c.windowEvent;
    EXPECT_TRUE(backend.Handle(e));
    EXPECT_FALSE(life.leftThisFrame()) << "the game hears of it at the next input phase";
    world->Frame(1.f / 60.f);
    EXPECT_EQ(life.leftThisFrame(), c.leaving);
    const auto traced = test::Events(*world, c.leaving ? "app_leave" : "app_return");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find(std::string("\"reason\":\"") + c.reason + "\""), std::string::npos)
        << traced[0];
    world->Frame(1.f / 60.f);
    EXPECT_FALSE(life.leftThisFrame()) << "one frame only";
  }
  // A window is hidden and shown as it opens or switches to fullscreen: that is not leaving.
  auto world = test::MakeWorld();
  AppLifecycle& life = AppLifecycle::Install(*world);
  SdlInputBackend backend(Input::Install(*world), {}, &life);
  SDL_Event hidden{};
  hidden.type = SDL_WINDOWEVENT;
  hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
  EXPECT_FALSE(backend.Handle(hidden));
  world->Frame(1.f / 60.f);
  EXPECT_FALSE(life.leftThisFrame());
}

}  // namespace
}  // namespace cc
