#include "app/game_app.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include "app/balance_runner.h"
#endif
#include "app/output_guard.h"
#include "lab/lab_session.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/world.h"
#include "replay/content_hash.h"
#include "replay/replay_library.h"
#include "replay/replay_player.h"
#include "replay/replay_recorder.h"

namespace cc {
namespace {

bool DumpPrefs(World& w) {
  const std::string text = w.prefs().ToJsonText();
  return std::printf("%s\n", text.c_str()) >= 0 && std::fflush(stdout) == 0;
}

// --replay FILE --verify: 0 every hash matched, 3 the fight diverged, 2 the file cannot be
// played (unreadable, damaged, or from another version or content).
int VerifyReplay(const CommandLine& cl, const std::string& contentRoot) {
  std::ifstream in(cl.replayFile, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cretaclash: cannot read the replay %s (%s)\n", cl.replayFile.c_str(),
                 std::strerror(errno));
    return 2;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string why;
  std::optional<Replay> replay = Replay::Parse(bytes, why);
  if (!replay) {
    std::fprintf(stderr, "cretaclash: cannot read the replay %s: %s\n", cl.replayFile.c_str(),
                 why.c_str());
    return 2;
  }
  if (const std::string refusal = ReplayPlayer::Refusal(*replay, ContentHash::Of(contentRoot));
      !refusal.empty()) {
    std::fprintf(stderr, "cretaclash: %s: %s\n", cl.replayFile.c_str(), refusal.c_str());
    return 2;
  }
  ReplayPlayer player(std::move(*replay), {contentRoot, false});
  if (!player.Start()) {
    std::fprintf(stderr, "cretaclash: cannot start the replay %s\n", cl.replayFile.c_str());
    return 2;
  }
  if (!player.RunToEnd()) {
    std::printf("replay diverged at t = %d s\n", player.divergedAt());
    return 3;
  }
  std::printf("replay matches: %d seconds, %zu frames\n", player.checkedSeconds(),
              player.frameCount());
  return 0;
}

// What a windowed run leaves behind when it ends: the last fight's replay, the trace, the
// store's values when asked for. The process exit code.
int FinishRun(const CommandLine& cl, World& world, ReplayRecorder& recorder, int code) {
  // A run ending in the training lab: the player's own store is put back, so the dump below
  // shows it rather than the lab's copy.
  if (LabSession* lab = world.findSystem<LabSession>()) lab->End();
  if (!recorder.Finish()) code = 1;
  if (!world.trace().Close()) {
    std::fprintf(stderr, "cretaclash: cannot write the trace file %s; it is incomplete\n",
                 cl.traceFile.c_str());
    code = 1;
  }
  if (cl.dumpPrefs && !DumpPrefs(world)) {
    std::fprintf(stderr, "cretaclash: cannot write the store's values to standard output\n");
    code = 1;
  }
  return code;
}

#ifdef __EMSCRIPTEN__
// The page's loader says whether the browser gave the data folder lasting storage.
EM_JS(int, WebStorageIsLasting, (), { return Module["ccStorage"] == "idb" ? 1 : 0; });

// A browser page must hand every frame back to the browser, so the game runs one frame per
// animation frame instead of looping; this outlives Run.
struct BrowserRun {
  CommandLine cl;
  std::unique_ptr<World> world;
  ReplayRecorder* recorder = nullptr;
  bool shown = false;
};

void BrowserFrame(void* arg) {
  auto* run = static_cast<BrowserRun*>(arg);
  const bool more = PumpEngine(*run->world);
  if (!run->shown) {
    run->shown = true;
    // The page and its tests wait for this line (see scripts/web/README.md).
    std::printf("CCREADY %.0f\n", emscripten_get_now());
  }
  if (more) return;
  emscripten_cancel_main_loop();
  FinishRun(run->cl, *run->world, *run->recorder, 0);
  delete run;
  // The page leaves the game (scripts/web/pre.js).
  EM_ASM({
    if (Module["ccQuit"]) Module["ccQuit"]();
  });
}
#endif

}  // namespace

std::string GameApp::CacheFolder() {
  // The XDG rules say a relative XDG_CACHE_HOME is to be ignored.
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/cretaclash";
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) + "/.cache/cretaclash" : std::string();
}

int GameApp::Run(const CommandLine& cl) {
  Log::SetVerbose(cl.verbose);
  const std::string contentRoot = cl.contentDir.empty() ? CC_CONTENT_DIR : cl.contentDir;
  if (cl.verify) return VerifyReplay(cl, contentRoot);
  WorldOptions wo;
  wo.contentRoot = contentRoot;
  wo.prefsPath =
      cl.prefs.empty() ? (cl.headless ? ":memory:" : PrefStore::DefaultPath()) : cl.prefs;
  wo.seed = cl.hasSeed ? cl.seed : 1;
  wo.headless = cl.headless;
#ifdef __EMSCRIPTEN__
  const bool lasting = WebStorageIsLasting();
  if (!lasting && cl.prefs.empty()) {
    Log::Error(
        "this browser gives the game no lasting storage: progress lasts until the page closes");
    wo.prefsPath = ":memory:";
  }
#endif
  // The store would move a file it cannot read aside as damaged; one the player named is left
  // alone unless it is plainly a store.
  if (!cl.prefs.empty()) {
    if (const std::string why = PrefStore::Refusal(cl.prefs); !why.empty()) {
      std::fprintf(stderr, "cretaclash: --prefs: %s; it is left as it is\n", why.c_str());
      return 1;
    }
  }
  // A headless run keeps its store in memory, but the player's own store is guarded all the
  // same.
  const OutputGuard guard({wo.prefsPath, PrefStore::DefaultPath(false)});
  for (const auto& [flag, path] : cl.Outputs()) {
    if (const std::string why = guard.Refusal(path); !why.empty()) {
      std::fprintf(stderr, "cretaclash: %s %s %s; choose another file\n", flag.c_str(),
                   path.c_str(), why.c_str());
      return 2;
    }
  }
  if (cl.balance) {
#ifdef __EMSCRIPTEN__
    std::fprintf(stderr, "cretaclash: --balance is not in the browser build\n");
    return 2;
#else
    BalanceOptions bo;
    bo.seeds = cl.seeds;
    bo.difficulty = cl.difficulty;
    bo.rightDifficulty = cl.rightDifficulty;
    bo.outFile = cl.balanceOut;
    bo.species = cl.species;
    bo.jobs = cl.jobs;
    bo.contentDir = cl.contentDir;
    return BalanceRunner::Run(bo);
#endif
  }
  auto owned = std::make_unique<World>(wo);
  World& world = *owned;
  if (!cl.traceFile.empty() && !world.trace().OpenFile(cl.traceFile)) {
    std::fprintf(stderr, "cretaclash: cannot write the trace file %s (%s)\n", cl.traceFile.c_str(),
                 std::strerror(errno));
    return 1;
  }

  const std::string scene = cl.scene.empty() ? world.project().firstScene : cl.scene;
  // A window's start waits for the display and the graphics driver; the scene is read meanwhile.
  if (!cl.headless) world.PrefetchScene(scene);

  EngineOptions eo;
  eo.headless = cl.headless;
  eo.width = cl.width;
  eo.height = cl.height;
  eo.offscreen = !cl.screenshot.empty();
  eo.inputScript = cl.inputFile;
  eo.softwareRenderer = cl.renderer == "software";
  eo.frameStatsFile = cl.frameStats;
  if (!cl.headless) {
    // A window's start-up is what players wait for; headless runs make their pictures as
    // they always have.
    eo.cacheFolder = CacheFolder();
#ifdef __EMSCRIPTEN__
    // No threads in a page that is not cross-origin isolated; a cache in memory only costs.
    eo.workers = 0;
    if (!lasting) eo.cacheFolder.clear();
#else
    eo.workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0, 8);
#endif
  }
  if (!InstallEngine(world, eo)) return 1;
  ReplayRecorder& recorder = ReplayRecorder::Install(
      world, {ReplayLibrary::FolderBeside(wo.prefsPath), cl.recordFile, wo.contentRoot});

  for (const auto& [k, v] : cl.setInts) world.prefs().SetInt(k, v);
  for (const auto& [k, v] : cl.setFloats) world.prefs().SetFloat(k, v);
  for (const auto& [k, v] : cl.setStrings) world.prefs().SetString(k, v);

  if (!world.SceneExists(scene)) {
    std::fprintf(stderr, "cretaclash: no scene named %s\n", scene.c_str());
    return 1;
  }
  world.LoadSceneNow(scene);

  int code = 0;
  if (cl.headless) {
    const float dt = 1.f / 60.f;
    bool shot = cl.screenshot.empty();
    double limit = cl.seconds > 0 ? cl.seconds : (shot ? 60.0 : cl.screenshotAt + 1);
    int64_t budget = static_cast<int64_t>(limit / dt) * 8 + 16;  // a paused game still ends
    while (world.time() + 1e-9 < limit && budget-- > 0 && !EngineQuitRequested(world)) {
      if (!shot && world.time() + 1e-9 >= cl.screenshotAt) {
        shot = true;
        if (!SaveEngineScreenshot(world, cl.screenshot)) code = 1;
      }
      RunEngineFrame(world, dt);
    }
    if (!shot && !SaveEngineScreenshot(world, cl.screenshot)) code = 1;
  } else {
#ifdef __EMSCRIPTEN__
    auto* run = new BrowserRun{cl, std::move(owned), &recorder};
    emscripten_set_main_loop_arg(BrowserFrame, run, 0, 0);
    return 0;
#else
    // --seconds ends a windowed run too (benchmarks under a virtual display).
    while (PumpEngine(world)) {
      if (cl.seconds > 0 && world.time() >= cl.seconds) break;
    }
#endif
  }
  return FinishRun(cl, world, recorder, code);
}

}  // namespace cc
