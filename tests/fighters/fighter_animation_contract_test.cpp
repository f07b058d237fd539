// The fighter animation contract: parameter names and kinds, and the hooks the clips may call.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fighters/fighter_animation_contract.h"
#include "fighters/fighter_fixture.h"
#include "platform/internal/content_loader.h"

namespace cc::test {
namespace {

// Borrows the fighter world for its content root, from which the tests load controllers and clips.
class ContractTest : public FighterTest {};

TEST_F(ContractTest, EveryHookIsRegisteredWithItsArgumentKind) {
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
  // problems found. The same form is used for the controller check.
  EXPECT_EQ(FighterAnimationContract::CheckRegistrations(), std::vector<std::string>{});
  const auto* hook = FighterAnimationContract::FindHook("ActivateFoot2");
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->arg, ArgKind::Float);
  EXPECT_NE(FighterAnimationContract::FindHook("PlayAttackSound"), nullptr);
  EXPECT_NE(FighterAnimationContract::FindHook("CurePain"), nullptr);
  EXPECT_EQ(FighterAnimationContract::FindHook("Regen"), nullptr);  // a timer, not a hook
}

TEST_F(ContractTest, TestControllerFulfilsTheContract) {
  const AnimatorController* c =
      AnimatorController::Load(w->content(), "anim/test_fighter.controller.json");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(FighterAnimationContract::Check(*c), std::vector<std::string>{});
  EXPECT_EQ(FighterAnimationContract::Parameters().size(), 15u);
}

TEST_F(ContractTest, MissingAndMistypedParametersAreNamed) {
  const AnimatorController* c =
      AnimatorController::Load(w->content(), "anim/missing_params.controller.json");
  ASSERT_NE(c, nullptr);
  const auto problems = FighterAnimationContract::Check(*c);
  // Of the contract's 15 parameters, 12 are missing and one has the wrong kind, which leaves two
  // correct. A mistyped parameter is reported once, not also as absent.
  EXPECT_EQ(problems.size(), 13u);  // 12 absent, "direction" a bool
  // Searches for a fragment, since each message may hold more text around it. The quotes in the
  // fragments keep a name from matching inside a longer one.
  auto mentions = [&](const std::string& text) {
    for (const auto& p : problems)
      if (p.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(mentions("\"direction\" is a bool, expected a float"));
  EXPECT_TRUE(mentions("no trigger parameter \"hitRight\""));
  EXPECT_FALSE(mentions("\"isReady\""));
}

TEST_F(ContractTest, TestClipsCallOnlyHooks) {
  for (const char* clip : {"anim/clips/attack.clip.json", "anim/clips/throw.clip.json"}) {
    nlohmann::json doc;
    ASSERT_TRUE(w->content().ReadJson(clip, doc));
    // Reads the raw JSON, so an operation name is checked exactly as the clip spells it. An event
    // without a string "op" makes the JSON library throw, which fails the test.
    for (const auto& e : doc["events"])
      EXPECT_NE(FighterAnimationContract::FindHook(e["op"].get<std::string>()), nullptr)
          << clip << " calls " << e["op"];
  }
}

}  // namespace
}  // namespace cc::test
