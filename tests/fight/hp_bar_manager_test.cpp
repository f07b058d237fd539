// The health bar: scales, name outline by brightness, portrait, combo counter, delayed binding.
#include <gtest/gtest.h>

#include "fight/fight_fixture.h"
#include "fight/hp_bar_manager.h"
#include "platform/render/sprite_renderer.h"
#include "platform/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"

namespace cc::test {
namespace {

class HPBarTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    fighter = MakeFighter("Rex");
    // Theme and body tint differ, so a bar that used one in place of the other would fail the
    // colour checks.
    fighter->stats->colorTheme = {0.9f, 0.2f, 0.1f, 1};
    fighter->stats->dinoHead.path = "art/ui/rex_head.svg";
    tinted = w->CreateObject("Body", &fighter->gameObject())->AddComponent<SpriteRenderer>();
    tinted->color = {0.5f, 0.8f, 0.3f, 1};
  }
  // Kept out of SetUp because delayedRefresh has to be set before the bar's first frame. It
  // returns void, which ASSERT_NE requires of the function it is used in.
  void Build(bool delayed) {
    GameObject* g = w->CreateObject("Bar");
    bar = g->AddComponent<HPBarManager>();
    bar->target = &fighter->gameObject();
    bar->greenBar = w->CreateObject("Green", g);
    bar->yellowBar = w->CreateObject("Yellow", g);
    GameObject* name = w->CreateObject("Name", g);
    bar->heroName = name->AddComponent<Text>();
    // A marker text: as long as it stands, the bar has not bound itself to the fighter.
    bar->heroName->text = "authored";
    outline = name->AddComponent<Outline>();
    ASSERT_NE(outline, nullptr);
    bar->combo = w->CreateObject("Combo", g);
    bar->comboNumber = w->CreateObject("ComboNumber", bar->combo.get())->AddComponent<Text>();
    bar->head = w->CreateObject("Head", g)->AddComponent<Image>();
    bar->delayedRefresh = delayed;
  }
  Vec3 Green() const { return bar->greenBar->transform().localScale; }
  Vec3 Yellow() const { return bar->yellowBar->transform().localScale; }

  DinoControl* fighter = nullptr;
  SpriteRenderer* tinted = nullptr;
  HPBarManager* bar = nullptr;
  Outline* outline = nullptr;
};

TEST_F(HPBarTest, BindsNamePortraitAndTint) {
  Build(false);
  Frames(1);
  EXPECT_EQ(bar->heroName->text, "Rex");
  EXPECT_EQ(bar->heroName->color, fighter->stats->colorTheme);
  // Brightness is the largest colour channel, here red at 0.9, which is above one half and so
  // gives black.
  EXPECT_EQ(outline->effectColor, Color(0, 0, 0, 1));  // brightness 0.9
  EXPECT_EQ(bar->head->sprite.path, "art/ui/rex_head.svg");
  EXPECT_EQ(bar->head->color, tinted->color);
  EXPECT_FALSE(bar->combo->activeSelf());
}

TEST_F(HPBarTest, BarsFollowHealthAndSkillNeverBelowEmpty) {
  Build(false);
  Frames(1);
  DinoStats& s = *fighter->stats;
  s.curHp = 250;
  s.curSkill = 50;
  Frames(1);
  // 250 of 1000 health gives 0.25, and 50 of 100 skill gives 0.5 below.
  EXPECT_EQ(Green(), Vec3(0.25f, 1, 0));  // depth scale written as 0
  EXPECT_EQ(Yellow(), Vec3(0.5f, 1, 0));
  s.curHp = -30;
  Frames(1);
  EXPECT_EQ(Green(), Vec3(0, 1, 0));
  s.curHp = 1200;  // overhealed: longer than full, not capped
  Frames(1);
  EXPECT_FLOAT_EQ(Green().x, 1.2f);
  // A full meter of 0 would mean a division by zero; the bar must come out at scale 0.
  s.skill = 0;  // broken content: an empty bar, not a non-number
  Frames(1);
  EXPECT_EQ(Yellow(), Vec3(0, 1, 0));
}

TEST_F(HPBarTest, OutlineTurnsBlackOnlyAboveHalfBrightness) {
  // The first two rows pin the limit: exactly 0.5 stays white, 0.51 turns black. The last row
  // tells the largest channel from an average, which would be about 0.47 and give white.
  const std::pair<Color, Color> cases[] = {
      {{0.5f, 0.2f, 0.1f, 1}, {1, 1, 1, 1}},
      {{0.51f, 0.2f, 0.1f, 1}, {0, 0, 0, 1}},
      {{0.1f, 0.1f, 0.1f, 1}, {1, 1, 1, 1}},
      {{0.2f, 0.2f, 1.f, 1}, {0, 0, 0, 1}},
  };
  Build(false);
  Frames(1);
  for (const auto& [theme, expected] : cases) {
    fighter->stats->colorTheme = theme;
    // The theme is read when the bar binds, so each new colour needs another binding.
    bar->Initialization();
    EXPECT_EQ(outline->effectColor, expected) << theme.r << " " << theme.g << " " << theme.b;
  }
}

TEST_F(HPBarTest, ComboCounterShowsWhileAComboRuns) {
  Build(false);
  Frames(1);
  fighter->stats->curCombo = 3;
  Frames(1);
  EXPECT_TRUE(bar->combo->activeSelf());
  EXPECT_EQ(bar->comboNumber->text, "X3");
  fighter->stats->curCombo = 12;
  Frames(1);
  EXPECT_EQ(bar->comboNumber->text, "X12");
  fighter->stats->curCombo = 0;
  Frames(1);
  EXPECT_FALSE(bar->combo->activeSelf());
}

TEST_F(HPBarTest, DelayedRefreshLeavesTheBarAsAuthoredUntilATenthOfASecond) {
  Build(true);
  // A scale the bar would not write itself: its own update sets the depth to 0, so a depth of 1
  // shows that it has not touched the bar.
  bar->greenBar->transform().localScale = {0.7f, 1, 1};
  Frames(2);
  // Health drops to a tenth during the wait. The bar must ignore it at first and then show 0.1 as
  // soon as it binds.
  fighter->stats->curHp = 100;
  Frames(1);
  EXPECT_EQ(bar->heroName->text, "authored");
  EXPECT_EQ(Green(), Vec3(0.7f, 1, 1));
  RunGame(0.1);
  EXPECT_EQ(bar->heroName->text, "Rex");
  EXPECT_FLOAT_EQ(Green().x, 0.1f);
}

TEST_F(HPBarTest, ATargetWithoutStatsLeavesTheBarAsAuthored) {
  Build(false);
  // Swapped before the first frame, so the bar never binds to the real fighter.
  bar->target = w->CreateObject("NotAFighter");
  LogCapture log;
  Frames(2);
  EXPECT_EQ(bar->heroName->text, "authored");
  // Two frames ran, yet the message came once: the bar does not repeat it per frame.
  EXPECT_EQ(log.Count("has no DinoStats"), 1);
}

}  // namespace
}  // namespace cc::test
