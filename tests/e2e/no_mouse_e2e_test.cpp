// The game without a mouse or a touch screen: every menu button, the pause, revive and result
// panels and the quit confirmation, reached and pressed with keys or gamepad buttons only, on
// the real scenes in-process. Presses go in through the input service as a keyboard or pad
// would send them; the scripted-input files take the same path (the first tests play two).
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "e2e/press.h"
#include "fight/dino_game_manager.h"
#include "fighters/dino_control.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/pref_store.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc {
namespace {

using Press = e2e::KeyPress;

class NoMouse : public ::testing::Test {
 protected:
  std::unique_ptr<World> world = test::MakeWorld();
  Input* input = nullptr;
  UiSystem* ui = nullptr;

  void Start(const std::string& scene, const std::string& script = "") {
    EngineOptions eo;
    eo.headless = true;
    eo.inputScript = script;
    ASSERT_TRUE(InstallEngine(*world, eo));
    input = world->findSystem<Input>();
    ui = world->findSystem<UiSystem>();
    ASSERT_TRUE(input && ui);
    input->FeedGamepadConnected(0, true);
    ASSERT_TRUE(world->LoadSceneNow(scene));
  }
  // Frames of 1/60 s of real time (game time may stand still: a paused fight).
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.f / 60.f);
  }
  bool Until(const std::function<bool()>& done, double realSeconds) {
    for (int i = 0; i < realSeconds * 60; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  void Do(const Press& p) {
    e2e::PressOnce(*input, p, [this](int n) { Frames(n); });
  }
  void Do(std::initializer_list<Press> presses) {
    for (const Press& p : presses) Do(p);
  }
  // An object by path from a root, shown or not.
  GameObject* Object(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (GameObject* r : world->roots()) {
      if (r->name != root) continue;
      if (slash == std::string::npos) return r;
      if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }
  bool Shown(const std::string& path) const {
    const GameObject* g = Object(path);
    return g && g->activeInHierarchy();
  }
  std::string Focused() const {
    const GameObject* g = ui->selected();
    return g && ui->focusShown() ? g->name : "(none)";
  }
  bool Traced(const std::string& event, const std::string& fragment = "") {
    for (const std::string& line : test::Events(*world, event))
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }
};

// From the title into a fight on the keyboard (a scripted-input file: the first arrow shows
// the focus on the first button, Enter opens the fighter page, whose focus starts on its way on
// to the arena page, whose focus starts on "Fight!"; Enter, Enter). In the fight the arrows and Tab
// walk the fighter and move no focus; Escape pauses, the pause panel takes the focus, and Enter on
// its first button resumes.
TEST_F(NoMouse, KeysLeadFromTheMenuIntoAFightAndPauseAndResumeIt) {
  Start("Menu", CC_E2E_DATA_DIR "/menu_keys_play.json");
  ASSERT_TRUE(Until([&] { return world->time() > 1.1; }, 3));
  EXPECT_EQ(Focused(), "VersusButton");
  ASSERT_TRUE(Until([&] { return world->sceneName() == "DuelSelect"; }, 3));
  ASSERT_TRUE(Until([&] { return world->sceneName() == "ArenaSelect"; }, 3));
  ASSERT_TRUE(Until([&] { return world->sceneName() == "Duel" && Traced("fight_start"); }, 8));

  auto* gm = world->FindObjectOfType<DinoGameManager>();
  ASSERT_TRUE(gm && gm->fighter1);
  const float x = gm->fighter1->transform().position().x;
  input->FeedKey(Key::RightArrow, true);
  Frames(40);
  input->FeedKey(Key::RightArrow, false);
  Do({Key::Tab, Key::DownArrow, Key::Enter, Key::Space});
  EXPECT_GT(gm->fighter1->transform().position().x, x + 0.5f) << "the arrow walks the fighter";
  EXPECT_EQ(Focused(), "(none)") << "and moves no focus in the fight";
  EXPECT_FALSE(Shown("Panels/PausePanel"));

  Do(Key::Escape);
  ASSERT_TRUE(Shown("Panels/PausePanel"));
  EXPECT_EQ(world->timeScale(), 0.f);
  EXPECT_EQ(Focused(), "ResumeButton") << "the panel takes the focus of a key player";
  Do(Key::DownArrow);
  EXPECT_EQ(Focused(), "QuitFightButton");
  Do(Key::UpArrow);
  Do(Key::Enter);
  EXPECT_FALSE(Shown("Panels/PausePanel"));
  EXPECT_EQ(world->timeScale(), 1.f);
  EXPECT_EQ(world->sceneName(), "Duel");
  EXPECT_EQ(Focused(), "(none)") << "back in the fight, the keys are the fighter's";
}

// The arena page without a pointer: the arrows walk the focus along the tiles to the last
// arena and Enter picks it; the pad's left button walks back to the third and A picks that.
TEST_F(NoMouse, KeysAndThePadPickAnyArenaTile) {
  Start("ArenaSelect");
  Frames(10);
  auto walkTo = [&](const std::string& tile, const Press& step) {
    for (int i = 0; i < 12 && Focused() != tile; ++i) Do(step);
    return Focused();
  };
  struct Pick {
    std::string tile;
    Press step, press;
    int id;
    const char* arena;
  };
  for (const Pick& p :
       {Pick{"Arena4", Key::DownArrow, Key::Enter, 4, "Arena_lagoon"},
        Pick{"Arena4", Key::RightArrow, Key::Enter, 4, "Arena_lagoon"},
        Pick{"Arena2", GamepadButton::DpadLeft, GamepadButton::A, 2, "Arena_desert"}}) {
    ASSERT_EQ(walkTo(p.tile, p.step), p.tile);
    Do(p.press);
    EXPECT_EQ(world->prefs().GetInt("DuelArenaID"), p.id);
    EXPECT_TRUE(Shown(std::string("Backgrounds/") + p.arena)) << p.arena;
  }
}

// The fighter page without a pointer reaches the species at the far end of the character list:
// the arrows (or the pad) walk the focus down the computer's tiles, Enter (or A) picks one, and
// the duel puts that species on stage against the player.
TEST_F(NoMouse, KeysAndThePadPickTheLaterSpeciesAndTheDuelFieldsThem) {
  struct Pick {
    const char* tile;
    Press step, press;
    int id;
    const char* fighter;
  };
  for (const Pick& p :
       {Pick{"Tile6", Key::DownArrow, Key::Enter, 6, "SpinosaurRiver"},
        Pick{"Tile7", GamepadButton::DpadDown, GamepadButton::A, 7, "ParasaurolophusReed"},
        Pick{"Tile8", Key::DownArrow, Key::Space, 8, "PterosaurGull"}}) {
    SCOPED_TRACE(p.fighter);
    world = test::MakeWorld();
    Start("DuelSelect");
    Frames(10);
    for (int i = 0; i < 24 && Focused() != p.tile; ++i) Do(p.step);
    ASSERT_EQ(Focused(), p.tile);
    Do(p.press);
    EXPECT_EQ(world->prefs().GetInt("DuelEnemyID"), p.id);
    ASSERT_TRUE(world->LoadSceneNow("Duel"));
    ASSERT_TRUE(Until([&] { return Traced("fight_start"); }, 6));
    auto* gm = world->FindObjectOfType<DinoGameManager>();
    ASSERT_TRUE(gm && gm->fighter2);
    EXPECT_EQ(gm->fighter2->gameObject().name.rfind(p.fighter, 0), 0u)
        << gm->fighter2->gameObject().name;
  }
}

// The computer's difficulty on the arena page, by keys and by the pad.
TEST_F(NoMouse, KeysAndThePadStepTheComputersDifficulty) {
  Start("ArenaSelect");
  Frames(10);
  auto walkTo = [&](const std::string& button, const Press& step) {
    for (int i = 0; i < 12 && Focused() != button; ++i) Do(step);
    return Focused();
  };
  ASSERT_EQ(walkTo("Harder", Key::DownArrow), "Harder");
  Do(Key::Enter);
  EXPECT_EQ(world->prefs().GetString("DuelDifficulty"), "hard");
  ASSERT_EQ(walkTo("Easier", GamepadButton::DpadLeft), "Easier");
  Do({GamepadButton::A, GamepadButton::A});
  EXPECT_EQ(world->prefs().GetString("DuelDifficulty"), "easy");
}

// The pad in a fight: Start pauses and the panel takes the focus; B, a strike in play, is the
// back key on the panel and resumes; Start again pauses, and A on the focused RESUME resumes.
TEST_F(NoMouse, GamepadPausesAndResumesAFight) {
  Start("Duel");
  ASSERT_TRUE(Until([&] { return Traced("fight_start"); }, 8));
  Do(GamepadButton::Start);
  ASSERT_TRUE(Shown("Panels/PausePanel"));
  EXPECT_EQ(world->timeScale(), 0.f);
  EXPECT_EQ(Focused(), "ResumeButton");
  Frames(40);
  Do(GamepadButton::B);
  EXPECT_FALSE(Shown("Panels/PausePanel"));
  EXPECT_EQ(world->timeScale(), 1.f);
  Frames(40);
  Do(GamepadButton::Start);
  ASSERT_TRUE(Shown("Panels/PausePanel"));
  Do(GamepadButton::A);
  EXPECT_FALSE(Shown("Panels/PausePanel"));
  EXPECT_EQ(world->timeScale(), 1.f);
  EXPECT_EQ(world->sceneName(), "Duel");
}

// A scripted pad: the d-pad shows the focus, the stick pushed down moves it, A presses.
TEST_F(NoMouse, AScriptedGamepadPicksTwoPlayers) {
  Start("Menu", CC_E2E_DATA_DIR "/menu_pad_two_players.json");
  ASSERT_TRUE(Until([&] { return world->time() > 1.4; }, 3));
  EXPECT_EQ(Focused(), "TwoPlayersButton");
  ASSERT_TRUE(Until([&] { return world->sceneName() == "DuelSelect2P"; }, 4));
}

// Each button of the title menu, by keys and by the pad.
struct MenuCase {
  const char* name;
  std::vector<Press> presses;
  const char* scene;  // where it leads; empty: the game quits
};

void PrintTo(const MenuCase& c, std::ostream* os) {
  *os << c.name;
}

class NoMouseMenu : public NoMouse, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(NoMouseMenu, EveryMenuButtonIsReached) {
  Start("Menu");
  Frames(70);  // past the fade-in
  for (const Press& p : GetParam().presses) Do(p);
  Frames(120);
  if (*GetParam().scene) {
    EXPECT_EQ(world->sceneName(), GetParam().scene);
    EXPECT_FALSE(EngineQuitRequested(*world));
  } else {
    EXPECT_TRUE(EngineQuitRequested(*world));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoMouseMenu,
    ::testing::Values(
        MenuCase{"VersusByKeys", {Key::DownArrow, Key::DownArrow, Key::Enter}, "DuelSelect"},
        MenuCase{"TwoPlayersByKeys", {Key::Tab, Key::Tab, Key::Tab, Key::Space}, "DuelSelect2P"},
        MenuCase{"WatchByPad",
                 {GamepadButton::DpadDown, GamepadButton::DpadDown, GamepadButton::DpadDown,
                  GamepadButton::DpadDown, GamepadButton::A},
                 "DuelSelectWatch"},
        MenuCase{"SettingsByPad",
                 {GamepadButton::DpadDown, GamepadButton::DpadDown, GamepadButton::DpadDown,
                  GamepadButton::DpadDown, GamepadButton::DpadDown, GamepadButton::A},
                 "Settings"},
        // Quit asks first; its focus starts on "STAY", one up is "QUIT".
        MenuCase{"QuitByKeys",
                 {Key::DownArrow, Key::DownArrow, Key::DownArrow, Key::DownArrow, Key::DownArrow,
                  Key::DownArrow, Key::Enter, Key::UpArrow, Key::Enter},
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The quit confirmation on the pad: B asks, the focus starts on "STAY", A on it stays; asked
// again, up to "QUIT" and A leaves the game.
TEST_F(NoMouse, GamepadAnswersTheQuitConfirmation) {
  Start("Menu");
  Frames(70);
  Do(GamepadButton::B);
  ASSERT_TRUE(Shown("QuitCanvas/QuitPanel"));
  EXPECT_EQ(Focused(), "NoButton");
  Do(GamepadButton::A);
  EXPECT_FALSE(Shown("QuitCanvas/QuitPanel"));
  EXPECT_EQ(world->timeScale(), 1.f);
  EXPECT_FALSE(EngineQuitRequested(*world));
  EXPECT_EQ(Focused(), "CampaignButton") << "the menu's first button when the panel closes";
  Frames(40);  // the back key re-arms
  Do(GamepadButton::B);
  ASSERT_TRUE(Shown("QuitCanvas/QuitPanel"));
  EXPECT_EQ(Focused(), "NoButton") << "never a button under the panel";
  Do({GamepadButton::DpadDown, GamepadButton::DpadUp});
  EXPECT_EQ(Focused(), "YesButton");
  Do(GamepadButton::A);
  EXPECT_TRUE(EngineQuitRequested(*world));
}

// The fight's panels as they come up by themselves: the revive offer and the result panels.
// With `walkIn`, player 1 holds D from the start of the fight and never strikes, so the
// computer knocks it out. The presses begin once the panel shows; the first of them only shows
// the focus (nobody used a navigation key before).
struct PanelCase {
  const char* name;
  const char* scene;
  bool walkIn;
  std::vector<const char*> panels;  // any of these, under "Panels/"
  std::vector<Press> presses;
  const char* event;     // the trace event the presses lead to
  const char* fragment;  // in its line
};

void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << c.name;
}

class NoMousePanels : public NoMouse, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(NoMousePanels, LeadOn) {
  const PanelCase& c = GetParam();
  Start(c.scene);
  if (c.walkIn) {
    Frames(195);
    input->FeedKey(Key::D, true);
  }
  auto up = [&] {
    for (const char* p : c.panels)
      if (Shown(std::string("Panels/") + p)) return true;
    return false;
  };
  ASSERT_TRUE(Until(up, 160)) << "no panel came up";
  Frames(10);
  for (const Press& p : c.presses) Do(p);
  Frames(30);
  EXPECT_TRUE(Traced(c.event, c.fragment)) << c.event << " " << c.fragment;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoMousePanels,
    ::testing::Values(
        PanelCase{
            "ReviveByKeys", "Duel", true, {"RevivePanel"}, {Key::Enter, Key::Enter}, "revive", ""},
        PanelCase{"ReviveByPad",
                  "Duel",
                  true,
                  {"RevivePanel"},
                  {GamepadButton::A, GamepadButton::A},
                  "revive",
                  ""},
        PanelCase{"RematchAfterLossByKeys",
                  "Duel",
                  true,
                  {"LosePanel"},
                  {Key::DownArrow, Key::Enter},
                  "scene_change",
                  "\"Duel\""},
        PanelCase{"MenuAfterLossByPad",
                  "Duel",
                  true,
                  {"LosePanel"},
                  {GamepadButton::DpadDown, GamepadButton::DpadDown, GamepadButton::A},
                  "scene_change",
                  "\"Menu\""},
        PanelCase{"WatchAgainByKeys",
                  "DuelWatch",
                  false,
                  {"WinPanel", "LosePanel"},
                  {Key::Tab, Key::Enter},
                  "scene_change",
                  "\"DuelWatch\""},
        PanelCase{"MenuAfterWatchByPad",
                  "DuelWatch",
                  false,
                  {"WinPanel", "LosePanel"},
                  {GamepadButton::DpadDown, GamepadButton::DpadDown, GamepadButton::A},
                  "scene_change",
                  "\"Menu\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every scene of the project, today's and those added later: each button a finger could press
// on it (one whose centre a tap reaches) also takes the keyboard focus, on the scene itself and
// on the panel its back key opens. A scene whose keys belong to a fight (no focus shows) is
// checked on that panel only.
class NoMouseScenes : public NoMouse, public ::testing::WithParamInterface<std::string> {
 protected:
  // Names of the buttons and sliders a tap at their centre presses now.
  std::set<std::string> Pressable() const {
    std::set<std::string> out;
    const Vec2 screen = ui->screenSize();
    auto add = [&](const Component& c, bool interactable) {
      const auto* rt = c.GetComponent<RectTransform>();
      if (!interactable || !rt || !c.isActiveAndEnabled()) return;
      const Vec2 p = rt->screenRect().center();
      if (p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) return;
      if (ui->PressTarget(p) == &c.gameObject()) out.insert(c.gameObject().name);
    };
    for (const Button* b : world->FindObjectsOfType<Button>()) add(*b, b->interactable);
    for (const Slider* sl : world->FindObjectsOfType<Slider>()) add(*sl, sl->interactable);
    return out;
  }
  std::set<std::string> Tabbed() {
    std::set<std::string> out;
    for (int i = 0; i < 40; ++i) {
      Do(Key::Tab);
      if (ui->focusShown()) out.insert(ui->selected()->name);
    }
    return out;
  }
  void ExpectAllReached(const std::string& where) {
    const std::set<std::string> want = Pressable(), got = Tabbed();
    for (const std::string& name : want)
      EXPECT_TRUE(got.count(name)) << where << ": " << name << " takes no focus";
  }
};

TEST_P(NoMouseScenes, EveryPressableButtonTakesTheFocus) {
  Start(GetParam());
  Frames(150);  // past the fade-in and into the fight
  Do(Key::DownArrow);
  if (ui->focusShown()) ExpectAllReached(GetParam());
  Do(Key::Escape);
  Frames(5);
  if (world->sceneName() != GetParam() || !ui->focusShown()) return;  // no panel to check
  EXPECT_FALSE(Pressable().empty()) << GetParam() << ": the back key's panel has no buttons";
  ExpectAllReached(GetParam() + " with the back key's panel");
}

INSTANTIATE_TEST_SUITE_P(Project, NoMouseScenes, ::testing::ValuesIn([] {
                           auto w = test::MakeWorld();
                           return w->project().scenes;
                         }()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace cc
