// The campaign played in-process on the real scenes: the level page of a new store, the page
// reopening at the furthest campaign, a stored level outside the list, and the first level won
// on the keyboard, which opens the second and leads into it by "Next level".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fight/dino_game_manager.h"
#include "fight/mob_spawner.h"
#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc {
namespace {

class Campaign : public ::testing::Test {
 protected:
  std::unique_ptr<World> world = test::MakeWorld();
  Input* input = nullptr;
  UiSystem* ui = nullptr;

  void Start(const std::string& scene) {
    EngineOptions eo;
    eo.headless = true;
    ASSERT_TRUE(InstallEngine(*world, eo));
    input = world->findSystem<Input>();
    ui = world->findSystem<UiSystem>();
    ASSERT_TRUE(input && ui);
    ASSERT_TRUE(world->LoadSceneNow(scene));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.f / 60.f);
  }
  bool Until(const std::function<bool()>& done, double seconds,
             const std::function<void(int)>& each = nullptr) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      if (each) each(i);
      Frames(1);
    }
    return done();
  }
  void Press(Key k) {
    input->FeedKey(k, true);
    Frames(1);
    input->FeedKey(k, false);
    Frames(6);
  }
  GameObject* Object(const std::string& path) const {
    const size_t slash = path.find('/');
    for (GameObject* r : world->roots()) {
      if (r->name != path.substr(0, slash)) continue;
      if (slash == std::string::npos) return r;
      if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }
  bool Traced(const std::string& event) const { return !test::Events(*world, event).empty(); }
  bool Shown(const std::string& path) const {
    const GameObject* g = Object(path);
    return g && g->activeInHierarchy();
  }
  static std::string LevelPath(int n) {
    return "LevelUI/Campaigns/Viewport/Content/Campaign" + std::to_string(n / 10) + "/Level" +
           std::to_string(n);
  }
  bool Open(int level) const {
    const GameObject* g = Object(LevelPath(level));
    const Button* b = g ? g->GetComponent<Button>() : nullptr;
    return b && b->interactable;
  }
  float PagePosition() const {
    const GameObject* g = Object("LevelUI/Campaigns/Viewport");
    return g ? g->GetComponent<ScrollView>()->horizontalNormalizedPosition() : -1;
  }
};

TEST_F(Campaign, ANewStoreOpensTheFirstLevelOnlyWithTheHintOnIt) {
  Start("LevelPage");
  Frames(10);
  EXPECT_TRUE(Open(0));
  for (int n : {1, 2, 9, 10, 49}) EXPECT_FALSE(Open(n)) << "level " << n;
  EXPECT_TRUE(Shown(LevelPath(0) + "/Hint"));
  EXPECT_FALSE(Shown(LevelPath(1) + "/Hint"));
  EXPECT_EQ(world->prefs().GetInt("level0"), 1);
  EXPECT_FLOAT_EQ(PagePosition(), 0.f);
}

// The page opens at the last campaign whose first level is open; the hint sits on the newest
// open level, inside that campaign.
TEST_F(Campaign, TheLevelPageReopensAtTheFurthestCampaign) {
  for (int n = 0; n <= 23; ++n) world->prefs().SetInt("level" + std::to_string(n), 1);
  Start("LevelPage");
  Frames(10);
  EXPECT_NEAR(PagePosition(), 0.5f, 1e-3);  // campaign 3 of 5
  EXPECT_TRUE(Open(23));
  EXPECT_FALSE(Open(24));
  EXPECT_TRUE(Shown(LevelPath(23) + "/Hint"));
  EXPECT_FALSE(Shown(LevelPath(22) + "/Hint"));
}

// A stored level beyond the list, below it, or a flag holding a stray value: one log line and
// the level page, never a fight read outside the records; a stray flag shows a locked level.
TEST_F(Campaign, AStoredLevelOutsideTheListLeadsBackToTheLevelPage) {
  for (int target : {50, -3, 1 << 30}) {
    world = test::MakeWorld();
    world->prefs().SetInt("targetLevel", target);
    world->prefs().SetInt("level1", 7);
    LogCapture log;
    Start("Preparation");
    Frames(3);
    EXPECT_EQ(world->sceneName(), "LevelPage") << target;
    EXPECT_EQ(log.Count("has no level record"), 1) << target;
    Frames(10);
    EXPECT_FALSE(Open(1));
  }
}

// Level 0 against the first campaign's opponent: walk in and strike on the keyboard until the
// win panel shows. The win opens level 1 (and only it); Enter on the panel's first button,
// "Next level", prepares level 1 and loads its fight against the next opponent.
TEST_F(Campaign, WinningTheFirstLevelOpensTheSecondAndNextLevelLoadsIt) {
  // The flurry's combo would open a costume, whose notice (tested below) covers the panel.
  world->prefs().SetInt("topCombo", 99);
  Start("Preparation");
  Frames(2);
  ASSERT_EQ(world->sceneName(), "CampaignFight");
  const Key strikes[] = {Key::J, Key::K, Key::L, Key::I};
  input->FeedKey(Key::D, true);
  const bool won = Until([&] { return Shown("Panels/WinPanel") || Shown("Panels/LosePanel"); }, 90,
                         [&](int i) {
                           if (i % 20 == 0) input->FeedKey(strikes[(i / 20) % 4], true);
                           if (i % 20 == 2) input->FeedKey(strikes[(i / 20) % 4], false);
                         });
  input->FeedKey(Key::D, false);
  ASSERT_TRUE(won);
  ASSERT_TRUE(Shown("Panels/WinPanel")) << "the first level was lost";
  EXPECT_EQ(world->prefs().GetInt("level1"), 1);
  EXPECT_EQ(world->prefs().GetInt("level2"), 0);
  Frames(30);
  Press(Key::DownArrow);
  ASSERT_EQ(ui->selected() ? ui->selected()->name : "", "NextButton");
  Press(Key::Enter);
  auto fightsLoaded = [&] {
    int n = 0;
    for (const std::string& e : test::Events(*world, "scene"))
      n += e.find("\"CampaignFight\"") != std::string::npos;
    return n;
  };
  const int before = fightsLoaded();
  ASSERT_TRUE(Until([&] { return fightsLoaded() > before; }, 5));
  Frames(20);
  EXPECT_EQ(world->prefs().GetInt("targetLevel"), 1);
  EXPECT_EQ(world->prefs().GetString("enemySpawned"), "1");
  EXPECT_TRUE(Shown("Fighters/Opponents/Opponent1"));
  EXPECT_FALSE(Shown("Fighters/Opponents/Opponent0"));
}

// An army level (level 3, shown as "4": the first campaign's first army: four hatchlings, two at
// a time): they enter a few at a time, each kill shows on the counter and in the per-title counter,
// and the last one ends the fight in a win that opens the next level.
TEST_F(Campaign, AnArmyLevelSpawnsAFewAtATimeCountsItsKillsAndFinishes) {
  world->prefs().SetInt("targetLevel", 3);
  Start("Preparation");
  Frames(2);
  ASSERT_EQ(world->sceneName(), "ArmyFight");
  MobSpawner* army = Object("Army")->GetComponent<MobSpawner>();
  const Text* counter = Object("HUD/KillCount")->GetComponent<Text>();
  Frames(10);
  ASSERT_EQ(army->spawnIdSequence.size(), 4u);
  EXPECT_EQ(army->maximumSpawned, 2);
  EXPECT_EQ(counter->text, "HATCHLING DEFEATED: 0 OF 4");
  size_t most = 0;
  // Knock each enemy out a little after it enters, as the player would.
  const bool finished = Until([&] { return army->finished; }, 60,
                              [&](int i) {
                                most = std::max(most, army->spawnedArmy.size());
                                if (i % 200 != 199 || army->spawnedArmy.empty()) return;
                                if (auto* s = army->spawnedArmy.front()->GetComponent<DinoStats>())
                                  s->curHp = -5;
                              });
  ASSERT_TRUE(finished);
  EXPECT_EQ(most, 2u);
  EXPECT_EQ(test::Events(*world, "spawn").size(), 4u);
  Frames(2);
  EXPECT_EQ(counter->text, "HATCHLING DEFEATED: 4 OF 4");
  EXPECT_EQ(world->prefs().GetInt("HATCHLINGKills"), 4);
  ASSERT_TRUE(Until([&] { return Shown("Panels/WinPanel"); }, 5));
  EXPECT_EQ(world->prefs().GetInt("level4"), 1);
}

// Each campaign is fought in its own arena, its single fights, its armies and its boss alike.
struct LevelArena {
  int level;
  const char* arena;
};

class CampaignArenas : public Campaign, public ::testing::WithParamInterface<LevelArena> {};

TEST_P(CampaignArenas, TheLevelIsFoughtInItsCampaignsArena) {
  world->prefs().SetInt("targetLevel", GetParam().level);
  Start("Preparation");
  Frames(3);
  ASSERT_TRUE(world->sceneName() == "CampaignFight" || world->sceneName() == "ArmyFight");
  const std::string shown = std::string("Backgrounds/Arena_") + GetParam().arena;
  EXPECT_TRUE(Shown(shown)) << "level " << GetParam().level << " shows no " << shown;
}

INSTANTIATE_TEST_SUITE_P(Table, CampaignArenas,
                         ::testing::Values(LevelArena{0, "jungle"}, LevelArena{19, "volcano_dusk"},
                                           LevelArena{20, "desert"}, LevelArena{22, "desert"},
                                           LevelArena{35, "tundra"}, LevelArena{39, "tundra"},
                                           LevelArena{40, "lagoon"}, LevelArena{47, "lagoon"},
                                           LevelArena{49, "lagoon"}),
                         [](const auto& info) {
                           return "level" + std::to_string(info.param.level);
                         });

// The costume page: an open costume is worn (and the next fight shows it), a locked one shows its
// lock and is not; once its counter reaches the mark it opens.
TEST_F(Campaign, TheCostumePageLetsOnlyOpenCostumesBeWorn) {
  Start("Costumes");
  Frames(10);
  auto press = [&](const std::string& path) {
    Object(path)->GetComponent<Button>()->Click();
    Frames(3);
  };
  press("CostumeUI/NextCostume");  // the tyrannosaur's second colour: open
  press("CostumeUI/PickButton");
  EXPECT_EQ(world->prefs().GetInt("HeroSelected"), 1);
  EXPECT_FALSE(Shown("CostumeUI/Lock"));
  press("CostumeUI/NextCostume");  // the triceratops: three knock-outs needed
  EXPECT_TRUE(Shown("CostumeUI/Lock"));
  press("CostumeUI/PickButton");
  EXPECT_EQ(world->prefs().GetInt("HeroSelected"), 1);

  world->prefs().SetInt("superheroKills", 3);
  ASSERT_TRUE(world->LoadSceneNow("Costumes"));
  Frames(10);
  press("CostumeUI/NextCostume");  // from the costume worn, the second
  EXPECT_FALSE(Shown("CostumeUI/Lock"));
  press("CostumeUI/PickButton");
  EXPECT_EQ(world->prefs().GetInt("HeroSelected"), 2);

  ASSERT_TRUE(world->LoadSceneNow("Preparation"));
  Frames(20);
  EXPECT_TRUE(Shown("Fighters/Players/Costume2"));
  EXPECT_FALSE(Shown("Fighters/Players/Costume0"));
}

// The boss of a campaign cannot be skipped past: on its win panel "Next level" is grey and
// cannot be pressed; on the level before, it can.
TEST_F(Campaign, AfterTheBossNextLevelIsGreyed) {
  for (int level : {8, 9}) {
    world = test::MakeWorld();
    world->prefs().SetInt("targetLevel", level);
    Start("Preparation");
    ASSERT_TRUE(Until([&] { return Traced("fight_start"); }, 10)) << level;
    auto* gm = world->FindObjectOfType<DinoGameManager>();
    ASSERT_TRUE(gm && gm->fighter2);
    gm->fighter2->stats->curHp = -5;  // the opponent falls at once
    ASSERT_TRUE(Until([&] { return Shown("Panels/WinPanel"); }, 10)) << level;
    Frames(5);
    const Button* next = Object("Panels/WinPanel/NextButton")->GetComponent<Button>();
    const Image* look = Object("Panels/WinPanel/NextButton")->GetComponent<Image>();
    EXPECT_EQ(next->interactable, level != 9) << level;
    EXPECT_EQ(look->color.r < 0.6f, level == 9) << level;
    EXPECT_EQ(world->prefs().GetInt("level" + std::to_string(level + 1)), 1) << level;
  }
}

// The reward notice after the fight that reaches a costume's mark: it names the costume and
// shows it; "Equip" (by the keyboard, a tap or the gamepad) wears it in the next fight and on the
// costume page, "Later" (the back key) keeps the worn one. A mark passed before the fight is not
// announced again, and a fight that reaches none shows no notice.
enum class Answer { Keyboard, Tap, Gamepad, BackKey };

struct RewardCase {
  const char* name;
  const char* scene;  // Preparation (the stored level's fight) or a duel
  int level;
  std::vector<std::pair<const char*, int>> counters;  // stored before the fight
  int costume;                                        // announced; -1: no notice
  Answer answer;
};

class Rewards : public Campaign, public ::testing::WithParamInterface<RewardCase> {
 protected:
  // Knocks out the opponent, or each army enemy as it enters, until the win panel shows.
  bool Win() {
    if (!Until([&] { return Traced("fight_start"); }, 10)) return false;
    auto* gm = world->FindObjectOfType<DinoGameManager>();
    return Until([&] { return Shown("Panels/WinPanel"); }, 60,
                 [&](int i) {
                   if (gm->fighter2) {
                     gm->fighter2->stats->curHp = -5;
                   } else if (i % 30 == 29 && !gm->spawner->spawnedArmy.empty()) {
                     gm->spawner->spawnedArmy.front()->GetComponent<DinoStats>()->curHp = -5;
                   }
                 });
  }
  void Tap(const std::string& path) {
    const Vec2 c = Object(path)->GetComponent<RectTransform>()->screenRect().center();
    input->FeedTouch(0, TouchPhase::Began, c);
    Frames(2);
    input->FeedTouch(0, TouchPhase::Ended, c);
    Frames(4);
  }
  void PadPress(GamepadButton b) {
    input->FeedGamepadButton(0, static_cast<int>(b), true);
    Frames(2);
    input->FeedGamepadButton(0, static_cast<int>(b), false);
    Frames(6);
  }
  std::string FighterName(const std::string& path) const {
    return Object(path)->GetComponent<DinoStats>()->fighterName;
  }
};

TEST_P(Rewards, TheNoticeAfterTheFightEquipsTheCostumeItNames) {
  const RewardCase& c = GetParam();
  world->prefs().SetInt("targetLevel", c.level);
  for (const auto& [key, value] : c.counters) world->prefs().SetInt(key, value);
  Start(c.scene);
  input->FeedGamepadConnected(0, true);
  ASSERT_TRUE(Win());
  Frames(10);
  const std::string notice = "Panels/RewardPanel";
  if (c.costume < 0) {
    EXPECT_FALSE(Shown(notice));
    EXPECT_TRUE(test::Events(*world, "reward").empty());
    return;
  }
  ASSERT_TRUE(Shown(notice));
  EXPECT_EQ(test::Events(*world, "reward").size(), 1u);
  const std::string name = Object(notice + "/Item")->GetComponent<Text>()->text;
  EXPECT_TRUE(Object(notice + "/Icon")->GetComponent<Image>()->sprite.get(*world))
      << "the costume's portrait";

  switch (c.answer) {
    case Answer::Keyboard:
      Press(Key::Enter);  // shows the focus: on "Equip", the notice covers the win panel
      ASSERT_EQ(ui->selected() ? ui->selected()->name : "", "EquipButton");
      Press(Key::Enter);
      break;
    case Answer::Tap:
      Tap(notice + "/EquipButton");
      break;
    case Answer::Gamepad:
      PadPress(GamepadButton::A);
      ASSERT_EQ(ui->selected() ? ui->selected()->name : "", "EquipButton");
      PadPress(GamepadButton::A);
      break;
    case Answer::BackKey:
      Press(Key::Escape);
      break;
  }
  EXPECT_FALSE(Shown(notice));
  EXPECT_TRUE(Shown("Panels/WinPanel")) << "the notice closes over the win panel, not the fight";
  const bool equipped = c.answer != Answer::BackKey;
  const int worn = equipped ? c.costume : 0;
  EXPECT_EQ(world->prefs().GetInt("HeroSelected"), worn);

  // The next campaign fight dresses the player in it, and the costume page shows it.
  ASSERT_TRUE(world->LoadSceneNow("Preparation"));
  Frames(20);
  EXPECT_TRUE(Shown("Fighters/Players/Costume" + std::to_string(worn)));
  EXPECT_EQ(FighterName("Fighters/Players/Costume" + std::to_string(c.costume)), name);
  ASSERT_TRUE(world->LoadSceneNow("Costumes"));
  Frames(10);
  EXPECT_TRUE(Shown("Wardrobe/Costume" + std::to_string(worn)));
  EXPECT_FALSE(Shown("CostumeUI/Lock"));
}

// Costumes in the player's list: 2 and 3 the triceratops (3 and 6 knock-outs), 6 the first
// raptor (4 hatchlings).
INSTANTIATE_TEST_SUITE_P(
    Table, Rewards,
    ::testing::Values(
        RewardCase{"KnockOutOnTheFirstLevelByKeyboard",
                   "Preparation",
                   0,
                   {{"superheroKills", 2}},
                   2,
                   Answer::Keyboard},
        RewardCase{"HatchlingArmyByTap", "Preparation", 3, {{"HATCHLINGKills", 1}}, 6, Answer::Tap},
        RewardCase{"DuelWinPastAnEarlierMarkByGamepad",
                   "Duel",
                   0,
                   {{"superheroKills", 5}},
                   3,
                   Answer::Gamepad},
        RewardCase{"LaterByTheBackKeyKeepsTheWornCostume",
                   "Preparation",
                   0,
                   {{"superheroKills", 2}},
                   2,
                   Answer::BackKey},
        RewardCase{"NoMarkReachedNoNotice",
                   "Preparation",
                   0,
                   {{"superheroKills", 0}},
                   -1,
                   Answer::Keyboard}),
    [](const auto& info) { return std::string(info.param.name); });

// The developer shortcuts stay hidden behind a deliberate gesture on the level page's heading:
// five quick taps or clicks, five quick presses of F9 or of a gamepad's Back. Four presses, or
// five slow ones, leave the page as it is. The panel's "Open all levels" opens the fifty.
struct GestureCase {
  const char* name;
  enum Device { Finger, Mouse, F9, PadBack } device;
  int presses;
  int framesApart;
  bool opens;
};

class DeveloperShortcuts : public Campaign, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(DeveloperShortcuts, OpenOnlyByTheDocumentedGesture) {
  const GestureCase& c = GetParam();
  Start("LevelPage");
  Frames(40);  // past the fade-in
  input->FeedGamepadConnected(0, true);
  const Vec2 heading =
      Object("LevelUI/Heading")->GetComponent<RectTransform>()->screenRect().center();
  for (int i = 0; i < c.presses; ++i) {
    switch (c.device) {
      case GestureCase::Finger:
        input->FeedTouch(0, TouchPhase::Began, heading);
        Frames(2);
        input->FeedTouch(0, TouchPhase::Ended, heading);
        break;
      case GestureCase::Mouse:
        input->FeedMouseButton(0, true, heading);
        Frames(2);
        input->FeedMouseButton(0, false, heading);
        break;
      case GestureCase::F9:
        input->FeedKey(Key::F9, true);
        Frames(2);
        input->FeedKey(Key::F9, false);
        break;
      case GestureCase::PadBack:
        input->FeedGamepadButton(0, static_cast<int>(GamepadButton::Back), true);
        Frames(2);
        input->FeedGamepadButton(0, static_cast<int>(GamepadButton::Back), false);
        break;
    }
    Frames(c.framesApart);
  }
  Frames(2);
  const std::string panel = "LevelUI/DeveloperPanel";
  EXPECT_EQ(Shown(panel), c.opens);
  EXPECT_EQ(world->sceneName(), "LevelPage");
  if (!c.opens) return;

  LogCapture log;
  Object(panel + "/OpenAll")->GetComponent<Button>()->Click();
  EXPECT_EQ(log.Count("All level Unlocked, Use this for testing"), 1);
  for (int n : {1, 25, 49}) EXPECT_EQ(world->prefs().GetInt("level" + std::to_string(n)), 1);
  ASSERT_TRUE(Until([&] { return Traced("scene") && Open(49); }, 5)) << "the page shows it";
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeveloperShortcuts,
    ::testing::Values(GestureCase{"FiveQuickTaps", GestureCase::Finger, 5, 10, true},
                      GestureCase{"FiveQuickClicks", GestureCase::Mouse, 5, 10, true},
                      GestureCase{"FiveQuickF9", GestureCase::F9, 5, 10, true},
                      GestureCase{"FiveQuickPadBacks", GestureCase::PadBack, 5, 10, true},
                      GestureCase{"FourTapsAreNotEnough", GestureCase::Finger, 4, 10, false},
                      GestureCase{"FiveSlowTapsAreNot", GestureCase::Finger, 5, 60, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Whichever scene a new store starts in, it writes the same first-run values: the first level
// open, the duel defaults and the settings defaults; and a later scene leaves a value the player
// has since changed alone.
TEST(FirstRun, EverySceneWritesTheSameValuesOnceWhicheverRunsFirst) {
  const std::vector<std::string> keys = {"level0", "FirstTimeSetting", "DuelEnemyID", "Duel2PTwoID",
                                         "DuelWatchRightID"};
  auto firstRun = [&](const std::string& scene, std::map<std::string, int>* ints, float* camera) {
    auto w = test::MakeWorld();
    EngineOptions eo;
    eo.headless = true;
    EXPECT_TRUE(InstallEngine(*w, eo));
    EXPECT_TRUE(w->LoadSceneNow(scene)) << scene;
    for (int i = 0; i < 5; ++i) w->Frame(1.f / 60.f);
    for (const std::string& k : keys) (*ints)[k] = w->prefs().GetInt(k);
    *camera = w->prefs().HasKey("CameraMovement") ? w->prefs().GetFloat("CameraMovement") : -1;
    return w;
  };
  std::map<std::string, int> want;
  float wantCamera = 0;
  auto w = firstRun("Splash", &want, &wantCamera);
  EXPECT_EQ(want["level0"], 1);
  EXPECT_EQ(want["FirstTimeSetting"], 1);
  EXPECT_EQ(wantCamera, 0.f);
  for (const std::string& scene : w->project().scenes) {
    std::map<std::string, int> got;
    float camera = 0;
    firstRun(scene, &got, &camera);
    EXPECT_EQ(got, want) << scene;
    EXPECT_EQ(camera, wantCamera) << scene;
  }
  // Once only: the player's later choice survives the next scene's start.
  w->prefs().SetInt("DuelEnemyID", 0);
  ASSERT_TRUE(w->LoadSceneNow("LevelPage"));
  for (int i = 0; i < 5; ++i) w->Frame(1.f / 60.f);
  EXPECT_EQ(w->prefs().GetInt("DuelEnemyID"), 0);
}

}  // namespace
}  // namespace cc
