// The menus played end to end with scripted taps at the buttons' screen places (1920x1080,
// from the bottom-left): the duel choices from the title menu into the fight, their survival
// across a restart, the settings page and the duel page's scroll list.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/traced_run.h"
#include "fight/camera_follow.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/internal/content_loader.h"
#include "platform/pref_store.h"
#include "platform/project_settings.h"
#include "platform/transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc {
namespace {

using e2e::Named;
using e2e::RunTraced;
using e2e::Scratch;
using nlohmann::json;

// Screen places of the controls the scripts press.
struct Place {
  float x, y;
};
constexpr Place kSettingsEntry{960, 288};       // the title menu's fifth entry
constexpr Place kMusicSliderQuarter{970, 790};  // the track runs from x 860 to 1300
constexpr Place kEffectsSliderNearEnd{1295, 660};
constexpr Place kCameraToggle{1080, 530};
constexpr Place kBackArrow{90, 994};
constexpr Place kPagerDown{180, 170};  // under the left half's character list
constexpr Place kStorePage{710, 360};
constexpr Place kResetProgress{1210, 360};
constexpr Place kResetConfirm{960, 530};  // "RESET" on the confirmation

std::string TapScript(const std::string& label, const std::vector<std::pair<double, Place>>& taps) {
  json events = json::array();
  for (const auto& [t, p] : taps)
    events.push_back({{"t", t}, {"tap", {{"id", 0}, {"x", p.x}, {"y", p.y}}}});
  const std::string path = Scratch(label + ".json");
  std::ofstream(path) << json{{"events", events}}.dump();
  return path;
}

// The last roster_shown event of a displayer ("Side1" or "Side2") at or after time `from`.
json LastShown(const std::vector<json>& events, const std::string& displayer, double from) {
  json last;
  for (const json& e : Named(events, "roster_shown"))
    if (e["displayer"] == displayer && e["t"].get<double>() >= from) last = e;
  return last;
}

double SceneTime(const std::vector<json>& events, const std::string& scene) {
  for (const json& e : Named(events, "scene"))
    if (e["name"] == scene) return e["t"].get<double>();
  return -1;
}

// menu_play.json: "Versus computer"; on the duel page the player takes the triceratops (second
// tile), steps it to its second colour, and gives the computer the tyrannosaur (first tile of
// the right half); on to the arena page, the second arena, "Fight!". Then the same store opens
// the duel page and the fight again, as a restarted game would.
TEST(DuelChoices, FromTheMenuIntoTheFightAndAgainAfterARestart) {
  const std::string prefs = Scratch("choices.sqlite3");
  std::remove(prefs.c_str());
  const auto events =
      RunTraced(std::string("--headless --scene Menu --seconds 16 --seed 1 --prefs ") + prefs +
                    " --input " + CC_E2E_DATA_DIR "/menu_play.json",
                "choices");
  for (const char* scene : {"DuelSelect", "ArenaSelect", "Duel"})
    EXPECT_GE(SceneTime(events, scene), 0) << scene << " never opened";
  const double fight = SceneTime(events, "Duel");
  ASSERT_GE(fight, 0);
  const json p1 = LastShown(events, "Side1", fight), p2 = LastShown(events, "Side2", fight);
  ASSERT_FALSE(p1.is_null() || p2.is_null());
  EXPECT_EQ(p1["fighter"], "TriceratopsSand");
  EXPECT_EQ(p2["fighter"], "TrexGreen");
  std::string arena;
  for (const json& e : Named(events, "background"))
    if (e["t"].get<double>() >= fight) arena = e["name"];
  EXPECT_EQ(arena, "Arena_volcano_dusk");
  EXPECT_FALSE(Named(events, "fight_start").empty());
  bool hitByChosen = false;
  for (const json& h : Named(events, "hit")) hitByChosen |= h["attacker"] == "TrexGreen";
  EXPECT_TRUE(hitByChosen) << "the computer's tyrannosaur fights";

  // A new process on the same store: the duel page previews the same picks, and the fight
  // puts them on stage in the same arena.
  for (const char* scene : {"DuelSelect", "Duel"}) {
    const auto again =
        RunTraced(std::string("--headless --scene ") + scene + " --seconds 1 --prefs " + prefs,
                  std::string("restart_") + scene);
    EXPECT_EQ(LastShown(again, "Side1", 0).value("fighter", ""), "TriceratopsSand") << scene;
    EXPECT_EQ(LastShown(again, "Side2", 0).value("fighter", ""), "TrexGreen") << scene;
    const auto bg = Named(again, "background");
    ASSERT_FALSE(bg.empty()) << scene;
    EXPECT_EQ(bg.back()["name"], "Arena_volcano_dusk") << scene;
  }
  std::remove(prefs.c_str());
}

// Each duel mode's way through its own pages with the choices left as they are: its entry on
// the title menu, "Arena", "Fight!" (both at the top right).
struct ModeCase {
  const char* entry;  // the title menu's button
  float y;            // its place
  const char* select;
  const char* arena;
  const char* fight;
};

class DuelModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(DuelModes, EachModeLeadsThroughItsOwnPagesIntoItsFight) {
  const ModeCase& c = GetParam();
  const std::string script = TapScript(std::string("mode_") + c.entry,
                                       {{1.0, {960, c.y}}, {2.0, {1720, 994}}, {3.0, {1720, 994}}});
  const auto events =
      RunTraced("--headless --scene Menu --seconds 7 --prefs :memory: --input " + script, c.entry);
  std::vector<std::string> scenes;
  for (const json& e : Named(events, "scene")) scenes.push_back(e["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"Menu", c.select, c.arena, c.fight})) << c.entry;
  EXPECT_EQ(Named(events, "fight_start").size(), 1u) << c.entry;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DuelModes,
    ::testing::Values(ModeCase{"Versus", 567, "DuelSelect", "ArenaSelect", "Duel"},
                      ModeCase{"TwoPlayers", 474, "DuelSelect2P", "ArenaSelect2P", "Duel2P"},
                      ModeCase{"Watch", 381, "DuelSelectWatch", "ArenaSelectWatch", "DuelWatch"}),
    [](const auto& info) { return std::string(info.param.entry); });

class MenuWorld : public ::testing::Test {
 protected:
  void Start(const std::string& script, const std::string& scene) {
    EngineOptions eo;
    eo.headless = true;
    eo.inputScript = script;
    ASSERT_TRUE(InstallEngine(*world, eo));
    ASSERT_TRUE(world->LoadSceneNow(scene));
  }
  std::string Music() {
    const auto players = world->FindGameObjectsWithTag("GlobalAudio");
    EXPECT_EQ(players.size(), 1u);
    const AudioSource* a = players.empty() ? nullptr : players[0]->GetComponent<AudioSource>();
    return a && a->isPlaying() ? a->clip.path : std::string("(silent)");
  }
  // Shown or not: the panel's object looked up from its scene root.
  bool Shown(const std::string& root, const std::string& path) {
    for (GameObject* r : world->roots())
      if (r->name == root)
        if (GameObject* g = r->Find(path)) return g->activeInHierarchy();
    ADD_FAILURE() << root << "/" << path << " is not in the scene";
    return false;
  }
  std::unique_ptr<World> world = test::MakeWorld();
};

// The one surviving music player keeps the title theme through the selection pages and
// switches to the fight loop in the fight.
TEST_F(MenuWorld, TitleThemeInTheMenusFightMusicInTheFight) {
  Start(CC_E2E_DATA_DIR "/menu_play.json", "Menu");
  test::Run(*world, 0.5);
  EXPECT_EQ(Music(), "music/title_theme.json");
  test::Run(*world, 2.0);
  EXPECT_EQ(world->sceneName(), "DuelSelect");
  EXPECT_EQ(Music(), "music/title_theme.json");
  test::Run(*world, 3.5);
  EXPECT_EQ(world->sceneName(), "Duel");
  EXPECT_EQ(Music(), "music/fight_loop.json");
  test::Run(*world, 3.5);
  EXPECT_EQ(test::Events(*world, "fight_start").size(), 1u);
  EXPECT_TRUE(world->content().errors().empty());
}

// The settings page from the title menu: a tap a quarter along the music slider and one at
// the far end of the effects slider store those volumes and show them in percent; the camera toggle
// switches to the head camera, which the next fight follows; the back arrow returns to the menu.
TEST_F(MenuWorld, SettingsStoreTheVolumesAndTheNextFightFollowsTheHead) {
  Start(TapScript("settings", {{1.0, kSettingsEntry},
                               {2.0, kMusicSliderQuarter},
                               {2.5, kEffectsSliderNearEnd},
                               {3.0, kCameraToggle},
                               {3.5, kBackArrow}}),
        "Menu");
  test::Run(*world, 1.9);
  ASSERT_EQ(world->sceneName(), "Settings");
  EXPECT_EQ(world->prefs().GetFloat("CameraMovement", -1), 0) << "the first-run default";
  test::Run(*world, 1.4);
  PrefStore& prefs = world->prefs();
  EXPECT_NEAR(prefs.GetFloat("MusicVolumeSetting"), 0.25f, 1e-4f);
  EXPECT_NEAR(prefs.GetFloat("SFXVolumeSetting"), 435.f / 440.f, 1e-4f);
  auto shown = [&](const char* row) {
    GameObject* g = world->Find(std::string("SettingsUI/Page/") + row + "/Percent");
    return g ? g->GetComponent<Text>()->text : std::string("(none)");
  };
  EXPECT_EQ(shown("MusicRow"), "25%");
  EXPECT_EQ(shown("EffectsRow"), "99%");
  EXPECT_EQ(prefs.GetFloat("CameraMovement"), 1);
  EXPECT_EQ(world->Find("SettingsUI/Page/CameraRow/Toggle/Label")->GetComponent<Text>()->text,
            "FOLLOW HEAD");
  test::Run(*world, 0.7);
  EXPECT_EQ(world->sceneName(), "Menu");

  ASSERT_TRUE(world->LoadSceneNow("Duel"));
  test::Run(*world, 1.0);
  const auto* cam = world->FindObjectOfType<CameraFollow>();
  ASSERT_TRUE(cam && cam->trackingTarget);
  EXPECT_EQ(cam->trackingTarget->gameObject().name, "Head");
  EXPECT_TRUE(world->content().errors().empty());
}

// What the game hands to the platform's address opener.
class OpenedUrls : public AppServices {
 public:
  explicit OpenedUrls(std::vector<std::string>& out) : out_(out) {}
  void OpenUrl(const std::string& url) override { out_.push_back(url); }

 private:
  std::vector<std::string>& out_;
};

// The settings page's store button opens the project's own store address, and "Reset
// progress" asks first: the confirmation's "RESET" zeroes the progress, the volumes stay.
TEST_F(MenuWorld, StorePageAndResetProgressBehindItsConfirmation) {
  Start(TapScript("store_reset", {{1.0, kStorePage}, {1.5, kResetProgress}, {2.0, kResetConfirm}}),
        "Settings");
  std::vector<std::string> opened;
  world->SetAppServices(std::make_unique<OpenedUrls>(opened));
  world->prefs().SetInt("level3", 1);
  world->prefs().SetFloat("MusicVolumeSetting", 0.4f);
  test::Run(*world, 1.7);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], world->project().storeUrl);
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
  EXPECT_TRUE(Shown("SettingsUI", "ResetPanel")) << "it asks first";
  EXPECT_EQ(world->prefs().GetInt("level3"), 1);
  test::Run(*world, 0.5);
  EXPECT_FALSE(Shown("SettingsUI", "ResetPanel"));
  EXPECT_EQ(world->prefs().GetInt("level3"), 0);
  EXPECT_EQ(world->prefs().GetFloat("MusicVolumeSetting"), 0.4f);
}

// In a fight the pause panel opens its own settings page: the camera toggle there switches the
// fight camera at once, and "DONE" returns to the panel.
TEST_F(MenuWorld, ThePausePanelOpensTheSettingsPage) {
  const std::string script = Scratch("pause_settings.json");
  std::ofstream(script) << R"({"events": [{"t": 4.0, "key": "Escape"},
      {"rt": 4.5, "tap": {"id": 0, "x": 960, "y": 290}},
      {"rt": 5.0, "tap": {"id": 0, "x": 1080, "y": 400}},
      {"rt": 5.5, "tap": {"id": 0, "x": 960, "y": 300}}]})";
  Start(script, "Duel");
  auto realSeconds = [&](double s) {
    for (int i = 0; i < s * 60; ++i) world->Frame(1.f / 60.f);
  };
  realSeconds(4.8);
  ASSERT_TRUE(Shown("Panels", "PausePanel/SettingsPage"));
  EXPECT_FALSE(Shown("Panels", "PausePanel/Main"));
  realSeconds(0.5);
  EXPECT_EQ(world->prefs().GetFloat("CameraMovement"), 1);
  const auto* cam = world->FindObjectOfType<CameraFollow>();
  ASSERT_TRUE(cam && cam->trackingTarget);
  EXPECT_EQ(cam->trackingTarget->gameObject().name, "Head");
  realSeconds(0.5);
  EXPECT_TRUE(Shown("Panels", "PausePanel/Main"));
  EXPECT_FALSE(Shown("Panels", "PausePanel/SettingsPage"));
}

// The pager under the player's character list glides it to the bottom and the page saves
// where it stands; leaving and coming back reopens the list there, not at the top.
TEST_F(MenuWorld, TheCharacterListReopensWhereItWasLeft) {
  Start(TapScript("pager", {{1.0, kPagerDown}}), "DuelSelect");
  auto position = [&] {
    GameObject* g = world->Find("SelectUI/Half1/List/Viewport");
    return g ? g->GetComponent<ScrollView>()->verticalNormalizedPosition() : -1.f;
  };
  test::Run(*world, 0.5);
  EXPECT_NEAR(position(), 1.f, 1e-3f) << "a list never scrolled opens at the top";
  test::Run(*world, 1.5);
  const float left = position();
  EXPECT_LT(left, 0.1f);
  EXPECT_NEAR(world->prefs().GetFloat("DuelPlayerScroll", -1), left, 1e-4f);
  ASSERT_TRUE(world->LoadSceneNow("Menu"));
  test::Run(*world, 0.5);
  ASSERT_TRUE(world->LoadSceneNow("DuelSelect"));
  test::Run(*world, 0.5);
  EXPECT_NEAR(position(), left, 1e-3f);
}

// The far end of the character list by touch: the pager scrolls the list to its end, where the
// last species' tile takes a tap and becomes the player's pick.
TEST_F(MenuWorld, ThePagerBringsTheLastSpeciesTileWithinReachOfATap) {
  constexpr Place kLastTile{180, 394};  // the list scrolled to its end
  Start(TapScript("last_tile", {{1.0, kPagerDown}, {2.5, kLastTile}}), "DuelSelect");
  test::Run(*world, 3.5);
  EXPECT_EQ(world->prefs().GetInt("DuelPlayerID"), 8) << "the pterosaur, last of the roster";
}

// The title splash moves on to the menu by itself, and sooner when a key is pressed.
TEST(Splash, MovesOnToTheMenuByItselfOrAtAKey) {
  const std::string key = Scratch("splash_key.json");
  std::ofstream(key) << R"({"events": [{"t": 0.6, "key": "Space"}]})";
  struct Case {
    const char* name;
    std::string input;
    double before;  // the change to the menu starts before this game time
    double after;   //   and not before this one
  };
  for (const Case& c : {Case{"timed", "", 2.6, 2.1}, Case{"key", " --input " + key, 0.7, 0.5}}) {
    const auto events = RunTraced("--headless --seconds 4 --prefs :memory:" + c.input,
                                  std::string("splash_") + c.name);
    ASSERT_FALSE(Named(events, "scene").empty()) << c.name;
    EXPECT_EQ(Named(events, "scene")[0]["name"], "Splash") << "the first scene";
    const auto changes = Named(events, "scene_change");
    ASSERT_EQ(changes.size(), 1u) << c.name;
    EXPECT_EQ(changes[0]["target"], "Menu") << c.name;
    EXPECT_LT(changes[0]["t"].get<double>(), c.before) << c.name;
    EXPECT_GE(changes[0]["t"].get<double>(), c.after) << c.name;
    EXPECT_GE(SceneTime(events, "Menu"), 0) << c.name;
  }
}

}  // namespace
}  // namespace cc
