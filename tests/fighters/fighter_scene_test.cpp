// Fighters authored in a scene file: every field name and kind the content uses loads through
// the registry, template overrides included, and the scene plays.
#include <gtest/gtest.h>

#include "fighters/fighter_fixture.h"
#include "platform/internal/content_loader.h"

namespace cc::test {
namespace {

class FighterSceneTest : public FighterTest {};

TEST_F(FighterSceneTest, AuthoredFightersLoadAndPlay) {
  ASSERT_TRUE(w->LoadSceneNow("Duel"));
  EXPECT_TRUE(w->content().errors().empty()) << w->content().errors().front();
  GameObject* hero = w->Find("Hero");
  GameObject* dummy = w->Find("Dummy");
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(dummy, nullptr);
  Frames(2);
  DinoAI& ai = *hero->GetComponent<DinoAI>();
  EXPECT_EQ(ai.controller.get(), &Control(hero));
  EXPECT_EQ(ai.aggressiveness, 100);  // clamped at the first tick
  EXPECT_EQ(ai.attackRange, 0.5f);
  EXPECT_EQ(ai.duckTendency, 40);
  EXPECT_EQ(ai.jumpTendency, 60);
  EXPECT_EQ(ai.state, DinoAI::approach);  // pinned from the first decision
  EXPECT_EQ(Stats(hero).curHp, 200);
  EXPECT_EQ(Stats(hero).stunEndurance, 50);
  EXPECT_EQ(Control(hero).hand1->damageMultiplier, 2.5f);
  EXPECT_EQ(Control(hero).container.get(), &w->Find("Effects")->transform());
  EXPECT_EQ(Control(hero).target.get(), dummy);

  // The hero walks over and beats the dummy: 2.5 × 50 a strike against no defence.
  for (int i = 0; i < 60 && !Control(dummy).isDead; ++i) Run(1);
  EXPECT_TRUE(Control(dummy).isDead);
  EXPECT_FALSE(Control(hero).isDead);
  EXPECT_TRUE(w->content().errors().empty()) << w->content().errors().front();
}

}  // namespace
}  // namespace cc::test
