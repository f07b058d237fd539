// Every shipped scene, template, controller and clip loads without a content error, and the
// fighters' animation content keeps the contract with the fighter components: each controller
// defines every parameter the controller code sets, and every clip event names an operation
// that a component on the fighter's root carries, with the argument it takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fighters/fighter_animation_contract.h"
#include "fighters/hit_feedback.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/internal/content_loader.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc {
namespace {

namespace fs = std::filesystem;

// Content paths (relative to the content folder, '/'-separated) under `folder` ending in `ext`;
// `deep` also looks into subfolders.
std::vector<std::string> ContentFiles(const std::string& folder, const std::string& ext,
                                      bool deep = true) {
  std::vector<std::string> out;
  const fs::path root(CC_CONTENT_DIR);
  // A missing folder gives an empty list and no error, so a test that loops over the result should
  // first assert that it is not empty.
  if (!fs::exists(root / folder)) return out;
  auto it = fs::recursive_directory_iterator(root / folder);
  for (auto e = fs::begin(it); e != fs::end(it); ++e) {
    // Depth 0 is the folder itself, so without `deep` whatever lies in a subfolder is passed over.
    if (!deep && e.depth() > 0) continue;
    const std::string p = fs::relative(e->path(), root).generic_string();
    // The ending is compared as text because an extension here can have two parts: for x.clip.json
    // the filesystem library would report only .json.
    if (e->is_regular_file() && p.size() > ext.size() &&
        p.compare(p.size() - ext.size(), ext.size(), ext) == 0)
      out.push_back(p);
  }
  // Directory order is unspecified; sorting makes each run visit the files and report failures in
  // the same order.
  std::sort(out.begin(), out.end());
  return out;
}

// Puts each entry on its own line. An empty list gives an empty string, which the tests below
// compare against to show the complaints themselves when there are some.
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override { world = Fresh(); }
  // Makes a headless world with the engine installed, for the fixture and again for each scene.
  // The check is an EXPECT because gtest's ASSERT forms cannot be used in a function that returns
  // a value.
  static std::unique_ptr<World> Fresh() {
    auto w = test::MakeWorld();
    EngineOptions eo;
    eo.headless = true;
    EXPECT_TRUE(InstallEngine(*w, eo));
    return w;
  }
  // Fighter templates: every template whose root carries a DinoControl.
  std::vector<std::pair<std::string, GameObject*>> Fighters() {
    std::vector<std::pair<std::string, GameObject*>> out;
    for (const auto& f : ContentFiles("templates", ".json")) {
      // Drops the 10 characters of the folder and the 5 of the ending, 15 in all:
      // templates/fighters/trex_green.json has 34 characters, and the 19 from position 10 are
      // fighters/trex_green.
      std::string name = f.substr(10, f.size() - 15);  // "templates/" ... ".json"
      GameObject* t = world->content().LoadTemplate(name);
      // A template that fails to load is passed over here; the test that loads every template is
      // the one that reports it.
      if (t && t->GetComponent<Component>() && HasType(*t, "DinoControl"))
        out.emplace_back(name, t);
    }
    return out;
  }
  // Compares the type's own name exactly, so a component of a derived type does not count.
  static bool HasType(const GameObject& g, std::string_view type) {
    for (const auto& c : g.components())
      if (c->type().name() == type) return true;
    return false;
  }
  std::unique_ptr<World> world;
};

TEST_F(ContentTest, EveryTemplateLoadsWithoutContentErrors) {
  const auto files = ContentFiles("templates", ".json");
  ASSERT_FALSE(files.empty());
  // One world loads all the templates, so its error list covers the lot, and a template that fails
  // does not stop the rest from being tried.
  for (const auto& f : files) {
    std::string name = f.substr(10, f.size() - 15);
    EXPECT_NE(world->content().LoadTemplate(name), nullptr) << name;
  }
  EXPECT_TRUE(world->content().errors().empty()) << Joined(world->content().errors());
}

TEST_F(ContentTest, EverySceneLoadsAndRunsItsFirstFramesWithoutContentErrors) {
  const auto files = ContentFiles("scenes", ".json", false);
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    // The folder takes 7 characters and the ending 5, 12 in all, so scenes/RigPreview.json gives
    // RigPreview.
    const std::string name = f.substr(7, f.size() - 12);  // "scenes/" ... ".json"
    // A world of its own for each scene keeps the error list to what that scene caused.
    auto w = Fresh();
    ASSERT_TRUE(w->LoadSceneNow(name)) << name;
    // Ten frames, a sixth of a second of game time, also bring out errors that arise only once the
    // scene is running.
    for (int i = 0; i < 10; ++i) w->Frame(1.f / 60.f);
    EXPECT_TRUE(w->content().errors().empty()) << name << ":\n" << Joined(w->content().errors());
  }
}

TEST_F(ContentTest, EveryControllerAndClipLoadsWithoutContentErrors) {
  const auto controllers = ContentFiles("anim", ".controller.json");
  const auto clips = ContentFiles("anim", ".clip.json");
  ASSERT_FALSE(controllers.empty());
  ASSERT_FALSE(clips.empty());
  for (const auto& c : controllers)
    EXPECT_NE(AnimatorController::Load(world->content(), c), nullptr) << c;
  // Collects the path of each clip that a state of some controller plays. The lookup below is by
  // text, so a clip's `path` must have the form ContentFiles gives: relative to the content
  // folder, with forward slashes.
  std::set<std::string> used;
  for (const auto& c : controllers)
    if (const AnimatorController* ctrl = AnimatorController::Load(world->content(), c))
      for (const AnimState& s : ctrl->states)
        for (const AnimMotion& m : s.motions)
          if (m.clip) used.insert(m.clip->path);
  for (const auto& c : clips) {
    EXPECT_NE(AnimationClip::Load(world->content(), c), nullptr) << c;
    // A clip that no controller plays is a failure too, so when a state stops using a clip, its
    // file has to go as well.
    EXPECT_TRUE(used.count(c)) << c << " is played by no controller";
  }
  EXPECT_TRUE(world->content().errors().empty()) << Joined(world->content().errors());
}

TEST_F(ContentTest, FighterControllersDefineEveryContractParameterWithItsKind) {
  const auto fighters = Fighters();
  // Without a lower bound, a search that found no fighters would pass the loop without checking
  // anything.
  ASSERT_GE(fighters.size(), 4u);
  for (const auto& [name, t] : fighters) {
    const Animator* anim = t->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr) << name;
    const AnimatorController* ctrl =
        AnimatorController::Load(world->content(), anim->controller.path);
    ASSERT_NE(ctrl, nullptr) << name;
    // Check returns its complaints as lines; comparing the joined text with an empty string prints
    // them all when the test fails.
    EXPECT_EQ(Joined(FighterAnimationContract::Check(*ctrl)), "") << name;
  }
}

TEST_F(ContentTest, FighterControllersPlayTheSkillInTheStateTheHitFeedbackKnows) {
  for (const auto& [name, t] : Fighters()) {
    const Animator* anim = t->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr) << name;
    const AnimatorController* ctrl =
        AnimatorController::Load(world->content(), anim->controller.path);
    ASSERT_NE(ctrl, nullptr) << name;
    // The hit feedback recognises the skill by this state name, so renaming the state in a
    // controller means changing the constant as well.
    EXPECT_GE(ctrl->FindState(HitFeedback::kSkillState), 0) << name;
  }
}

TEST_F(ContentTest, EveryFighterClipEventCallsAnOperationOfTheFighterRoot) {
  // The contract's own registrations are checked once, before the clips of the fighters are held
  // against them.
  EXPECT_EQ(Joined(FighterAnimationContract::CheckRegistrations()), "");
  for (const auto& [name, t] : Fighters()) {
    const Animator* anim = t->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr) << name;
    const AnimatorController* ctrl =
        AnimatorController::Load(world->content(), anim->controller.path);
    ASSERT_NE(ctrl, nullptr) << name;
    for (const AnimState& s : ctrl->states) {
      for (const AnimMotion& m : s.motions) {
        ASSERT_NE(m.clip, nullptr) << name << " state " << s.name;
        for (const ClipEvent& e : m.clip->events) {
          // Looks through the components of the root in order and stops at the first that has the
          // operation; `op` is null again after each miss, so it stays null when none has it.
          // Children are not searched, so an operation carried only by a child counts as missing.
          const OperationInfo* op = nullptr;
          for (const auto& c : t->components())
            if ((op = c->type().FindOperation(e.op))) break;
          ASSERT_NE(op, nullptr) << m.clip->path << ": no component of " << name << " has " << e.op;
          // Having the operation is not enough: it must also be listed as a hook in the contract,
          // and both must agree on the kind of argument it takes.
          const auto* hook = FighterAnimationContract::FindHook(e.op);
          EXPECT_NE(hook, nullptr) << m.clip->path << ": " << e.op
                                   << " is not an animation hook of the fighter contract";
          if (hook) {
            EXPECT_EQ(op->arg, hook->arg) << m.clip->path << ": " << e.op;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace cc
