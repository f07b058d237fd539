// The duel scenes played end to end: the game binary runs a scene headless with a trace, the
// test reads the trace's JSON lines. The two-player check drives the real scene in-process
// with scripted fingers, since it needs the fighters' positions.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "e2e/traced_run.h"
#include "fight/dino_game_manager.h"
#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/internal/content_loader.h"
#include "platform/pref_store.h"
#include "platform/render/camera.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc {
namespace {

using nlohmann::json;

using e2e::Named;
using e2e::RunTraced;
using e2e::Scratch;

class DuelWatchSeeds : public ::testing::TestWithParam<int> {};

// The computer against itself: the fight ends by itself, and the blows that decide it come from
// several parts of the rigs, not one strike repeated.
TEST_P(DuelWatchSeeds, EveryFightEndsWithHitsFromThreeParts) {
  const int seed = GetParam();
  const auto events =
      RunTraced("--headless --scene DuelWatch --seconds 240 --seed " + std::to_string(seed),
                "watch_" + std::to_string(seed));
  ASSERT_FALSE(events.empty());
  const auto ends = Named(events, "fight_end");
  ASSERT_EQ(ends.size(), 1u) << "seed " << seed;
  const double end = ends[0]["t"].get<double>();
  std::set<std::string> parts;
  for (const json& h : Named(events, "hit"))
    if (h["t"].get<double>() <= end) parts.insert(h["part"].get<std::string>());
  EXPECT_GE(parts.size(), 3u) << "seed " << seed;
  // A finished fight puts up its end panel.
  EXPECT_EQ(Named(events, "panel").size(), 1u) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, DuelWatchSeeds, ::testing::Values(1, 2, 3, 4, 5, 6, 7));

// Player 1 walks toward the computer and strikes, on the touch controls (the stick held, a
// second finger tapping the strike buttons) or on the keyboard (D held, J K L I pressed). The
// computer plays fighter 2 and fights back.
struct InputCase {
  const char* name;
  const char* script;  // under tests/e2e/data
};

class DuelStrikes : public ::testing::TestWithParam<InputCase> {};

TEST_P(DuelStrikes, WalkingInAndStrikingLandsHitsOnTheComputer) {
  const auto events =
      RunTraced(std::string("--headless --scene Duel --seconds 32 --seed 2 --input ") +
                    CC_E2E_DATA_DIR + "/" + GetParam().script,
                std::string("duel_") + GetParam().name);
  ASSERT_FALSE(Named(events, "fight_start").empty());
  std::map<std::string, int> landed;  // part -> hits of player 1 on fighter 2
  for (const json& h : Named(events, "hit"))
    if (h["attacker"] == "TrexGreen" && h["victim"] == "TriceratopsBlue")
      ++landed[h["part"].get<std::string>()];
  EXPECT_GE(landed.size(), 2u);
  int total = 0;
  for (const auto& [part, n] : landed) total += n;
  EXPECT_GE(total, 3);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DuelStrikes,
                         ::testing::Values(InputCase{"Touch", "duel_walk_and_strike.json"},
                                           InputCase{"Keys", "duel_walk_and_strike_keys.json"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the script nobody steers player 1, so it never strikes: the hits above are the
// player's own.
TEST(DuelStrikes, UntouchedPlayerLandsNothing) {
  const auto events = RunTraced("--headless --scene Duel --seconds 20 --seed 2", "duel_idle");
  ASSERT_FALSE(Named(events, "fight_start").empty());
  for (const json& h : Named(events, "hit")) EXPECT_NE(h["attacker"], "TrexGreen") << h.dump();
}

// The end panels' buttons, pressed by a finger that taps their place every half second until
// the run ends: before the panel is up the taps land on nothing. With `walkIn`, player 1 also holds
// D from the start of the fight: it walks into the computer and never strikes, so it is knocked
// out.
std::string TapScript(const std::string& label, float x, float y, double from, double to,
                      bool walkIn) {
  const std::string path = Scratch("taps_" + label + ".json");
  json events = json::array();
  if (walkIn) events.push_back({{"t", 3.2}, {"key", "D"}, {"down", true}});
  for (double t = from; t < to; t += 0.5)
    events.push_back({{"t", t}, {"tap", {{"id", 3}, {"x", x}, {"y", y}}}});
  std::ofstream(path) << json{{"events", events}}.dump();
  return path;
}

struct PanelCase {
  const char* name;
  const char* scene;
  bool walkIn;        // player 1 walks into the computer's blows (see TapScript)
  float x, y;         // the button, in screen pixels from the bottom-left
  const char* event;  // the trace event the press leads to
  const char* key;    // and one of its fields
  const char* value;  //   with this value
};

class PanelButtons : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelButtons, LeadOn) {
  const PanelCase& c = GetParam();
  const std::string script = TapScript(c.name, c.x, c.y, 5, 150, c.walkIn);
  const auto events = RunTraced(
      std::string("--headless --scene ") + c.scene + " --seconds 150 --seed 1 --input " + script,
      std::string("panel_") + c.name);
  const auto panels = Named(events, "panel");
  ASSERT_FALSE(panels.empty());
  const double shown = panels[0]["t"].get<double>();
  bool found = false;
  for (const json& e : Named(events, c.event))
    if (e["t"].get<double>() >= shown && (!*c.key || e.value(c.key, "") == c.value)) found = true;
  EXPECT_TRUE(found) << c.event << " after the panel at " << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PanelButtons,
    ::testing::Values(
        // The computer knocks out the player: the revive offer brings fighter 1 back; left to
        // run out, it gives way to the loss panel (its rematch lies above the revive button).
        PanelCase{"Revive", "Duel", true, 960, 400, "revive", "", ""},
        PanelCase{"RematchAfterLoss", "Duel", true, 960, 500, "scene_change", "target", "Duel"},
        PanelCase{"Rematch", "DuelWatch", false, 960, 450, "scene_change", "target", "DuelWatch"},
        PanelCase{"BackToMenu", "DuelWatch", false, 960, 300, "scene_change", "target", "Menu"}),
    [](const auto& info) { return std::string(info.param.name); });

// Escape pauses the fight (game time stands still) and the pause panel's menu button, pressed
// a real second later, unpauses and leaves for the menu.
TEST(PausePanel, EscapeFreezesTheFightAndMenuLeaves) {
  const std::string script = Scratch("pause.json");
  std::ofstream(script) << R"({"events": [{"t": 5.0, "key": "Escape"},
                                {"rt": 6.0, "tap": {"id": 0, "x": 960, "y": 440}}]})";
  const auto events =
      RunTraced("--headless --scene Duel --seconds 8 --seed 1 --input " + script, "pause");
  const auto changes = Named(events, "scene_change");
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0]["target"], "Menu");
  // Pressed one real second after the pause, yet at the game time of the pause.
  EXPECT_NEAR(changes[0]["t"].get<double>(), 5.0, 0.05);
  EXPECT_GE(changes[0]["frame"].get<int>(), 355);
}

// Two players on one device, both at once, walking apart: on the touch screen a finger on each
// half, dragged outwards (each stick follows the finger that pressed its half); on the keyboard
// player 1 holds A and player 2 the right arrow (which player 1 does not take while there is a
// second player).
class Duel2PBoth : public ::testing::TestWithParam<InputCase> {};

TEST_P(Duel2PBoth, MoveBothFighters) {
  auto world = test::MakeWorld();
  EngineOptions eo;
  eo.headless = true;
  eo.inputScript = std::string(CC_E2E_DATA_DIR) + "/" + GetParam().script;
  ASSERT_TRUE(InstallEngine(*world, eo));
  ASSERT_TRUE(world->LoadSceneNow("Duel2P"));
  test::Run(*world, 3.2);  // the intro has started the fight by now
  auto* gm = world->FindObjectOfType<DinoGameManager>();
  ASSERT_NE(gm, nullptr);
  DinoControl* f1 = gm->fighter1.get();
  DinoControl* f2 = gm->fighter2.get();
  ASSERT_TRUE(f1 && f2);
  ASSERT_FALSE(f1->isLocked);
  const float x1 = f1->transform().position().x;
  const float x2 = f2->transform().position().x;
  test::Run(*world, 2.0);
  EXPECT_LT(f1->transform().position().x, x1 - 1.0f) << "player 1 walks left";
  EXPECT_GT(f2->transform().position().x, x2 + 1.0f) << "player 2 walks right";
  EXPECT_TRUE(world->content().errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, Duel2PBoth,
                         ::testing::Values(InputCase{"Touch", "duel2p_both_halves.json"},
                                           InputCase{"Keys", "duel2p_both_keyboards.json"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The opponent's roster entries are the fighter templates moved to the other side by the scene
// generator, object by object. A template that gained an object since the scenes were
// generated would leave it on the player's side (a hitbox that never lands): regenerate with
// scripts/scenes/gen_scenes.py.
TEST(DuelRoster, OpponentEntriesLieWhollyOnTheOpponentsSide) {
  for (const char* scene : {"Duel", "DuelWatch", "Duel2P"}) {
    auto world = test::MakeWorld();
    EngineOptions eo;
    eo.headless = true;
    ASSERT_TRUE(InstallEngine(*world, eo));
    ASSERT_TRUE(world->LoadSceneNow(scene));
    GameObject* fighters = nullptr;
    for (GameObject* r : world->roots())
      if (r->name == "Fighters") fighters = r;
    ASSERT_NE(fighters, nullptr) << scene;
    GameObject* side2 = fighters->Find("Side2");  // its entries are inactive until shown
    ASSERT_NE(side2, nullptr) << scene;
    const int hero1 = world->project().LayerIndex("Hero1");
    int objects = 0;
    std::vector<const Transform*> open;
    for (const Transform* c : side2->transform().children()) open.push_back(c);
    ASSERT_FALSE(open.empty()) << scene;
    while (!open.empty()) {
      const Transform* t = open.back();
      open.pop_back();
      ++objects;
      EXPECT_NE(t->gameObject().layer, hero1) << scene << ": " << t->gameObject().name;
      for (const Transform* c : t->children()) open.push_back(c);
    }
    EXPECT_GT(objects, 20) << scene;
  }
}

// The pterosaur in a watched duel: the computer flies it (climbs and dives, never still on the
// ground for the whole fight), the arena's lid keeps it under the top of the camera's view, and
// the fight ends in a knock-out.
TEST(DuelFlier, TheComputerFliesThePterosaurInSightToAKnockOut) {
  auto world = test::MakeWorld();
  EngineOptions eo;
  eo.headless = true;
  ASSERT_TRUE(InstallEngine(*world, eo));
  world->prefs().SetInt("FirstTimeSetting", 1);
  world->prefs().SetInt("DuelWatchLeftID", 8);  // the pterosaur, last of the roster
  world->prefs().SetInt("DuelWatchRightID", 0);
  ASSERT_TRUE(world->LoadSceneNow("DuelWatch"));
  test::Run(*world, 0.5);
  auto* gm = world->FindObjectOfType<DinoGameManager>();
  ASSERT_TRUE(gm && gm->fighter1 && gm->fighter2);
  DinoControl& flier = *gm->fighter1;
  ASSERT_TRUE(flier.isFloater) << flier.gameObject().name;
  const Camera* cam = nullptr;
  for (GameObject* r : world->roots())
    if (r->name == "Main Camera") cam = r->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  float lowest = 1e9f, highest = -1e9f, clearance = 1e9f;
  for (int s = 0; s < 240 && !flier.isDead && !gm->fighter2->isDead; ++s) {
    test::Run(*world, 1.0);
    const float y = flier.transform().position().y;
    lowest = std::min(lowest, y), highest = std::max(highest, y);
    const float top = cam->transform().position().y + cam->orthographicSize;
    clearance = std::min(clearance, top - (y + flier.stats->yHeight));
  }
  EXPECT_TRUE(flier.isDead || gm->fighter2->isDead) << "no knock-out in four minutes";
  EXPECT_GT(highest - lowest, 1.0f) << "it never left the ground";
  EXPECT_GT(clearance, 0.f) << "it flew out of the top of the view";
}

// From the title menu the player jumps once, then walks into the computer's blows until it is
// knocked out and the loss panel comes up. Every sound on the way takes the saved effect
// volume: the countdown and the gong, the jump and the landing, the blows, the knock-out, and
// the defeat sting as the loss panel shows.
TEST(MenuFlow, AFightLostSoundsItsCuesAtTheEffectVolume) {
  auto world = test::MakeWorld();
  EngineOptions eo;
  eo.headless = true;
  eo.inputScript = CC_E2E_DATA_DIR "/menu_play_jump_walk_in.json";
  ASSERT_TRUE(InstallEngine(*world, eo));
  world->prefs().SetFloat("SFXVolumeSetting", 0.4f);
  ASSERT_TRUE(world->LoadSceneNow("Menu"));
  AudioSystem* audio = world->findSystem<AudioSystem>();
  ASSERT_NE(audio, nullptr);
  auto firstPlay = [&](const std::string& clip) -> const AudioPlayRecord* {
    for (const AudioPlayRecord& p : audio->plays())
      if (p.clip == clip) return &p;
    return nullptr;
  };
  for (double t = 0; t < 150 && !firstPlay("sounds/defeat_sting.json"); t += 1)
    test::Run(*world, 1);
  EXPECT_TRUE(world->content().errors().empty());

  std::map<std::string, int> count;
  for (const AudioPlayRecord& p : audio->plays()) {
    ++count[std::string(p.clip)];
    if (p.clip.rfind("sounds/", 0) == 0 && p.clip != "sounds/button_click.json") {
      EXPECT_FLOAT_EQ(p.volume, 0.4f) << p.clip << " on " << p.object;
    }
  }
  EXPECT_EQ(count["sounds/countdown_beep.json"], 3);
  EXPECT_EQ(count["sounds/fight_gong.json"], 1);
  EXPECT_GE(count["sounds/jump.json"], 1);
  EXPECT_GE(count["sounds/land.json"], 1);
  EXPECT_GE(count["sounds/hit_1.json"] + count["sounds/hit_2.json"] + count["sounds/hit_3.json"],
            1);
  EXPECT_GE(count["sounds/skill.json"], 1) << "the computer charges and uses its skill";
  EXPECT_EQ(count["sounds/victory_sting.json"], 0);
  const AudioPlayRecord* ko = firstPlay("sounds/knock_out.json");
  const AudioPlayRecord* sting = firstPlay("sounds/defeat_sting.json");
  ASSERT_NE(ko, nullptr);
  ASSERT_NE(sting, nullptr);
  EXPECT_LT(ko->time, sting->time) << "the knock-out sounds before the loss panel";
}

// The computer against itself: whichever side wins, the panel that comes up plays the victory
// sting (both panels of this scene name a winner).
TEST(DuelWatchSounds, TheEndPanelPlaysTheVictorySting) {
  auto world = test::MakeWorld();
  EngineOptions eo;
  eo.headless = true;
  ASSERT_TRUE(InstallEngine(*world, eo));
  ASSERT_TRUE(world->LoadSceneNow("DuelWatch"));
  AudioSystem* audio = world->findSystem<AudioSystem>();
  ASSERT_NE(audio, nullptr);
  auto played = [&](const std::string& clip) {
    int n = 0;
    for (const AudioPlayRecord& p : audio->plays()) n += p.clip == clip;
    return n;
  };
  for (double t = 0; t < 150 && !played("sounds/victory_sting.json"); t += 1) test::Run(*world, 1);
  EXPECT_EQ(played("sounds/victory_sting.json"), 1);
  EXPECT_EQ(played("sounds/defeat_sting.json"), 0);
  EXPECT_EQ(played("sounds/knock_out.json"), 1);
}

}  // namespace
}  // namespace cc
