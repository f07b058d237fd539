// The "Controls" page played by scripted touches, keys and a pad in the real scenes: from the
// title menu through Settings to the page, a control dragged, pinched, resized by its corner
// and mirrored, saved and then found where it was put in the next fight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/dino_game_manager.h"
#include "fight/touch_layout.h"
#include "fighters/dino_control.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/internal/content_loader.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "shell/controls_editor.h"
#include "support/test_world.h"

namespace cc {
namespace {

constexpr double kFrame = 1.0 / 60;

GameObject* Object(World& world, const std::string& path) {
  const auto slash = path.find('/');
  GameObject* root = world.Find(path.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  Transform* t = root->transform().Find(path.substr(slash + 1));
  return t ? &t->gameObject() : nullptr;
}

Rect ScreenRect(World& world, const std::string& path) {
  GameObject* g = Object(world, path);
  RectTransform* rt = g ? g->GetComponent<RectTransform>() : nullptr;
  EXPECT_NE(rt, nullptr) << path;
  return rt ? rt->screenRect() : Rect{};
}

Vec2 Centre(World& world, const std::string& path) {
  return ScreenRect(world, path).center();
}

class ControlsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    world = test::MakeWorld();
    EngineOptions eo;
    ASSERT_TRUE(InstallEngine(*world, eo));
    input = world->findSystem<Input>();
  }
  // Opens the page as Settings does, and waits for its fade.
  void OpenPage(const std::string& from = "Settings") {
    world->prefs().SetString("controlsReturnScene", from);
    ASSERT_TRUE(world->LoadSceneNow("Controls"));
    test::Run(*world, 0.6);
    editor = world->FindObjectOfType<ControlsEditor>();
    ASSERT_NE(editor, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) test::Run(*world, kFrame);
  }
  void Tap(Vec2 at) {
    input->FeedTouch(0, TouchPhase::Began, at);
    Frames(1);
    input->FeedTouch(0, TouchPhase::Ended, at);
    Frames(2);
  }
  // One finger from `from` to `to` in steps, then lifted.
  void Drag(Vec2 from, Vec2 to, int finger = 0, bool lift = true) {
    input->FeedTouch(finger, TouchPhase::Began, from);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
      input->FeedTouch(finger, TouchPhase::Moved, from + (to - from) * (i / 10.0f));
      Frames(1);
    }
    if (lift) {
      input->FeedTouch(finger, TouchPhase::Ended, to);
      Frames(2);
    }
  }
  // Runs until the scene is `name` (or a few seconds went by).
  bool WaitForScene(const std::string& name) {
    for (int i = 0; i < 300 && world->sceneName() != name; ++i) Frames(1);
    test::Run(*world, 0.6);  // its opening fade
    return world->sceneName() == name;
  }
  const TouchLayout::Place& Placed(TouchLayoutKind kind, TouchControl c) {
    return editor->layout(kind).place(c);
  }

  std::unique_ptr<World> world;
  Input* input = nullptr;
  ControlsEditor* editor = nullptr;
};

// Title menu → Settings → Controls by touch; the head strike button dragged to the bottom
// middle and saved; back on Settings; in the next duel a tap there strikes and a tap where the
// button used to be does nothing.
TEST_F(ControlsPage, FromTheMenuAMovedButtonIsWhereTheNextFightFindsIt) {
  ASSERT_TRUE(world->LoadSceneNow("Menu"));
  test::Run(*world, 0.8);
  Tap(Centre(*world, "MenuUI/SettingsButton"));
  ASSERT_TRUE(WaitForScene("Settings"));
  Tap(Centre(*world, "SettingsUI/Page/ControlsButton"));
  ASSERT_TRUE(WaitForScene("Controls"));
  editor = world->FindObjectOfType<ControlsEditor>();
  ASSERT_NE(editor, nullptr);

  const std::string button = "ControlsUI/OnePlayer/HitUp";
  const Vec2 old = Centre(*world, button);
  const Vec2 target{960, 160};
  Drag(old, target);
  EXPECT_NEAR(Centre(*world, button).x, target.x, 1);
  EXPECT_NEAR(Centre(*world, button).y, target.y, 1);
  Tap(Centre(*world, "ControlsUI/Toolbar/SaveButton"));
  ASSERT_TRUE(WaitForScene("Settings")) << "Save goes back where the page was opened from";

  ASSERT_TRUE(world->LoadSceneNow("Duel"));
  test::Run(*world, 4.3);
  auto* gm = world->FindObjectOfType<DinoGameManager>();
  ASSERT_TRUE(gm && gm->fighter1);
  Animator* anim = gm->fighter1->GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  auto strikes = [&](Vec2 at) {
    Tap(at);
    for (int i = 0; i < 30; ++i, Frames(1))
      if (anim->IsInState("HitUp")) return true;
    return false;
  };
  EXPECT_FALSE(strikes(old)) << "nothing is left where the button was";
  EXPECT_TRUE(strikes(target)) << "the button is where it was saved";
  EXPECT_TRUE(world->content().errors().empty());
}

// Two fingers pinching a control shrink it down to the 9 mm minimum and no further; its corner
// handle dragged down-left does the same, and dragged up-right grows it back.
TEST_F(ControlsPage, PinchAndCornerStopAtTheMinimumSize) {
  OpenPage();
  const float min = editor->minimumSize();
  EXPECT_NEAR(min, TouchLayout::MinimumSize(UiSystem::kDefaultDpi, 1), 0.01f);

  const Vec2 stick = Centre(*world, "ControlsUI/OnePlayer/Stick");
  input->FeedTouch(0, TouchPhase::Began, stick);
  Frames(1);
  // The second finger lands on nothing, above the stick, and closes in on the first.
  Drag(stick + Vec2{0, 400}, stick + Vec2{0, 3}, 1, false);
  EXPECT_FLOAT_EQ(Placed(TouchLayoutKind::OnePlayer, TouchControl::Stick).size, min);
  const Rect shown = ScreenRect(*world, "ControlsUI/OnePlayer/Stick");
  EXPECT_NEAR(shown.width, min, 0.5f) << "drawn as held";
  // Spread again: it grows.
  for (int i = 1; i <= 10; ++i) {
    input->FeedTouch(1, TouchPhase::Moved, stick + Vec2{0, 3.f + 30 * i});
    Frames(1);
  }
  EXPECT_GT(Placed(TouchLayoutKind::OnePlayer, TouchControl::Stick).size, 4 * min);
  input->FeedTouch(1, TouchPhase::Ended, stick + Vec2{0, 303});
  input->FeedTouch(0, TouchPhase::Ended, stick);
  Frames(3);

  const Rect head = ScreenRect(*world, "ControlsUI/OnePlayer/HitUp");
  const Vec2 corner{head.x + head.width - 8, head.y + head.height - 8};
  Drag(corner, corner - Vec2{300, 300});
  EXPECT_FLOAT_EQ(Placed(TouchLayoutKind::OnePlayer, TouchControl::HitUp).size, min);
  const Rect small = ScreenRect(*world, "ControlsUI/OnePlayer/HitUp");
  const Vec2 smallCorner{small.x + small.width - 5, small.y + small.height - 5};
  Drag(smallCorner, smallCorner + Vec2{40, 40});
  EXPECT_NEAR(Placed(TouchLayoutKind::OnePlayer, TouchControl::HitUp).size, min + 80, 1);
  EXPECT_NEAR(Centre(*world, "ControlsUI/OnePlayer/HitUp").x, head.center().x, 0.5f)
      << "resizing keeps the centre";
  EXPECT_EQ(editor->layout(TouchLayoutKind::OnePlayer).Check(min), "");
}

// "Mirror for left hand" puts the stick on the right and the strike buttons on the left; saved,
// the next fight draws them so.
TEST_F(ControlsPage, MirrorForTheLeftHandPutsTheStickOnTheRight) {
  OpenPage();
  Tap(Centre(*world, "ControlsUI/Toolbar/MirrorButton"));
  EXPECT_GT(Centre(*world, "ControlsUI/OnePlayer/Stick").x, 960);
  EXPECT_LT(Centre(*world, "ControlsUI/OnePlayer/HitUp").x, 960);
  Tap(Centre(*world, "ControlsUI/Toolbar/SaveButton"));
  ASSERT_TRUE(WaitForScene("Settings"));
  ASSERT_TRUE(world->LoadSceneNow("Duel"));
  test::Run(*world, 4.3);
  EXPECT_GT(Centre(*world, "HUD/Controls/StickArea/StickBase").x, 960);
  EXPECT_LT(Centre(*world, "HUD/Controls/HitUpButton").x, 960);
}

// A corrupt stored layout: the page and the fight show the default, with one line each.
TEST_F(ControlsPage, ACorruptStoredLayoutGivesTheDefault) {
  world->prefs().SetString("touchLayout", "{\"version\":1,\"opacity\":0.8,\"controls\":{\"st");
  LogCapture log;
  OpenPage();
  const TouchLayout def = TouchLayout::Default(TouchLayoutKind::OnePlayer, editor->minimumSize());
  for (TouchControl c : {TouchControl::Stick, TouchControl::HitUp, TouchControl::Pause}) {
    EXPECT_EQ(Placed(TouchLayoutKind::OnePlayer, c).centre.x, def.place(c).centre.x);
    EXPECT_EQ(Placed(TouchLayoutKind::OnePlayer, c).size, def.place(c).size);
  }
  EXPECT_EQ(log.Count("\"touchLayout\""), 1);
  ASSERT_TRUE(world->LoadSceneNow("Duel"));
  test::Run(*world, 0.2);
  EXPECT_EQ(log.Count("\"touchLayout\""), 2);
  EXPECT_NEAR(Centre(*world, "HUD/Controls/HitUpButton").x, def.place(TouchControl::HitUp).centre.x,
              0.5f);
}

// The pause panel of the two-player duel opens the page on the two players' halves; each half's
// controls stay in that half however far a finger drags them; Cancel goes back to the duel
// without saving.
TEST_F(ControlsPage, TwoPlayersHalvesStayApartAndCancelKeepsTheStore) {
  ASSERT_TRUE(world->LoadSceneNow("Duel2P"));
  test::Run(*world, 4.3);
  input->FeedKey(Key::Escape, true);
  // Paused: game time stands still, so these are frames of real time.
  auto realFrames = [&](int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.f / 60);
  };
  realFrames(1);
  input->FeedKey(Key::Escape, false);
  realFrames(2);
  auto tapPaused = [&](const std::string& path) {
    const Vec2 at = Centre(*world, path);
    input->FeedTouch(0, TouchPhase::Began, at);
    realFrames(1);
    input->FeedTouch(0, TouchPhase::Ended, at);
    realFrames(2);
  };
  tapPaused("Panels/PausePanel/Main/SettingsButton");
  tapPaused("Panels/PausePanel/SettingsPage/ControlsButton");
  ASSERT_TRUE(WaitForScene("Controls"));
  editor = world->FindObjectOfType<ControlsEditor>();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(Object(*world, "ControlsUI/TwoPlayers")->activeSelf());
  Drag(Centre(*world, "ControlsUI/TwoPlayers/Left/Stick"), {1900, 700});
  Drag(Centre(*world, "ControlsUI/TwoPlayers/Right/HitLeft"), {20, 600});
  const Rect left = ScreenRect(*world, "ControlsUI/TwoPlayers/Left/Stick");
  const Rect right = ScreenRect(*world, "ControlsUI/TwoPlayers/Right/HitLeft");
  EXPECT_NEAR(left.x + left.width, 960, 1) << "up to the middle, not past it";
  EXPECT_NEAR(right.x, 960, 1);
  Tap(Centre(*world, "ControlsUI/Toolbar/CancelButton"));
  ASSERT_TRUE(WaitForScene("Duel2P"));
  EXPECT_FALSE(world->prefs().HasKey("touchLayoutP1"));
  EXPECT_FALSE(world->prefs().HasKey("touchLayoutP2"));
}

// Without a touch screen: the keys focus a control, Enter picks it up, the arrows move it and
// E grows it, Enter puts it down; a pad does the same with the d-pad, a shoulder and A; Escape
// then leaves without saving.
TEST_F(ControlsPage, KeysAndAPadMoveAndSizeAControl) {
  OpenPage();
  UiSystem* ui = world->findSystem<UiSystem>();
  const TouchLayout::Place before = Placed(TouchLayoutKind::OnePlayer, TouchControl::Skill);
  input->FeedKey(Key::Tab, true);  // the focus shows
  Frames(1);
  input->FeedKey(Key::Tab, false);
  Frames(1);
  ui->Focus(Object(*world, "ControlsUI/OnePlayer/Skill"));
  input->FeedKey(Key::Enter, true);
  Frames(1);
  input->FeedKey(Key::Enter, false);
  Frames(1);
  ASSERT_TRUE(Object(*world, "ControlsUI/Toolbar/KeyHint")->activeSelf()) << "picked up";
  input->FeedKey(Key::UpArrow, true);
  test::Run(*world, 0.25);
  input->FeedKey(Key::UpArrow, false);
  input->FeedKey(Key::E, true);
  test::Run(*world, 0.25);
  input->FeedKey(Key::E, false);
  Frames(1);
  const TouchLayout::Place moved = Placed(TouchLayoutKind::OnePlayer, TouchControl::Skill);
  EXPECT_GT(moved.centre.y, before.centre.y + 60);
  EXPECT_FLOAT_EQ(moved.centre.x, before.centre.x) << "the arrows move no focus";
  EXPECT_GT(moved.size, before.size + 20);
  input->FeedKey(Key::Enter, true);
  Frames(1);
  input->FeedKey(Key::Enter, false);
  Frames(1);
  EXPECT_FALSE(Object(*world, "ControlsUI/Toolbar/KeyHint")->activeSelf()) << "put down";
  EXPECT_EQ(world->sceneName(), "Controls");

  // The pad: A picks the focused control up, the d-pad moves it, the left shoulder shrinks it.
  input->FeedGamepadConnected(0, true);
  ui->Focus(Object(*world, "ControlsUI/OnePlayer/Pause"));
  const TouchLayout::Place pause = Placed(TouchLayoutKind::OnePlayer, TouchControl::Pause);
  auto press = [&](GamepadButton b, bool down) {
    input->FeedGamepadButton(0, static_cast<int>(b), down);
  };
  press(GamepadButton::A, true);
  Frames(1);
  press(GamepadButton::A, false);
  Frames(1);
  press(GamepadButton::DpadLeft, true);
  test::Run(*world, 0.25);
  press(GamepadButton::DpadLeft, false);
  press(GamepadButton::LeftShoulder, true);
  test::Run(*world, 0.5);
  press(GamepadButton::LeftShoulder, false);
  press(GamepadButton::A, true);
  Frames(1);
  press(GamepadButton::A, false);
  Frames(1);
  const TouchLayout::Place padMoved = Placed(TouchLayoutKind::OnePlayer, TouchControl::Pause);
  EXPECT_LT(padMoved.centre.x, pause.centre.x - 60);
  EXPECT_FLOAT_EQ(padMoved.size, editor->minimumSize());
  EXPECT_FALSE(Object(*world, "ControlsUI/Toolbar/KeyHint")->activeSelf());

  input->FeedKey(Key::Escape, true);
  Frames(1);
  input->FeedKey(Key::Escape, false);
  ASSERT_TRUE(WaitForScene("Settings"));
  EXPECT_FALSE(world->prefs().HasKey("touchLayout")) << "Escape does not save";
}

}  // namespace
}  // namespace cc
