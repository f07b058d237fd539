// Controller and clip files: what a broken file reports (file and JSON path) and what is kept.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/internal/anim_parse.h"
#include "platform/asset_store.h"
#include "platform/internal/content_loader.h"
#include "platform/log.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc::test {
namespace {

using json = nlohmann::json;

class AnimContentTest : public ::testing::Test {
 protected:
  // Clip paths in the JSON below, such as clips/idle.clip.json, are resolved against this folder.
  void SetUp() override { world = MakeWorld({.contentRoot = CC_TEST_DATA_DIR "/anim"}); }
  ContentLoader& loader() { return world->content(); }
  std::unique_ptr<World> world;
};

// A controller whose states and parameters are sound, with one part replaced per case.
std::string Controller(const std::string& parameters, const std::string& states,
                       const std::string& transitions, const std::string& more = "") {
  // The last argument is pasted in as raw text after the transitions, so it must begin with a
  // comma, as kDefault does.
  return R"({"parameters": )" + parameters + R"(, "states": )" + states + R"(, "transitions": )" +
         transitions + more + "}";
}
// One parameter of each kind: a trigger, a boolean and a number. Cases can then use a sound name
// with a test that does not fit its kind, such as "!hit" on the trigger.
const std::string kParams = R"({"hit": "trigger", "down": false, "direction": 0})";
const std::string kStates =
    R"({"Idle": {"clip": "clips/idle.clip.json"}, "Hit": {"clip": "clips/hit.clip.json"}})";
const std::string kDefault = R"(, "defaultState": "Idle")";

TEST_F(AnimContentTest, BrokenControllersNameTheFileAndThePath) {
  struct Case {
    std::string text;
    std::string path;  // JSON path the error names
  };
  // Unknown keys are reported under their own path, so the misspelt "sped" is not passed over. A
  // condition in a list is named by its index, /when/0, and a lone string by the field, /when. The
  // number "direction" needs a comparison, "any" is refused as a state name because transitions
  // use it as a source, and a transition with neither a condition nor an exit time is reported as
  // a whole.
  const Case cases[] = {
      {R"({"states": {}})", "/states"},
      {R"({"states": {"Idle": {"clip": "clips/idle.clip.json"}}})", "/defaultState"},
      {Controller(kParams, kStates, "[]", R"(, "defaultState": "Walk")"), "/defaultState"},
      {Controller(R"({"x": [1]})", kStates, "[]", kDefault), "/parameters/x"},
      {Controller(kParams, R"({"Idle": {"clip": "clips/none.clip.json"}})", "[]", kDefault),
       "/states/Idle/clip"},
      {Controller(kParams, R"({"Idle": {"clip": "clips/idle.clip.json", "sped": 2}})", "[]",
                  kDefault),
       "/states/Idle/sped"},
      {Controller(kParams, R"({"Idle": {"clip": "clips/idle.clip.json", "speed": -1}})", "[]",
                  kDefault),
       "/states/Idle/speed"},
      {Controller(kParams, R"({"Idle": {"blend": "down", "clips": []}})", "[]", kDefault),
       "/states/Idle/blend"},
      {Controller(kParams, R"({"Idle": {}, "any": {"clip": "clips/idle.clip.json"}})", "[]",
                  kDefault),
       "/states/any"},
      {Controller(kParams, kStates, R"([{"from": "Idle", "to": "Run", "when": "hit"}])", kDefault),
       "/transitions/0/to"},
      {Controller(kParams, kStates, R"([{"from": "Idle", "to": "Hit", "when": ["hat"]}])",
                  kDefault),
       "/transitions/0/when/0"},
      {Controller(kParams, kStates, R"([{"from": "Idle", "to": "Hit", "when": "!hit"}])", kDefault),
       "/transitions/0/when"},
      {Controller(kParams, kStates, R"([{"from": "Idle", "to": "Hit", "when": "direction"}])",
                  kDefault),
       "/transitions/0/when"},
      {Controller(kParams, kStates,
                  R"([{"from": "Idle", "to": "Hit", "when": "direction > fast"}])", kDefault),
       "/transitions/0/when"},
      {Controller(kParams, kStates, R"([{"from": "Idle", "to": "Hit"}])", kDefault),
       "/transitions/0"},
      {Controller(kParams, kStates, R"([{"from": "Idle", "to": "Hit", "exitTime": "end"}])",
                  kDefault),
       "/transitions/0/exitTime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    // The file name serves the reports here; the content comes from the case. Each text must be
    // well-formed JSON, since json::parse throws otherwise and the case would never reach the
    // parser.
    auto controller = ParseAnimatorController(loader(), "bad.controller.json", json::parse(c.text));
    // The closing colon makes the path match in full: without it, /transitions/0/when would also
    // be satisfied by an error at /transitions/0/when/0. Further errors in the same log do not
    // fail the case.
    EXPECT_TRUE(log.Contains("content error: bad.controller.json: " + c.path + ":"));
  }
}

TEST_F(AnimContentTest, AControllerKeepsWhatIsSound) {
  LogCapture log;
  // The first transition pairs a sound condition with "down > 1", a comparison on a boolean. It is
  // dropped as a whole, since keeping "hit" alone would let it fire more easily than written. Of
  // three transitions, one from Idle and one from any state remain.
  auto c = ParseAnimatorController(
      loader(), "mixed.controller.json",
      json::parse(Controller(kParams, kStates,
                             R"([{"from": "Idle", "to": "Hit", "when": ["hit", "down > 1"]},
                                 {"from": "Idle", "to": "Hit", "when": ["hit", "!down"]},
                                 {"from": "any", "to": "Idle", "when": "direction < -0.5"}])",
                             kDefault)));
  EXPECT_EQ(c->states.size(), 2u);
  EXPECT_EQ(c->states[c->defaultState].name, "Idle");
  ASSERT_EQ(c->transitions.size(), 2u) << "the transition with a broken condition is dropped";
  EXPECT_EQ(c->states[c->FindState("Idle")].transitions.size(), 1u);
  ASSERT_EQ(c->anyStateTransitions.size(), 1u);
  // The any-state list holds indices into transitions, not the transitions themselves.
  const AnimCondition& less = c->transitions[c->anyStateTransitions[0]].conditions[0];
  EXPECT_EQ(less.test, AnimCondition::Test::Less);
  EXPECT_FLOAT_EQ(less.value, -0.5f);
  // The path counts positions as written in the file, so it still points at the dropped
  // transition.
  EXPECT_TRUE(log.Contains("/transitions/0/when/1"));
}

TEST_F(AnimContentTest, BrokenClipsNameTheFileAndThePath) {
  struct Case {
    const char* text;
    const char* path;
  };
  // A key is a pair of time and value. A path ending in /x/0 therefore blames the whole first key,
  // as with a negative time, and /x/0/1 blames its value. Keys out of time order are reported on
  // the curve. An event at 2 in a clip of length 1 is reported at its time.
  const Case cases[] = {
      {R"([1, 2])", "/"},
      {R"({"length": 0})", "/length"},
      {R"({"lenght": 1})", "/lenght"},
      {R"({"loop": "yes"})", "/loop"},
      {R"({"curves": {"Body/Arm": {"rot": [[0, 1]]}}})", "/curves/Body/Arm/rot"},
      {R"({"curves": {"Body": {"x": [1, 2]}}})", "/curves/Body/x/0"},
      {R"({"curves": {"Body": {"x": []}}})", "/curves/Body/x"},
      {R"({"curves": {"Body": {"x": [[-1, 2]]}}})", "/curves/Body/x/0"},
      {R"({"curves": {"Body": {"x": [[0, "up"]]}}})", "/curves/Body/x/0/1"},
      {R"({"curves": {"Body": {"active": [[0, 2]]}}})", "/curves/Body/active/0/1"},
      {R"({"curves": {"Body": {"color": [[0, "#12"]]}}})", "/curves/Body/color/0/1"},
      {R"({"curves": {"Body": {"x": [[1, 0], [0, 1]]}}})", "/curves/Body/x"},
      {R"({"events": [{"time": 0.1}]})", "/events/0/op"},
      {R"({"events": [{"op": "Throw"}]})", "/events/0/time"},
      {R"({"events": [{"time": 0.1, "op": "Throw", "arg": [1]}]})", "/events/0/arg"},
      {R"({"length": 1, "events": [{"time": 0.5, "op": "A"}, {"time": 2, "op": "B"}]})",
       "/events/1/time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    auto clip = ParseAnimationClip(loader(), "bad.clip.json", json::parse(c.text));
    EXPECT_TRUE(log.Contains(std::string("content error: bad.clip.json: ") + c.path + ":"));
    // Holds for each case, even the bare array and the explicit length of 0: a clip comes back,
    // and its length is positive.
    EXPECT_GT(clip->length, 0.f);
  }
}

TEST_F(AnimContentTest, AClipKeepsWhatIsSoundAndSortsKeys) {
  LogCapture log;
  auto clip = ParseAnimationClip(loader(), "mixed.clip.json", json::parse(R"({
      "curves": {"Body": {"x": [[0.5, 1], [0, 0], [0.25, "bad"]], "rotation": [[0, 5]]}},
      "events": [{"time": 0.4, "op": "B"}, {"time": 0.1, "op": "A", "arg": 2},
                 {"time": 0.4, "op": "C", "arg": "c"}, {"time": 0.2, "op": "D", "arg": 1.5},
                 {"time": 0.3, "op": "E", "arg": true}]})"));
  // The unreadable key at 0.25 costs only itself; its curve is kept beside the rotation curve.
  ASSERT_EQ(clip->curves.size(), 2u);
  // The last key is at 0.5 and the last event at 0.4, so the key decides.
  EXPECT_FLOAT_EQ(clip->length, 0.5f) << "the last key or event, when length is not given";
  const ClipCurve* x = nullptr;
  for (const ClipCurve& c : clip->curves)
    if (c.property == ClipProperty::X) x = &c;
  ASSERT_NE(x, nullptr);
  // The sound keys sort to (0, 0) and (0.5, 1), and halfway between them gives 0.5.
  EXPECT_FLOAT_EQ(clip->Sample(*x, 0.25f), 0.5f);
  ASSERT_EQ(clip->events.size(), 5u);
  std::string order;
  // A, D and E come at 0.1, 0.2 and 0.3. B and C share 0.4, so the sort must keep their written
  // order.
  for (const ClipEvent& e : clip->events) order += e.op;
  EXPECT_EQ(order, "ADEBC") << "by time, equal times as written";
  // The argument keeps its JSON type: 2 is an int, 1.5 a float, and an event without one holds
  // monostate. std::get throws if another type is held, so a wrong conversion fails here.
  EXPECT_EQ(std::get<int>(clip->events[0].arg), 2);
  EXPECT_FLOAT_EQ(std::get<float>(clip->events[1].arg), 1.5f);
  EXPECT_TRUE(std::get<bool>(clip->events[2].arg));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(clip->events[3].arg));
  EXPECT_EQ(std::get<std::string>(clip->events[4].arg), "c");
}

TEST_F(AnimContentTest, FilesAreCachedAndAMissingOneIsReportedOnce) {
  AnimationSystem::Install(*world);
  LogCapture log;
  const AnimatorController* a = world->assets().Get<AnimatorController>("basic.controller.json");
  ASSERT_NE(a, nullptr);
  // Equal pointers show that the store and the direct load share one cached object. The clip
  // inside the state is compared with the store's in the same way.
  EXPECT_EQ(a, AnimatorController::Load(loader(), "basic.controller.json"));
  EXPECT_EQ(a->states[a->defaultState].motions[0].clip,
            world->assets().Get<AnimationClip>("clips/idle.clip.json"));
  EXPECT_EQ(world->assets().Get<AnimatorController>("missing/ghost.controller.json"), nullptr);
  // Asked twice on purpose: both calls give null, but the log count below stays at 1, so the
  // failure is remembered.
  EXPECT_EQ(world->assets().Get<AnimatorController>("missing/ghost.controller.json"), nullptr);
  EXPECT_EQ(log.Count("missing/ghost.controller.json"), 1);
  // A path that climbs out of the content root gives null.
  EXPECT_EQ(world->assets().Get<AnimationClip>("../outside.clip.json"), nullptr);
}

// The example in content/anim/README.md is the format's reference: written out as files, it
// must load and play without a single complaint.
TEST(AnimFormatGuide, TheExampleLoadsWithoutErrors) {
  std::ifstream in(std::string(CC_CONTENT_DIR) + "/anim/README.md");
  ASSERT_TRUE(in) << "content/anim/README.md";
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string doc = ss.str();
  // Each fenced block is tagged with the content path of the file it shows: ```json <path>
  const std::string root = ::testing::TempDir() + "/anim_guide_" + std::to_string(::getpid());
  std::string controllerPath;
  size_t at = 0;
  int files = 0;
  // The 8 is the length of the opening fence with its tag and space. For a block at 0 naming
  // a.json, the line ends at 14, the name is the 6 characters from 8, and the body runs from 15 up
  // to the closing fence.
  while ((at = doc.find("```json ", at)) != std::string::npos) {
    const size_t nameEnd = doc.find('\n', at);
    const size_t end = doc.find("```", nameEnd);
    const std::string name = doc.substr(at + 8, nameEnd - at - 8);
    // Opening a file for writing does not create its folders, so they are made first.
    std::filesystem::create_directories(std::filesystem::path(root + "/" + name).parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the world reads it.
    std::ofstream(root + "/" + name) << doc.substr(nameEnd + 1, end - nameEnd - 1);
    if (name.ends_with(".controller.json")) controllerPath = name;
    ++files;
    // Steps past the closing fence, so the next search starts after this block.
    at = end + 3;
  }
  // Guards against a guide whose fences no longer match the search, which would leave nothing to
  // check.
  ASSERT_GE(files, 3);
  // Written before MakeWorld is pointed at this folder.
  std::ofstream(root + "/project.json") << "{}";

  auto world = MakeWorld({.contentRoot = root});
  // Capture starts after the world is built, so only lines logged from the load onwards count as
  // complaints.
  LogCapture log;
  const AnimatorController* c = AnimatorController::Load(world->content(), controllerPath);
  ASSERT_NE(c, nullptr);
  // A null clip here means the example names a clip that did not load.
  for (const AnimState& s : c->states)
    for (const AnimMotion& m : s.motions) EXPECT_NE(m.clip, nullptr) << s.name;
  EXPECT_TRUE(log.lines().empty()) << (log.lines().empty() ? "" : log.lines()[0]);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace cc::test
