// The touch stick: eight-way grid, dead zone, the finger it follows, the skill button.
#include <gtest/gtest.h>

#include "fight/fight_fixture.h"
#include "fight/joystick_controller.h"
#include "fighters/dino_ai.h"
#include "platform/input/input.h"
#include "platform/transform.h"

namespace cc::test {
namespace {

constexpr Vec2 kBase{200, 200};

class JoystickTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    input = &Input::Install(*w);
    GameObject* area = w->CreateObject("StickArea");
    area->transform().localPosition = {kBase.x, kBase.y, 0};
    GameObject* base = w->CreateObject("Base", area);
    knob = w->CreateObject("Knob", area);
    skill = w->CreateObject("SkillButton");
    stick = area->AddComponent<JoystickController>();
    stick->joystickContainer = base;
    stick->joystick = knob;
    stick->skillButton = skill;
    fighter = MakeFighter("Rex");
    stick->fighter = fighter;
    Frames(1);  // first ticks
  }
  // Holds one finger at base + offset for a frame.
  void Hold(Vec2 offset) {
    input->FeedTouch(0, TouchPhase::Began, kBase + offset);
    stick->OnPointerDown({0, kBase + offset});
    Frames(1);
  }
  Vec2 Knob() const { return knob->transform().position().xy(); }

  Input* input = nullptr;
  JoystickController* stick = nullptr;
  DinoControl* fighter = nullptr;
  GameObject* knob = nullptr;
  GameObject* skill = nullptr;
};

struct StickCase {
  const char* name;
  Vec2 offset;
  float direction;  // after the frame
  bool ducking;
  Vec2 knob;  // knob offset from the base
};

class StickTable : public JoystickTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickTable, DragGivesTheTableCommand) {
  const StickCase& c = GetParam();
  fighter->Duck();
  fighter->direction = 0.5f;  // neither Walk nor Stop would leave this
  Hold(c.offset);
  EXPECT_EQ(fighter->direction, c.direction);
  EXPECT_EQ(fighter->CheckDuck(), c.ducking);
  EXPECT_EQ(Knob(), kBase + c.knob);
}

INSTANTIATE_TEST_SUITE_P(
    EightWays, StickTable,
    ::testing::Values(
        StickCase{"Right", {100, 0}, 1, false, {50, 0}},
        StickCase{"Left", {-100, 0}, -1, false, {-50, 0}},
        StickCase{"UpIsStopAndJump", {0, 100}, 0, false, {0, 50}},
        StickCase{"DownIsStopAndDuck", {0, -100}, 0, true, {0, -50}},
        StickCase{"UpLeftAt45Degrees", {-70, 70}, -1, false, {-50, 50}},
        StickCase{"DownRightNeverWalks", {80, -80}, 0, true, {50, -50}},
        StickCase{"DownLeftNeverWalks", {-60, -60}, 0, true, {-50, -50}},
        // A minor share of exactly one half rounds to 0: purely horizontal.
        StickCase{"HalfShareUpIsHorizontal", {100, 50}, 1, false, {50, 0}},
        StickCase{"HalfShareDownIsHorizontal", {100, -50}, 1, false, {50, 0}},
        StickCase{"OverHalfShareIsDiagonal", {100, 51}, 1, false, {50, 50}},
        StickCase{"OverHalfShareDownDucks", {-100, -51}, 0, true, {-50, -50}},
        StickCase{"HalfShareOfVerticalIsVertical", {50, -100}, 0, true, {0, -50}},
        // Reach 25 or less from the control's own position: centred, stopped, un-ducked.
        StickCase{"InsideDeadZone", {10, 10}, 0, false, {0, 0}},
        StickCase{"OnTheDeadZoneEdge", {25, 0}, 0, false, {0, 0}},
        StickCase{"JustOutsideDeadZone", {26, 0}, 1, false, {50, 0}},
        StickCase{"DeadZoneDownStillUnDucks", {0, -20}, 0, false, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimplifiedGridder, RoundsHalvesToEven) {
  const std::pair<float, int> cases[] = {{0.5f, 0},   {1.5f, 2},  {2.5f, 2},    {-0.5f, 0},
                                         {-1.5f, -2}, {0.51f, 1}, {-0.51f, -1}, {0.49f, 0},
                                         {1.f, 1},    {-1.f, -1}, {0.f, 0}};
  for (auto [value, expected] : cases)
    EXPECT_EQ(JoystickController::SimplifiedGridder(value), expected) << value;
}

TEST_F(JoystickTest, ReleasedStickStopsAndUnDucksEvenALockedFighter) {
  Hold({-100, -100});
  ASSERT_TRUE(fighter->CheckDuck());
  input->FeedTouch(0, TouchPhase::Ended, kBase + Vec2{-100, -100});
  stick->OnPointerUp({0, kBase});
  EXPECT_EQ(Knob(), kBase);
  Frames(1);
  EXPECT_FALSE(fighter->CheckDuck());
  fighter->direction = 1;
  fighter->isLocked = true;
  Frames(1);
  EXPECT_EQ(fighter->direction, 0);
}

TEST_F(JoystickTest, FollowsTheFingerNearestToWhereTheStickWasLastFrame) {
  // The older finger, the primary pointer, presses a button down-left of the stick; the stick's
  // finger is the second one, to the right of the base.
  input->FeedTouch(0, TouchPhase::Began, {50, 150});
  input->FeedTouch(1, TouchPhase::Began, kBase + Vec2{100, 0});
  stick->OnPointerDown({1, kBase + Vec2{100, 0}});
  Frames(1);
  ASSERT_EQ(input->touchCount(), 2);
  EXPECT_EQ(fighter->direction, 1);
  EXPECT_EQ(Knob(), kBase + Vec2(50, 0));
  // The stick's finger moves up a little; it is still the nearest to last frame's point.
  input->FeedTouch(1, TouchPhase::Moved, kBase + Vec2{90, 80});
  Frames(1);
  EXPECT_EQ(fighter->direction, 1);
  EXPECT_EQ(Knob(), kBase + Vec2(50, 50));
}

// Two players on one screen, a stick each. Player 1's finger went down first, so it is the
// primary pointer; player 2's stick must still measure player 2's finger, from its own centre.
class TwoSticksTest : public JoystickTest {
 protected:
  static constexpr Vec2 kBase2{1200, 200};
  void SetUp() override {
    JoystickTest::SetUp();
    GameObject* area = w->CreateObject("StickArea2");
    area->transform().localPosition = {kBase2.x, kBase2.y, 0};
    GameObject* base = w->CreateObject("Base2", area);
    knob2 = w->CreateObject("Knob2", area);
    stick2 = area->AddComponent<JoystickController>();
    stick2->joystickContainer = base;
    stick2->joystick = knob2;
    fighter2 = MakeFighter("Trike");
    stick2->fighter = fighter2;
    Frames(1);
  }
  void Press(JoystickController* s, int finger, Vec2 at) {
    input->FeedTouch(finger, TouchPhase::Began, at);
    s->OnPointerDown({finger, at});
  }
  JoystickController* stick2 = nullptr;
  DinoControl* fighter2 = nullptr;
  GameObject* knob2 = nullptr;
};

struct SecondFingerCase {
  const char* name;
  Vec2 offset;      // player 2's finger from player 2's stick centre
  float direction;  // of player 2's fighter
  Vec2 knob;        // player 2's knob offset from its base
};

TEST_F(TwoSticksTest, EachStickMeasuresTheFingerThatPressedIt) {
  const SecondFingerCase cases[] = {
      {"in the dead zone, 3 px right", {3, 0}, 0, {0, 0}},
      {"in the dead zone, 20 px up", {0, 20}, 0, {0, 0}},
      {"deflected right", {100, 0}, 1, {50, 0}},
      {"deflected left", {-100, 0}, -1, {-50, 0}},
  };
  for (const SecondFingerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Press(stick, 0, kBase + Vec2{-100, 0});  // player 1 walks left
    Frames(1);
    Press(stick2, 1, kBase2 + c.offset);
    Frames(1);
    EXPECT_EQ(fighter->direction, -1);
    EXPECT_EQ(Knob(), kBase + Vec2(-50, 0));
    EXPECT_EQ(fighter2->direction, c.direction);
    EXPECT_EQ(knob2->transform().position().xy(), kBase2 + c.knob);
    // Player 2 drags past player 1's stick side and back: each stick keeps its own finger.
    input->FeedTouch(1, TouchPhase::Moved, kBase + Vec2{-80, 10});
    input->FeedTouch(0, TouchPhase::Moved, kBase2 + c.offset);
    Frames(1);
    EXPECT_EQ(fighter2->direction, -1);
    EXPECT_EQ(fighter->direction, 1);
    for (int finger : {0, 1}) input->FeedTouch(finger, TouchPhase::Ended, {});
    stick->OnPointerUp({0, {}});
    stick2->OnPointerUp({1, {}});
    Frames(2);
  }
}

TEST_F(JoystickTest, DisabledStickIssuesNothingButTheButtonsWork) {
  stick->enableJoystick = false;
  fighter->direction = 1;
  Frames(2);
  EXPECT_EQ(fighter->direction, 1);
  Hold({0, -100});
  EXPECT_FALSE(fighter->CheckDuck());
  fighter->stats->curSkill = fighter->stats->skill;
  Frames(1);
  EXPECT_TRUE(skill->activeSelf());
}

// An idle stick stops its fighter every frame, which would leave a fighter the computer plays
// rooted to the spot; switched back to the player, the stick steers again.
TEST_F(JoystickTest, LeavesAFighterTheComputerPlaysToTheComputer) {
  DinoAI* ai = fighter->GetComponent<DinoAI>();
  if (!ai) ai = fighter->gameObject().AddComponent<DinoAI>();
  ai->enabled = true;
  fighter->direction = 1;
  Frames(1);
  EXPECT_EQ(fighter->direction, 1);
  ai->enabled = false;
  Frames(1);
  EXPECT_EQ(fighter->direction, 0);
}

TEST_F(JoystickTest, SkillButtonShowsExactlyWhileTheMeterIsFull) {
  fighter->stats->curSkill = 99;
  Frames(1);
  EXPECT_FALSE(skill->activeSelf());
  fighter->stats->curSkill = 100;
  Frames(1);
  EXPECT_TRUE(skill->activeSelf());
}

TEST_F(JoystickTest, WithoutAFighterNothingChanges) {
  stick->fighter.reset();
  skill->SetActive(true);
  fighter->direction = 1;
  Hold({0, -100});
  EXPECT_TRUE(skill->activeSelf());
  EXPECT_EQ(fighter->direction, 1);
  EXPECT_EQ(Knob(), kBase);  // the knob object starts at the area's origin
}

// A floating stick comes down where the thumb lands, reads the drag from there, and goes home
// when the thumb lifts.
TEST_F(JoystickTest, AFloatingStickComesToTheThumbAndGoesHome) {
  stick->floating = true;
  GameObject* base = stick->joystickContainer.get();
  const Vec2 thumb = kBase + Vec2{300, 120};
  input->FeedTouch(0, TouchPhase::Began, thumb);
  stick->OnPointerDown({0, thumb});
  Frames(1);
  EXPECT_EQ(base->transform().position().xy(), thumb);
  EXPECT_EQ(fighter->direction, 0) << "a thumb at rest on the stick's own centre";
  input->FeedTouch(0, TouchPhase::Moved, thumb + Vec2{100, 0});
  Frames(1);
  EXPECT_EQ(fighter->direction, 1);
  EXPECT_EQ(Knob(), (thumb + Vec2{50, 0}));
  input->FeedTouch(0, TouchPhase::Ended, thumb + Vec2{100, 0});
  stick->OnPointerUp({0, thumb + Vec2{100, 0}});
  Frames(1);
  EXPECT_EQ(base->transform().position().xy(), kBase);
  EXPECT_EQ(Knob(), kBase);
  EXPECT_EQ(fighter->direction, 0);
}

}  // namespace
}  // namespace cc::test
