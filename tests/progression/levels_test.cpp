/*
 * Exercises level progress, which lives in the preference store as "level" + number flags plus the
 * chosen target level. Components meet only through that store: an unlocker, manager or cheat
 * writes flags, and a picker made afterwards shows them. The usual path is to seed the store, set
 * up objects while they are inactive, activate them, run a frame so that they react, and then
 * check widgets, stored values or events. The press cases use the authored LevelPage scene instead
 * of objects built in code.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/pref_keys.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/activate_cheat.h"
#include "progression/initial_unlocker.h"
#include "progression/level_manager.h"
#include "progression/level_picker.h"
#include "progression/progression_fixture.h"
#include "progression/unskippable_level_checker.h"

namespace cc::test {
namespace {

// The two colours differ in red and green, the channels the button test compares.
const Color kUnlocked(0, 1, 0, 1);
const Color kLocked(0.3f, 0.3f, 0.3f, 1);

class LevelPageTest : public ProgressionFixture {
 protected:
  struct Picker {
    Button* button;
    Text* label;
    GameObject* hint;
  };
  // Activation comes last, so LevelPicker has its level, colours and widgets when its hooks run.
  // Flags that the picker should show are stored before this call.
  Picker MakePicker(int level) {
    GameObject* g = Inactive("Level" + std::to_string(level));
    Picker p{g->AddComponent<Button>(), g->AddComponent<Text>(), nullptr};
    p.hint = world->CreateObject("Hint", g);
    // Hidden at first, so a hint found active was switched on by the picker.
    p.hint->SetActive(false);
    auto* lp = g->AddComponent<LevelPicker>();
    lp->unlockedColor = kUnlocked;
    lp->lockedColor = kLocked;
    lp->levelButton = p.button;
    lp->levelText = p.label;
    lp->level = level;
    lp->circleHint = p.hint;
    g->SetActive(true);
    return p;
  }
};

// An empty optional means the key is not written at all, which differs from a stored 0 only in the
// store: both count as locked. flag belongs to level 4 and nextFlag to level 5.
struct PickerCase {
  const char* name;
  std::optional<int> flag, nextFlag;
  bool unlocked, hint;
};
class LevelButtonTest : public LevelPageTest, public ::testing::WithParamInterface<PickerCase> {};

TEST_P(LevelButtonTest, OnlyExactlyOneUnlocksAndTheHintMarksTheNewest) {
  const PickerCase& c = GetParam();
  if (c.flag) prefs.SetInt("level4", *c.flag);
  if (c.nextFlag) prefs.SetInt("level5", *c.nextFlag);
  Picker p = MakePicker(4);
  Frames(1);
  EXPECT_EQ(p.button->interactable, c.unlocked);
  const Color want = c.unlocked ? kUnlocked : kLocked;
  EXPECT_EQ(p.label->color.r, want.r);
  EXPECT_EQ(p.label->color.g, want.g);
  EXPECT_EQ(p.hint->activeSelf(), c.hint);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelButtonTest,
    ::testing::Values(PickerCase{"Absent", std::nullopt, std::nullopt, false, false},
                      PickerCase{"Zero", 0, std::nullopt, false, false},
                      PickerCase{"TwoIsLocked", 2, std::nullopt, false, false},
                      PickerCase{"NewestUnlocked", 1, std::nullopt, true, true},
                      PickerCase{"NextLockedByZero", 1, 0, true, true},
                      PickerCase{"NextUnlocked", 1, 1, true, false},
                      // Any written value of the next level moves the hint away.
                      PickerCase{"NextHoldsTwo", 1, 2, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// flag is what "level3" holds before the click; targetAfter is the target level expected after it.
struct PressCase {
  const char* name;
  int flag;
  int targetAfter;
};
class LevelPressTest : public ProgressionFixture,
                       public ::testing::WithParamInterface<PressCase> {};

TEST_P(LevelPressTest, OnlyAnUnlockedButtonChoosesItsLevel) {
  prefs.SetInt("level3", GetParam().flag);
  // Starts from 1, neither the level clicked nor the 0 that an unset target reads as, so an
  // ignored click can be told from one that cleared the target.
  prefs.SetInt(prefkeys::kTargetLevel, 1);
  ASSERT_TRUE(world->LoadSceneNow("LevelPage"));
  Frames(1);
  // Click() is called directly, without a touch, so the button itself has to refuse while it is
  // locked.
  world->Find("Level3")->GetComponent<Button>()->Click();
  EXPECT_EQ(prefs.GetInt(prefkeys::kTargetLevel), GetParam().targetAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelPressTest,
                         ::testing::Values(PressCase{"Unlocked", 1, 3}, PressCase{"Locked", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelPageTest, FreshStoreUnlocksOnlyTheDefaultLevels) {
  GameObject* g = Inactive("Unlocker");
  // Only level 0 is opened here. The unlocker is activated before the pickers are made, so its
  // flag is in the store when they look.
  g->AddComponent<InitialUnlocker>()->defaultLevels = {0};
  g->SetActive(true);
  Picker first = MakePicker(0);
  Picker second = MakePicker(1);
  Frames(1);
  EXPECT_TRUE(first.button->interactable);
  // "level1" was never written, so level 0 is the newest open level and carries the hint.
  EXPECT_TRUE(first.hint->activeSelf());
  EXPECT_FALSE(second.button->interactable);
  EXPECT_EQ(prefs.GetInt(prefkeys::kTargetLevel), 0);
}

TEST_F(LevelPageTest, WinningTheLastLevelTakesItsHintAway) {
  prefs.SetInt("level9", 1);
  prefs.SetInt(prefkeys::kTargetLevel, 9);
  Picker before = MakePicker(9);
  Frames(1);
  EXPECT_TRUE(before.hint->activeSelf());
  auto* manager = world->CreateObject("Manager")->AddComponent<LevelManager>();
  manager->UnlockNextLevel();  // level 10 has no record; its flag is written all the same
  EXPECT_EQ(prefs.GetInt("level10"), 1);
  // A second picker for the same level stands for the page being opened again. It finds "level10"
  // written and leaves its hint hidden, although no such level can be played.
  Picker after = MakePicker(9);
  Frames(1);
  EXPECT_FALSE(after.hint->activeSelf());
}

TEST_F(LevelPageTest, LevelManagerSetsAdvancesAndUnlocks) {
  auto* m = world->CreateObject("Manager")->AddComponent<LevelManager>();
  m->SetTargetLevel(6);
  Frames(1);
  EXPECT_EQ(m->currentLevel, 6);
  // Steps the target from 6 to 7, so the UnlockNextLevel() below writes the flag of level 8.
  m->GoNextLevel();
  EXPECT_EQ(m->GetCurrentLevel(), 7);
  prefs.SetInt("level8", 1);
  m->UnlockNextLevel();  // already unlocked: written 1 again
  m->UnlockLevel(12);
  EXPECT_EQ(prefs.GetInt("level8"), 1);
  EXPECT_EQ(prefs.GetInt("level12"), 1);
  const auto events = Events(*world, "level_unlocked");
  // Level 8 is reported although its flag was already 1: an event follows each unlock call, not
  // each change of a flag.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_NE(events[0].find("\"level\":8"), std::string::npos);
  EXPECT_NE(events[1].find("\"level\":12"), std::string::npos);
}

struct BossCase {
  const char* name;
  int targetLevel;
  bool guarded;
};
class BossLevelTest : public ProgressionFixture, public ::testing::WithParamInterface<BossCase> {};

// The checker's boss level is fixed at 9 and only the stored target varies, so 8 and an unset-like
// 0 must both leave the button usable.
TEST_P(BossLevelTest, GuardedButtonIsGreyAndUnusableOnlyOnTheBossLevel) {
  prefs.SetInt(prefkeys::kTargetLevel, GetParam().targetLevel);
  GameObject* g = Inactive("Next");
  auto* button = g->AddComponent<Button>();
  auto* image = g->AddComponent<Image>();
  // No channel matches the grey (0.5, 0.5, 0.5, 1), alpha included, so the four comparisons tell
  // an overwritten colour from an untouched one.
  image->color = Color(1, 0.8f, 0.2f, 0.9f);
  g->AddComponent<UnskippableLevelChecker>()->bossLevel = 9;
  g->SetActive(true);
  Frames(1);
  const bool guarded = GetParam().guarded;
  EXPECT_EQ(button->interactable, !guarded);
  const Color want = guarded ? Color(0.5f, 0.5f, 0.5f, 1) : Color(1, 0.8f, 0.2f, 0.9f);
  EXPECT_EQ(image->color.r, want.r);
  EXPECT_EQ(image->color.g, want.g);
  EXPECT_EQ(image->color.b, want.b);
  EXPECT_EQ(image->color.a, want.a);
}

INSTANTIATE_TEST_SUITE_P(Table, BossLevelTest,
                         ::testing::Values(BossCase{"Boss", 9, true}, BossCase{"Other", 8, false},
                                           BossCase{"NothingChosen", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class StartingProgressTest : public ProgressionFixture {
 protected:
  // Plays one start of the game: a fresh unlocker runs for a frame and is then destroyed, with a
  // second frame to finish the removal, so that repeated calls do not leave two unlockers behind.
  // Values pair with keys by index: {5, 3} gives topCombo 5 and RaptorKills 3.
  void Start(bool reset, std::vector<int> values = {5, 3}) {
    GameObject* g = Inactive("Unlocker");
    auto* u = g->AddComponent<InitialUnlocker>();
    u->defaultLevels = {0, 10};
    u->additionalUnlockKey = {"topCombo", "RaptorKills"};
    u->additionalUnlockValue = std::move(values);
    u->reset = reset;
    g->SetActive(true);
    Frames(1);
    world->Destroy(g);
    Frames(1);
  }
};

TEST_F(StartingProgressTest, FirstRunValuesAreWrittenOnceAndDefaultLevelsEveryStart) {
  Start(false);
  EXPECT_EQ(prefs.GetInt("level0"), 1);
  EXPECT_EQ(prefs.GetInt("level10"), 1);
  EXPECT_EQ(prefs.GetInt("topCombo"), 5);
  EXPECT_EQ(prefs.GetInt("RaptorKills"), 3);
  EXPECT_EQ(prefs.GetInt(prefkeys::kFirstTime), 1);

  // A value the player could have reached since; the second start would put it back to 5 if it
  // wrote the first-run values again.
  prefs.SetInt("topCombo", 40);
  // Sets the level flags to 0 but leaves the first-run mark alone, so the next start restores
  // levels 0 and 10 and nothing else.
  world->CreateObject("Cheat")->AddComponent<ActivateCheat>()->ResetAllLevel();
  Start(false);
  EXPECT_EQ(prefs.GetInt("level0"), 1);  // unlocked again
  EXPECT_EQ(prefs.GetInt("level10"), 1);
  EXPECT_EQ(prefs.GetInt("level1"), 0);
  EXPECT_EQ(prefs.GetInt("topCombo"), 40);  // not written again
}

TEST_F(StartingProgressTest, ResetWritesTheFirstRunValuesAtEveryStart) {
  Start(false);
  prefs.SetInt("topCombo", 40);
  // kFirstTime is already 1 here; reset makes the unlocker write regardless, and 5 replaces 40.
  Start(true);
  EXPECT_EQ(prefs.GetInt("topCombo"), 5);
}

TEST_F(StartingProgressTest, KeysWithoutAValueAreSkippedWithOneLine) {
  LogCapture log;
  // One value for two keys: 7 goes to topCombo, and RaptorKills stays without a key instead of
  // getting 0. The first run still counts as done.
  Start(false, {7});
  EXPECT_EQ(prefs.GetInt("topCombo"), 7);
  EXPECT_FALSE(prefs.HasKey("RaptorKills"));
  EXPECT_EQ(log.Count("additionalUnlockValue has 1 values for 2 keys"), 1);
  EXPECT_EQ(prefs.GetInt(prefkeys::kFirstTime), 1);
}

TEST_F(ProgressionFixture, DeveloperShortcutsCoverLevelsZeroToFortyNine) {
  auto* cheat = world->CreateObject("Cheat")->AddComponent<ActivateCheat>();
  LogCapture log;
  // A campaign is the ten levels from the given one, here 10 to 19; the checks on 9 and 20 hold
  // both edges.
  cheat->ClearSpecificCampaign(10);
  EXPECT_EQ(prefs.GetInt("level9"), 0);
  EXPECT_EQ(prefs.GetInt("level10"), 1);
  EXPECT_EQ(prefs.GetInt("level19"), 1);
  EXPECT_EQ(prefs.GetInt("level20"), 0);
  EXPECT_EQ(log.Count("Campaign 10 Completed, last level = 19"), 1);

  cheat->FinishAllLevel();
  EXPECT_EQ(prefs.GetInt("level0"), 1);
  EXPECT_EQ(prefs.GetInt("level49"), 1);
  EXPECT_FALSE(prefs.HasKey("level50"));
  EXPECT_EQ(log.Count("All level Unlocked, Use this for testing"), 1);
  cheat->ResetAllLevel();
  EXPECT_EQ(prefs.GetInt("level49"), 0);
  EXPECT_TRUE(prefs.HasKey("level49"));  // written 0, never deleted
  EXPECT_EQ(log.Count("All level Locked, Use this for testing"), 1);

  cheat->GoToMenu();
  // The scene change is seen after a frame, not directly after the call.
  Frames(1);
  EXPECT_EQ(world->sceneName(), "Menu");
}

}  // namespace
}  // namespace cc::test
