// Animator playback against small controllers in tests/data/anim: transitions, exit times,
// events, curves, blends, rebinding, parameter complaints, and the frame order of the service.
#include "platform/anim/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/internal/content_loader.h"
#include "platform/log.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc {

// Records the clip events it receives.
class EventProbe : public Component {
 public:
  std::vector<std::string> calls;
  void Mark(std::string what) { calls.push_back(std::move(what)); }
};
// Registers the method under the name "Mark". Clip events reach a component by operation name, so
// renaming it here without the clip files would leave the events unhandled.
CC_TEST_COMPONENT(EventProbe) {
  r.Op("Mark", &EventProbe::Mark);
}

// Stands in for the render library's sprite component: the animator finds it by its
// registered name and writes its "color" field.
class FakeSpriteRenderer : public Component {
 public:
  Color color;
};
namespace {
void RegisterFakeSprite(TypeBuilder<FakeSpriteRenderer>& r) {
  r.Field("color", &FakeSpriteRenderer::color);
}
// Exists only for its initializer, which registers the component during static initialization,
// before a test can look it up or load a scene naming it. The attribute silences the warning about
// a variable nobody reads.
[[maybe_unused]] const bool kFakeSpriteRegistered =
    detail::DeclareComponent<FakeSpriteRenderer>("SpriteRenderer", &RegisterFakeSprite);
}  // namespace

// Sets a trigger from its frame tick and notes the state its late tick sees.
class FrameOrderProbe : public Component {
 public:
  // Must be set before the first frame runs: the late tick dereferences it without a check.
  Animator* animator = nullptr;
  bool fire = false;
  std::string seenLate;
  void OnUpdate() override {
    if (fire) animator->SetTrigger("hit");
    // Makes the request last one frame, so a later frame does not set the trigger again.
    fire = false;
  }
  void OnLateUpdate() override { seenLate = animator->currentStateName(); }
};
CC_TEST_COMPONENT(FrameOrderProbe) {}

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatNear;

constexpr float kFrame = 1.f / 60.f;

class AnimatorTest : public ::testing::Test {
 protected:
  // Builds the hierarchy the clips address by path, such as Body/Arm. The rest pose is
  // deliberately uneven (body at 0.2, 0.3, arm at 10 degrees, stars off), so a property returned
  // to its pose can be told from one left at zero or at a clip's value.
  void SetUp() override {
    world = MakeWorld({.contentRoot = CC_TEST_DATA_DIR "/anim"});
    AnimationSystem::Install(*world);
    rig = world->CreateObject("Rig");
    body = world->CreateObject("Body", rig);
    arm = world->CreateObject("Arm", body);
    stars = world->CreateObject("Stars", rig);
    stars->SetActive(false);
    body->transform().localPosition = {0.2f, 0.3f, 0};
    arm->transform().localRotation = 10;
    sprite = body->AddComponent<FakeSpriteRenderer>();
    probe = rig->AddComponent<EventProbe>();
  }

  // Adds an animator to the given object, or to the rig by default, and gives it a controller. The
  // object owns the component, so the reference holds only while that object lives. No update runs
  // here: a test that wants the starting state entered first calls Update(0), which passes no
  // time.
  Animator& Animate(const std::string& controllerPath, GameObject* on = nullptr) {
    auto* a = (on ? on : rig)->AddComponent<Animator>();
    a->controller = Asset<AnimatorController>(controllerPath);
    return *a;
  }
  static void Step(Animator& a, float dt, int times) {
    for (int i = 0; i < times; ++i) a.Update(dt);
  }
  float armRotation() const { return arm->transform().localRotation; }

  std::unique_ptr<World> world;
  GameObject* rig = nullptr;
  GameObject* body = nullptr;
  GameObject* arm = nullptr;
  GameObject* stars = nullptr;
  FakeSpriteRenderer* sprite = nullptr;
  EventProbe* probe = nullptr;
};

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTakesIt) {
  Animator& a = Animate("basic.controller.json");
  a.Update(0);
  EXPECT_EQ(a.currentStateName(), "Idle");

  a.SetTrigger("hit");
  a.ResetTrigger("hit");
  a.Update(kFrame);
  EXPECT_TRUE(a.IsInState("Idle")) << "a reset trigger fires nothing";

  a.SetTrigger("hit");
  EXPECT_TRUE(a.GetTrigger("hit"));
  a.Update(kFrame);
  EXPECT_TRUE(a.IsInState("Hit"));
  EXPECT_FALSE(a.GetTrigger("hit"));
  EXPECT_THAT(probe->calls, ElementsAre("start")) << "the entry event fires on entering";

  // Set again where no transition takes it: it waits, and plays the attack once more when
  // the controller is back in Idle.
  a.SetTrigger("hit");
  // The attack lasts 0.5 s, or 30 frames, and the update that entered it left it at time 0. After
  // 29 frames it stands at about 0.483 s, still short of its end; the next update reaches 0.5 s
  // and takes the exit. That update does not also use the waiting trigger, so the second attack
  // starts one update later.
  Step(a, kFrame, 29);
  EXPECT_TRUE(a.IsInState("Hit"));
  EXPECT_TRUE(a.GetTrigger("hit"));
  a.Update(kFrame);
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_TRUE(a.GetTrigger("hit"));
  a.Update(kFrame);
  EXPECT_TRUE(a.IsInState("Hit"));
  EXPECT_FALSE(a.GetTrigger("hit"));
}

TEST_F(AnimatorTest, AnyStateTransitionsAndReentry) {
  Animator& a = Animate("basic.controller.json");
  a.Update(0);
  a.SetBool("stunned", true);
  a.Update(kFrame);
  EXPECT_TRUE(a.IsInState("Stun"));
  // The any-state transition still holds but may not restart its own state.
  Step(a, 0.1f, 3);
  EXPECT_TRUE(a.IsInState("Stun"));
  // Entering left the state at 0, then three steps of 0.1 s at speed 2 add 0.6. A restart by the
  // transition that still holds would show as a smaller value.
  EXPECT_NEAR(a.normalizedTime(), 0.6f, 1e-4f) << "Stun plays at speed 2";

  a.SetTrigger("dead");
  a.Update(kFrame);
  EXPECT_TRUE(a.IsInState("Dead")) << "any-state transitions leave every state";
  // Cleared before the next step, since the any-state transition on this bool would otherwise
  // still hold and could pull the animator out of Dead.
  a.SetBool("stunned", false);
  Step(a, 0.1f, 5);
  EXPECT_TRUE(a.IsInState("Dead"));

  // "again" may re-enter its own state: each trigger restarts the attack from its start.
  a.SetTrigger("again");
  a.Update(kFrame);
  EXPECT_TRUE(a.IsInState("Hit"));
  // Moves 0.2 s into the 0.5 s clip, to 0.4 of its length, so that a return to 0 is visible.
  // Clearing the calls then drops the "start" of the first entry, leaving room for that of the
  // re-entry alone.
  a.Update(0.2f);
  probe->calls.clear();
  a.SetTrigger("again");
  a.Update(kFrame);
  EXPECT_TRUE(a.IsInState("Hit"));
  // Exactly 0 although the update was a whole frame long: the step that takes a transition is not
  // added to the new state's time.
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.f);
  EXPECT_THAT(probe->calls, ElementsAre("start"));
}

TEST_F(AnimatorTest, ExitTimeOfAOneShotClipWhateverTheStep) {
  struct Case {
    float step;
    // The smallest number of steps whose sum reaches 0.5 s: 5 of 0.1, 2 of 0.25, or a single step
    // of 3, which overshoots. Sums that are rounded, such as 30 frames of 1/60, must still count
    // as reaching the end.
    int stepsToEnd;  // the clip lasts 0.5 s
  };
  for (Case c : {Case{kFrame, 30}, Case{0.1f, 5}, Case{0.25f, 2}, Case{0.5f, 1}, Case{3.f, 1}}) {
    SCOPED_TRACE(c.step);
    // A fresh copy for each case keeps time and triggers from carrying over. The rig itself has no
    // animator in this test, so the copy gets just the one added below.
    GameObject* g = world->Instantiate(*rig);
    Animator& a = Animate("basic.controller.json", g);
    a.SetTrigger("hit");
    a.Update(0);
    ASSERT_TRUE(a.IsInState("Hit"));
    // Runs no step at all when a single one reaches the end, so the check below then sees the
    // state as it was entered.
    Step(a, c.step, c.stepsToEnd - 1);
    EXPECT_TRUE(a.IsInState("Hit"));
    a.Update(c.step);
    EXPECT_TRUE(a.IsInState("Idle"));
  }
}

TEST_F(AnimatorTest, ExitTimeBelowOneOnALoopWaitsForTheNextPass) {
  Animator& a = Animate("events.controller.json");
  Step(a, 0.1f, 6);  // 0.6 of the loop: just past the exit time
  a.SetTrigger("go");
  // The exit time is 0.5 of the loop. The trigger came at 0.6, after that moment had passed, so it
  // has to wait through the wrap at 1.0 until the position reads 1.5.
  Step(a, 0.1f, 8);  // up to 1.4
  EXPECT_TRUE(a.IsInState("Loop"));
  EXPECT_TRUE(a.GetTrigger("go"));
  a.Update(0.1f);  // 1.5: the exit moment of the second pass
  EXPECT_TRUE(a.IsInState("Done"));
  EXPECT_FALSE(a.GetTrigger("go"));
}

TEST_F(AnimatorTest, LoopingEventsFireOnceEachInOrderWhateverTheStep) {
  // Events at 0 a, 0.25 b, 0.5 c and d, 1 e in a looping one-second clip, played 2.5 s.
  const std::vector<std::string> expected = {"a", "b", "c", "d", "e", "a", "b",
                                             "c", "d", "e", "a", "b", "c", "d"};
  struct Case {
    const char* name;
    std::vector<float> steps;
  };
  // Each list adds up to 2.5 s, for example 8 × 0.3 + 0.1. That lands right on "c" and "d" of the
  // third pass, so an event at the very end of a step counts as reached, even when the sum carries
  // rounding error.
  std::vector<Case> cases = {
      {"frames", std::vector<float>(150, kFrame)},
      {"tenths", std::vector<float>(25, 0.1f)},
      {"halves", std::vector<float>(5, 0.5f)},
      {"over a loop", {1.25f, 1.25f}},
      {"one huge step", {2.5f}},
      {"uneven", {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.1f}},
  };
  Animator& a = Animate("events.controller.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Returns the loop to time 0, so the first update of the case fires "a" again. The calls are
    // cleared afterwards, so that only this case's events are compared.
    a.Rebind();
    probe->calls.clear();
    for (float s : c.steps) a.Update(s);
    EXPECT_THAT(probe->calls, ElementsAreArray(expected));
  }
}

TEST_F(AnimatorTest, OneShotEventsFireOnceAndNoMore) {
  Animator& a = Animate("events.controller.json");
  a.SetTrigger("once");
  a.Update(0);  // Loop's start event, then Once's
  ASSERT_TRUE(a.IsInState("Once"));
  a.Update(10);
  a.Update(10);
  // The first "a" is from Loop, entered and left within the zero-length update, and the second
  // from Once. The first long step passes b to e together; the second finds the clip already ended
  // and adds nothing.
  EXPECT_THAT(probe->calls, ElementsAre("a", "a", "b", "c", "d", "e"));
}

TEST_F(AnimatorTest, AnEventNoComponentHandlesIsReportedOnce) {
  GameObject* mute = world->CreateObject("Mute");
  LogCapture log;
  Animator& a = Animate("events.controller.json", mute);
  // Three seconds of a one-second loop, so the same five events go unanswered pass after pass, yet
  // the log may hold one complaint.
  Step(a, 0.3f, 10);
  EXPECT_EQ(log.Count("operation Mark"), 1);
  EXPECT_TRUE(log.Contains("clips/events.clip.json"));
  EXPECT_TRUE(probe->calls.empty()) << "events go to the animator's own object only";
}

TEST_F(AnimatorTest, CurvesInterpolateAndHoldTheirEnds) {
  Animator& a = Animate("basic.controller.json");
  a.Update(0);
  EXPECT_FLOAT_EQ(body->transform().localPosition.y, 0.f);
  a.Update(0.25f);
  // The curve climbs from 0 to 0.1 over the first half second, so a quarter second gives half of
  // that, 0.05. The body's own 0.3 plays no part, as the clip sets y outright.
  EXPECT_FLOAT_EQ(body->transform().localPosition.y, 0.05f);
  a.Update(0.25f);
  EXPECT_FLOAT_EQ(body->transform().localPosition.y, 0.1f);
  a.Update(0.75f);  // wraps to 0.25 of the second loop
  EXPECT_NEAR(body->transform().localPosition.y, 0.05f, 1e-5f);
  EXPECT_FLOAT_EQ(body->transform().localPosition.x, 0.2f) << "x is not animated";

  a.SetTrigger("hit");
  // Takes the transition without spending time, so the steps that follow add up to exact clip
  // times: 0.125, 0.25 and 0.45 s. The last 0.05 s then reaches the end at 0.5 s.
  a.Update(0);
  a.Update(0.125f);
  EXPECT_FLOAT_EQ(armRotation(), -45.f);
  EXPECT_FLOAT_EQ(arm->transform().localScale.x, 1.25f);
  a.Update(0.125f);
  EXPECT_FLOAT_EQ(armRotation(), -90.f);
  a.Update(0.2f);
  EXPECT_NEAR(armRotation(), -42.f, 1e-4f);
  // Back in Idle, which leaves the arm alone: the arm returns to its pose.
  a.Update(0.05f);
  ASSERT_TRUE(a.IsInState("Idle"));
  EXPECT_FLOAT_EQ(armRotation(), 10.f);
  EXPECT_FLOAT_EQ(arm->transform().localScale.x, 1.f);
}

TEST_F(AnimatorTest, ActiveIsSteppedAndColourIsBlended) {
  Animator& a = Animate("basic.controller.json");
  a.SetTrigger("dead");
  a.Update(0);
  ASSERT_TRUE(a.IsInState("Dead"));
  EXPECT_TRUE(stars->activeSelf());
  a.Update(0.49f);
  EXPECT_TRUE(stars->activeSelf());
  // Green falls steadily from 1 to 0.5 over half a second, which gives 0.51 at 0.49 s. The active
  // flag cannot be blended: it keeps the value of the last key passed and switches only at 0.5 s.
  EXPECT_NEAR(sprite->color.g, 0.51f, 1e-5f);
  a.Update(0.01f);
  EXPECT_FALSE(stars->activeSelf());
  EXPECT_NEAR(sprite->color.r, 1.f, 1e-6f);
  EXPECT_NEAR(sprite->color.g, 0.5f, 1e-5f);
  EXPECT_NEAR(sprite->color.b, 0.5f, 1e-5f);
  EXPECT_NEAR(sprite->color.a, 0.75f, 1e-5f);
}

TEST_F(AnimatorTest, RebindRestoresPoseStateAndClearsTriggers) {
  Animator& a = Animate("basic.controller.json");
  a.SetTrigger("hit");
  a.Update(0);
  a.Update(0.25f);
  ASSERT_FLOAT_EQ(armRotation(), -90.f);
  // Set during the attack, where no transition takes it, so it is still pending when Rebind has to
  // clear it.
  a.SetTrigger("hit");
  a.SetBool("stunned", false);

  a.Rebind();
  EXPECT_FLOAT_EQ(armRotation(), 10.f) << "the pose comes back at once";
  EXPECT_FLOAT_EQ(arm->transform().localScale.x, 1.f);
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.f);
  EXPECT_FALSE(a.GetTrigger("hit"));
  // Runs the transitions once more: a trigger that had survived would start the attack here.
  a.Update(0);
  EXPECT_TRUE(a.IsInState("Idle")) << "the cleared trigger plays no attack";

  a.SetTrigger("dead");
  // This update only enters Dead, at time 0; the next one moves 0.2 s into it, far enough to tint
  // the sprite.
  a.Update(0.2f);
  a.Update(0.2f);
  ASSERT_TRUE(stars->activeSelf());
  ASSERT_NE(sprite->color, Color::White());
  a.Rebind();
  a.Update(0);
  EXPECT_TRUE(a.IsInState("Idle"));
  EXPECT_FALSE(stars->activeSelf());
  EXPECT_EQ(sprite->color, Color::White());
  // Not the pose's 0.3: the update after Rebind already plays Idle, whose curve starts at 0.
  EXPECT_FLOAT_EQ(body->transform().localPosition.y, 0.f);
}

TEST_F(AnimatorTest, OneDimensionalBlend) {
  // forward (x = 1) at 1, stand (arm at 45) at 0, back (x = -1) at -1; the pose has x 0.2
  // and the arm at 10, which a clip that leaves the property alone contributes.
  struct Case {
    float direction, x, arm;
  };
  Animator& a = Animate("blend.controller.json");
  // Between two clips the weights follow the distance: at -0.5 back and stand count half each, so
  // x is 0.5 × -1 + 0.5 × 0.2 = -0.4 and the arm 0.5 × 10 + 0.5 × 45 = 27.5. Beyond the outer
  // clips the value is held, so -2 acts as -1 and 3 as 1.
  for (Case c : {Case{-2, -1, 10}, Case{-1, -1, 10}, Case{-0.5f, -0.4f, 27.5f}, Case{0, 0.2f, 45},
                 Case{0.5f, 0.6f, 27.5f}, Case{1, 1, 10}, Case{3, 1, 10}}) {
    SCOPED_TRACE(c.direction);
    a.SetFloat("direction", c.direction);
    a.Update(0);
    EXPECT_NEAR(body->transform().localPosition.x, c.x, 1e-5f);
    EXPECT_NEAR(armRotation(), c.arm, 1e-4f);
  }
  // Events come from the clip that weighs most, at that clip's pace.
  a.Rebind();
  a.SetFloat("direction", 0.9f);
  probe->calls.clear();
  Step(a, 0.05f, 20);
  // Back now weighs 0.9, stand 0.1 and forward nothing, so the events change over to the back
  // clip.
  a.SetFloat("direction", -0.9f);
  Step(a, 0.05f, 20);
  EXPECT_THAT(probe->calls, ElementsAre("forward", "forward", "back"));
}

TEST_F(AnimatorTest, MissingParametersAreReportedOncePerNameAndChangeNothing) {
  Animator& a = Animate("basic.controller.json");
  a.Update(0);
  // Opened after the first update, so it captures what the parameter calls below report.
  LogCapture log;
  a.SetBool("missingFromTest", true);
  a.SetBool("missingFromTest", false);
  a.SetTrigger("missingFromTest");
  EXPECT_FALSE(a.GetBool("missingFromTest"));
  EXPECT_EQ(a.ParameterId("missingFromTest"), -1);
  // Five calls, setters and getters of different kinds, give one line: the complaint is counted
  // per name, not per call.
  EXPECT_EQ(log.Count("\"missingFromTest\""), 1);
  EXPECT_TRUE(log.Contains("basic.controller.json"));
  a.SetFloat("alsoMissingFromTest", 2);
  EXPECT_EQ(log.Count("\"alsoMissingFromTest\""), 1);

  // A parameter of another kind is not written either.
  a.SetFloat("stunned", 1);
  a.SetFloat("stunned", 1);
  EXPECT_EQ(log.Count("\"stunned\""), 1);
  // Had the 1 been stored as true, the any-state transition would also move the animator to Stun
  // in the update below.
  EXPECT_FALSE(a.GetBool("stunned"));
  a.Update(kFrame);
  EXPECT_TRUE(a.IsInState("Idle"));

  // Ids reach the same values.
  int pain = a.ParameterId("painIndex");
  // An assertion that stops the test, since -1 means not found and must not be used as an id
  // below.
  ASSERT_GE(pain, 0);
  a.SetFloat(pain, 3.5f);
  EXPECT_FLOAT_EQ(a.GetFloat("painIndex"), 3.5f);
}

TEST_F(AnimatorTest, WithoutAControllerNothingHappens) {
  LogCapture log;
  auto* a = rig->AddComponent<Animator>();
  a->SetBool("isReady", true);
  a->SetTrigger("dead");
  a->Update(1);
  a->Rebind();
  EXPECT_EQ(a->currentStateName(), "");
  EXPECT_FALSE(a->IsInState(""));
  // An animator with no controller is a quiet no-op, unlike one whose controller lacks the
  // parameter, which complains.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FLOAT_EQ(armRotation(), 10.f);

  // A controller file that does not exist is reported once, then it is the same.
  Animator& b = Animate("no_such.controller.json", world->CreateObject("Other"));
  b.Update(1);
  b.SetTrigger("dead");
  EXPECT_EQ(log.Count("no_such.controller.json"), 1);
  EXPECT_EQ(b.currentStateName(), "");
}

TEST_F(AnimatorTest, TheServiceAnimatesAfterFrameTicksAtTheAnimatorsSpeed) {
  Animator& a = Animate("basic.controller.json");
  auto* order = rig->AddComponent<FrameOrderProbe>();
  order->animator = &a;
  // One frame with nothing requested lets the animator settle in Idle, so the next frame tests the
  // trigger alone.
  world->Frame(kFrame);
  order->fire = true;
  world->Frame(kFrame);
  // Holds only if the service runs between the two ticks: OnUpdate sets the trigger, the service
  // takes the transition, and OnLateUpdate reads the new state.
  EXPECT_EQ(order->seenLate, "Hit") << "a trigger set in a frame tick plays in that frame";

  a.Rebind();
  a.speed = 2;
  world->RunFor(0.25);
  // 15 frames of 1/60 s at speed 2 cover half of the one-second Idle loop.
  EXPECT_NEAR(a.normalizedTime(), 0.5f, 0.02f);

  // The same value serves all three checks below. Each way of stopping is undone before the next
  // is applied, with no frame run in between, so just one of them is in force during each run.
  const float held = a.normalizedTime();
  a.enabled = false;
  world->RunFor(0.25);
  EXPECT_FLOAT_EQ(a.normalizedTime(), held) << "disabled";
  a.enabled = true;
  rig->SetActive(false);
  world->RunFor(0.25);
  EXPECT_FLOAT_EQ(a.normalizedTime(), held) << "inactive object";
  rig->SetActive(true);
  world->SetTimeScale(0);
  world->RunFor(0.25);
  EXPECT_FLOAT_EQ(a.normalizedTime(), held) << "time scale 0";
}

TEST_F(AnimatorTest, LoadedAndCopiedAnimatorsDriveTheirOwnParts) {
  // The child names and nesting match the fixture's rig, because the clips find their targets by
  // path below the animator's object.
  const char* scene = R"({"objects": [{
      "name": "Loaded",
      "components": [{"type": "Animator", "controller": "basic.controller.json", "speed": 0.5},
                     {"type": "EventProbe"}],
      "children": [{"name": "Body", "components": [{"type": "SpriteRenderer"}],
                    "children": [{"name": "Arm", "rotation": 10}]},
                   {"name": "Stars", "active": false}]}]})";
  std::vector<GameObject*> roots;
  ASSERT_TRUE(world->content().BuildSceneFromText(scene, "inline", roots));
  ASSERT_EQ(roots.size(), 1u);
  world->content().Activate({roots[0]});
  auto* loaded = roots[0]->GetComponent<Animator>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_FLOAT_EQ(loaded->speed, 0.5f);
  // The starting state is already there after activation, before a frame has run.
  EXPECT_TRUE(loaded->IsInState("Idle"));

  GameObject* copy = world->Instantiate(*roots[0]);
  auto* copied = copy->GetComponent<Animator>();
  copied->SetTrigger("hit");
  world->RunFor(0.25);  // the attack from the first frame on, at half speed: 14 × 1/120 s
  EXPECT_TRUE(copied->IsInState("Hit"));
  EXPECT_TRUE(loaded->IsInState("Idle"));
  // The first of the 15 frames takes the transition. The other 14 at half speed give 14/120 s,
  // about 0.117 s, on the way to -90 at 0.25 s: -90 × 0.117 / 0.25 = -42.
  EXPECT_NEAR(copy->Find("Body/Arm")->transform().localRotation, -42.f, 0.01f);
  // Still at its pose, so the copy bound to its own arm rather than to that of the object it was
  // copied from.
  EXPECT_FLOAT_EQ(roots[0]->Find("Body/Arm")->transform().localRotation, 10.f);
  EXPECT_TRUE(world->content().errors().empty());
}

}  // namespace
}  // namespace test
}  // namespace cc
