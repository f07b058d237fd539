// Saved touch layouts in the real fight scenes: a touch finds each control where the layout put
// it, and the two players of a shared screen keep to their halves on any screen shape.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/pref_store.h"
#include "platform/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc {
namespace {

constexpr float kMin = 57;  // at least this screen's minimum, so the layouts load as saved

// The widget at a slash path, active or not.
RectTransform* Widget(World& world, const std::string& path) {
  const auto slash = path.find('/');
  GameObject* root = world.Find(path.substr(0, slash));
  if (!root) return nullptr;
  Transform* t = root->transform().Find(path.substr(slash + 1));
  return t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
}

void Tap(World& world, Vec2 at) {
  Input* input = world.findSystem<Input>();
  input->FeedTouch(0, TouchPhase::Began, at);
  test::Run(world, 1.0 / 60);
  input->FeedTouch(0, TouchPhase::Ended, at);
}

// Whether the fighter goes into its head strike within `seconds`.
bool StrikesUp(World& world, DinoControl& f, double seconds) {
  Animator* anim = f.GetComponent<Animator>();
  for (double t = 0; t < seconds; t += 1.0 / 60) {
    test::Run(world, 1.0 / 60);
    if (anim && anim->IsInState("HitUp")) return true;
  }
  return false;
}

// The head-strike button moved to the middle of the screen and saved: in the next fight a tap
// there strikes, and a tap where the button used to be does nothing.
TEST(TouchLayoutInFight, AMovedButtonStrikesAtItsNewPlaceOnly) {
  const Vec2 moved{960, 560};
  TouchLayout layout = TouchLayout::Default(TouchLayoutKind::OnePlayer, kMin);
  const Vec2 old = layout.place(TouchControl::HitUp).centre;
  ASSERT_TRUE(layout.MoveToward(TouchControl::HitUp, moved, kMin));

  auto world = test::MakeWorld();
  layout.Save(world->prefs());
  EngineOptions eo;
  ASSERT_TRUE(InstallEngine(*world, eo));
  ASSERT_TRUE(world->LoadSceneNow("Duel"));
  test::Run(*world, 4.3);  // past the intro
  auto* gm = world->FindObjectOfType<DinoGameManager>();
  ASSERT_TRUE(gm && gm->fighter1);
  DinoControl& player = *gm->fighter1.get();
  ASSERT_FALSE(player.isLocked);

  RectTransform* button = Widget(*world, "HUD/Controls/HitUpButton");
  ASSERT_NE(button, nullptr);
  EXPECT_NEAR(button->screenRect().center().x, moved.x, 0.5f);
  EXPECT_NEAR(button->screenRect().center().y, moved.y, 0.5f);

  Tap(*world, old);
  EXPECT_FALSE(StrikesUp(*world, player, 0.5)) << "the old place is empty";
  Tap(*world, moved);
  EXPECT_TRUE(StrikesUp(*world, player, 0.5)) << "the button's new place";
  EXPECT_TRUE(world->content().errors().empty());
}

// Each player's controls pushed against the middle of the screen, on a wide, a 16:9 and a
// tall screen: the left half's controls end at the middle, the right half's begin there.
TEST(TouchLayoutInFight, TwoPlayersLayoutsNeverCrossTheMiddle) {
  TouchLayout left = TouchLayout::Default(TouchLayoutKind::LeftHalf, kMin);
  TouchLayout right = TouchLayout::Default(TouchLayoutKind::RightHalf, kMin);
  ASSERT_TRUE(left.MoveToward(TouchControl::Stick, {5000, 700}, kMin));
  ASSERT_TRUE(left.MoveToward(TouchControl::HitRight, {5000, 215}, kMin));
  right.Mirror();  // a left-handed player 2: the buttons come to the middle
  ASSERT_TRUE(right.MoveToward(TouchControl::HitLeft, {-5000, 600}, kMin));
  const char* controls[] = {"StickArea/StickBase", "HitUpButton",    "HitDownButton",
                            "HitLeftButton",       "HitRightButton", "SkillButton"};
  struct Shape {
    int width, height;
  };
  for (Shape shape : {Shape{2560, 1080}, Shape{1920, 1080}, Shape{1280, 960}}) {
    auto world = test::MakeWorld();
    left.Save(world->prefs());
    right.Save(world->prefs());
    EngineOptions eo;
    eo.width = shape.width;
    eo.height = shape.height;
    ASSERT_TRUE(InstallEngine(*world, eo));
    ASSERT_TRUE(world->LoadSceneNow("Duel2P"));
    test::Run(*world, 4.3);
    const float middle = shape.width / 2.0f;
    float nearestLeft = 0, nearestRight = 1e9f;
    for (const char* c : controls) {
      RectTransform* a = Widget(*world, std::string("HUD/Controls/") + c);
      RectTransform* b = Widget(*world, std::string("HUD/ControlsP2/") + c);
      ASSERT_TRUE(a && b) << c;
      const Rect ra = a->screenRect(), rb = b->screenRect();
      EXPECT_LE(ra.x + ra.width, middle + 0.5f) << "player 1's " << c << " at " << shape.width;
      EXPECT_GE(rb.x, middle - 0.5f) << "player 2's " << c << " at " << shape.width;
      EXPECT_GE(ra.x, -0.5f) << c;
      EXPECT_LE(rb.x + rb.width, shape.width + 0.5f) << c;
      nearestLeft = std::max(nearestLeft, ra.x + ra.width);
      nearestRight = std::min(nearestRight, rb.x);
    }
    // On the screen the layouts were made for, they touch the middle (a wider screen spreads
    // the centres and keeps the sizes, so there they stay short of it).
    if (shape.width == 1920) {
      EXPECT_NEAR(nearestLeft, middle, 1);
      EXPECT_NEAR(nearestRight, middle, 1);
    }
    EXPECT_TRUE(world->content().errors().empty());
  }
}

// With the floating stick set, a thumb coming down anywhere in the left half brings the stick
// there and a drag from that point walks; the stick goes home when the thumb lifts. A strike
// button lights up under the finger and fades out.
TEST(TouchLayoutInFight, AFloatingStickAndFlashingButtons) {
  auto world = test::MakeWorld();
  world->prefs().SetFloat("FloatingStick", 1);
  EngineOptions eo;
  ASSERT_TRUE(InstallEngine(*world, eo));
  ASSERT_TRUE(world->LoadSceneNow("Duel"));
  test::Run(*world, 4.3);
  auto* gm = world->FindObjectOfType<DinoGameManager>();
  ASSERT_TRUE(gm && gm->fighter1);
  DinoControl& player = *gm->fighter1.get();
  RectTransform* base = Widget(*world, "HUD/Controls/StickArea/StickBase");
  ASSERT_NE(base, nullptr);
  const Vec2 home = base->screenRect().center();
  const Vec2 thumb{700, 600};  // the left half, well away from the stick's home
  Input* input = world->findSystem<Input>();
  input->FeedTouch(0, TouchPhase::Began, thumb);
  test::Run(*world, 2.0 / 60);
  EXPECT_NEAR(base->screenRect().center().x, thumb.x, 0.5f);
  EXPECT_NEAR(base->screenRect().center().y, thumb.y, 0.5f);
  input->FeedTouch(0, TouchPhase::Moved, thumb + Vec2{120, 0});
  test::Run(*world, 0.3);
  EXPECT_EQ(player.direction, 1) << "walks right from where the thumb came down";
  input->FeedTouch(0, TouchPhase::Ended, thumb + Vec2{120, 0});
  test::Run(*world, 2.0 / 60);
  EXPECT_NEAR(base->screenRect().center().x, home.x, 0.5f);

  RectTransform* flash = Widget(*world, "HUD/Controls/HitDownButton/Flash");
  ASSERT_NE(flash, nullptr);
  Image* glow = flash->GetComponent<Image>();
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->color.a, 0) << "dark until pressed";
  const Vec2 button = Widget(*world, "HUD/Controls/HitDownButton")->screenRect().center();
  input->FeedTouch(1, TouchPhase::Began, button);
  test::Run(*world, 1.0 / 60);
  EXPECT_GT(glow->color.a, 0.5f) << "lit under the finger";
  input->FeedTouch(1, TouchPhase::Ended, button);
  test::Run(*world, 0.3);
  EXPECT_EQ(glow->color.a, 0) << "faded out";
  EXPECT_TRUE(world->content().errors().empty());
}

}  // namespace
}  // namespace cc
