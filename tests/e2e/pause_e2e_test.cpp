// The back key and the pause panel in the real fight scenes, driven by scripted keys: Esc
// pauses and a second Esc resumes; on a win, loss or revive panel Esc does what the panel's own
// way out does (or nothing) and never stacks the pause panel on it; the intro's words hide
// behind the pause panel; leaving the window pauses the fight and flushes the store.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/game_run.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/pref_store.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc::e2e {
namespace {

using nlohmann::json;

// Esc pressed every 0.75 s of real time (so also while the game stands paused) from `from`
// until `to`; with `walkIn` player 1 holds D from the start of the fight, walks into the
// computer's blows and is knocked out.
std::string EscapeEvery(const std::string& label, double from, double to, bool walkIn) {
  json events = json::array();
  if (walkIn) events.push_back({{"rt", 3.2}, {"key", "D"}, {"down", true}});
  for (double t = from; t < to; t += 0.75) events.push_back({{"rt", t}, {"key", "Escape"}});
  return ScriptFile(label, json{{"events", events}}.dump());
}

struct ResultCase {
  const char* name;
  const char* args;
  bool walkIn;
  const char* first;  // the first result panel
  const char* then;   // the panel that follows it while Esc is pressed on it, "" none
};

class BackKeyOnResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(BackKeyOnResults, NeverStacksThePausePanel) {
  const ResultCase& c = GetParam();
  const std::string script = EscapeEvery(c.name, 5, 240, c.walkIn);
  const GameRun run =
      RunGame(std::string("--headless --seconds 120 ") + c.args + " --input " + script, c.name);
  ASSERT_EQ(run.code, 0);
  const auto panels = run.Named("panel");
  ASSERT_FALSE(panels.empty());
  // In watch mode either side may win: both panels have a MENU button.
  ASSERT_TRUE(panels[0]["name"] == c.first || (!*c.then && panels[0]["name"] == "lose"))
      << panels[0].dump();
  const int64_t resultFrame = panels[0]["frame"].get<int64_t>();
  const auto changes = run.Named("scene_change");
  ASSERT_FALSE(changes.empty());
  const int64_t leftFrame = changes[0]["frame"].get<int64_t>();

  // Before the result: each Esc opens the pause panel, the next one closes it.
  int opened = 0, closed = 0;
  bool up = false;
  for (const json& e : run.Named("confirm_panel")) {
    const bool shown = e["shown"].get<bool>();
    if (e["frame"].get<int64_t>() > leftFrame) break;  // the title menu's own panel
    if (e["frame"].get<int64_t>() > resultFrame) {
      EXPECT_FALSE(shown) << "the pause panel opened over the result panel: " << e.dump();
      continue;
    }
    EXPECT_NE(shown, up) << e.dump();
    up = shown;
    (shown ? opened : closed) += 1;
  }
  EXPECT_GE(opened, 2);
  EXPECT_GE(closed, 2);
  EXPECT_FALSE(up) << "paused when the result came";

  // On the result: Esc is the panel's MENU button, or nothing while the revive offer counts.
  int64_t menuFrom = resultFrame;
  if (*c.then) {
    ASSERT_GE(panels.size(), 2u);
    EXPECT_EQ(panels[1]["name"], c.then);
    menuFrom = panels[1]["frame"].get<int64_t>();
  }
  EXPECT_EQ(changes[0]["target"], "Menu");
  EXPECT_GT(leftFrame, menuFrom);
  // The first press once the key is armed again: it rests 0.5 s of game time after each use
  // (30 frames at full speed), and the presses come every 45 frames.
  EXPECT_LE(leftFrame, menuFrom + 30 + 46);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackKeyOnResults,
    ::testing::Values(ResultCase{"WatchEnd", "--scene DuelWatch --seed 1", false, "win", ""},
                      ResultCase{"Revive", "--scene Duel --seed 1", true, "revive", "lose"}),
    [](const auto& info) { return std::string(info.param.name); });

// Looked up among the roots: the panel is inactive, so World::Find does not see it.
GameObject* PausePanel(World& world) {
  for (GameObject* r : world.roots())
    if (r->name == "Panels")
      if (Transform* t = r->transform().Find("PausePanel")) return &t->gameObject();
  return nullptr;
}

// The "3, 2, 1, FIGHT!" words would stand frozen around the pause panel: they hide while it
// is up and come back after, and the intro goes on to start the fight.
TEST(PauseDuringTheIntro, TheWordsHideBehindThePanel) {
  auto world = test::MakeWorld();
  EngineOptions eo;
  eo.headless = true;
  eo.inputScript = ScriptFile("intro_pause", R"({"events": [{"t": 3.05, "key": "Escape"},
                                                            {"rt": 4.5, "key": "Escape"}]})");
  ASSERT_TRUE(InstallEngine(*world, eo));
  ASSERT_TRUE(world->LoadSceneNow("Duel"));
  GameObject* intro = world->Find("HUD/FightIntro");
  GameObject* pause = PausePanel(*world);
  ASSERT_TRUE(intro && pause);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.f / 60.f);
  };
  frames(184);  // 3.07 s
  ASSERT_TRUE(pause->activeSelf());
  EXPECT_EQ(world->timeScale(), 0);
  EXPECT_FALSE(intro->activeSelf());
  frames(90);  // 4.57 s of real time: the second Esc
  EXPECT_FALSE(pause->activeSelf());
  EXPECT_EQ(world->timeScale(), 1);
  EXPECT_TRUE(intro->activeSelf());
  frames(60);
  EXPECT_EQ(test::Events(*world, "fight_start").size(), 1u);
}

// The real window on SDL's dummy video driver, fed real SDL events: losing the focus,
// minimising, going to the background or running low on memory flushes the store at once and
// pauses the fight; coming back leaves it paused until the player presses Esc.
class WindowedFight : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) oldDriver_ = old;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    char pattern[] = "/tmp/cc-lifecycle-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    prefs_ = dir_ + "/prefs.sqlite3";
    world = test::MakeWorld({CC_CONTENT_DIR, 1, prefs_});
    EngineOptions eo;
    eo.headless = false;
    eo.width = 960;
    eo.height = 540;
    ASSERT_TRUE(InstallEngine(*world, eo));
    ASSERT_TRUE(world->LoadSceneNow("Duel"));
  }
  void TearDown() override {
    world.reset();
    std::remove((prefs_ + "-wal").c_str());
    std::remove((prefs_ + "-shm").c_str());
    std::remove(prefs_.c_str());
    ::rmdir(dir_.c_str());
    if (oldDriver_.empty())
      unsetenv("SDL_VIDEODRIVER");
    else
      setenv("SDL_VIDEODRIVER", oldDriver_.c_str(), 1);
  }
  // Bytes in the store's write-ahead log; a flush moves them into the store file.
  long long WalBytes() const {
    struct stat st {};
    return ::stat((prefs_ + "-wal").c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
  }
  void Pump(int frames) {
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(PumpEngine(*world));
  }
  static void Push(Uint32 type, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
  }
  static void PushKey(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<World> world;
  std::string oldDriver_, dir_, prefs_;
};

TEST_F(WindowedFight, LeavingPausesTheFightAndFlushesTheStore) {
  for (int i = 0; i < 200; ++i) world->Frame(1.f / 60.f);  // past the intro
  ASSERT_EQ(test::Events(*world, "fight_start").size(), 1u);
  GameObject* pause = PausePanel(*world);
  ASSERT_NE(pause, nullptr);
  struct Case {
    const char* name;
    Uint32 leave;
    Uint8 leaveWindow;
    Uint32 back;  // 0: nothing comes back (a low-memory warning leaves the game in front)
    Uint8 backWindow;
  };
  const Case cases[] = {
      {"focus", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT,
       SDL_WINDOWEVENT_FOCUS_GAINED},
      {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT,
       SDL_WINDOWEVENT_RESTORED},
      {"background", SDL_APP_WILLENTERBACKGROUND, 0, SDL_APP_DIDENTERFOREGROUND, 0},
      {"low memory", SDL_APP_LOWMEMORY, 0, 0, 0},
  };
  int written = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world->prefs().SetInt("probe" + std::to_string(written), written);
    ++written;
    ASSERT_GT(WalBytes(), 0) << "the write waits in the log";
    const double gameTime = world->time();
    Push(c.leave, c.leaveWindow);
    Pump(1);
    EXPECT_EQ(WalBytes(), 0) << "flushed into the store file";
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_EQ(world->timeScale(), 0);
    if (c.back) Push(c.back, c.backWindow);
    Pump(20);
    EXPECT_TRUE(pause->activeSelf()) << "only the player resumes";
    EXPECT_NEAR(world->time(), gameTime, 0.11) << "the fight stood still";
    PushKey(SDL_SCANCODE_ESCAPE, true);
    Pump(1);
    PushKey(SDL_SCANCODE_ESCAPE, false);
    Pump(1);
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_EQ(world->timeScale(), 1);
    Pump(2);
  }
  EXPECT_EQ(test::Events(*world, "app_leave").size(), 4u);
  // Nothing written before leaving is lost: a second look at the file finds every value.
  auto store = PrefStore::Open(prefs_);
  for (int i = 0; i < written; ++i) EXPECT_EQ(store->GetInt("probe" + std::to_string(i)), i);
}

}  // namespace
}  // namespace cc::e2e
