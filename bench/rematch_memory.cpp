// Memory over many fights: the "DuelWatch" scene headless, every frame rasterised by the
// software canvas, the win panel's Rematch pressed each time it shows. Prints, per fight, the
// resident set and the bytes the renderer's image caches hold, then the growth over the fights
// after the warm-up (docs/perf/README.md keeps the figures):
//   rematch_memory [fights=23] [warmup=3] [WxH=1280x720]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "fight/dino_game_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/render_system.h"
#include "platform/world.h"

namespace {

double ResidentMb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return static_cast<double>(resident) * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cc;
  const int fights = argc > 1 ? std::atoi(argv[1]) : 23;
  const int warmup = argc > 2 ? std::atoi(argv[2]) : 3;
  int width = 1280, height = 720;
  if (argc > 3) std::sscanf(argv[3], "%dx%d", &width, &height);
  Log::SetQuiet(true);

  // Rematch lies at the middle of the reference layout's panel; tapped every second, it only
  // counts while the panel is up.
  const std::string script = "/tmp/cc_rematch_memory_" + std::to_string(getpid()) + ".json";
  {
    std::ofstream out(script);
    out << "{\"events\": [";
    for (int t = 2; t < fights * 120; ++t)
      out << (t > 2 ? "," : "") << "{\"t\": " << t << ".5, \"tap\": {\"id\": 0, \"x\": "
          << 960 * width / 1920 << ", \"y\": " << 450 * height / 1080 << "}}";
    out << "]}";
  }
  WorldOptions wo;
  wo.contentRoot = CC_CONTENT_DIR;
  wo.seed = 1;
  World world(wo);
  EngineOptions eo;
  eo.headless = true;
  eo.rasteriseEveryFrame = true;
  eo.width = width;
  eo.height = height;
  eo.inputScript = script;
  if (!InstallEngine(world, eo) || !world.LoadSceneNow("DuelWatch")) return 1;
  std::remove(script.c_str());
  RenderSystem& render = *world.findSystem<RenderSystem>();

  std::printf("fight  game_s  rss_mb  cache_mb\n");
  double startRss = 0, startCache = 0;
  Ref<DinoGameManager> manager = world.FindObjectOfType<DinoGameManager>();
  for (int fight = 1; fight <= fights;) {
    world.Frame(1.f / 60.f);
    if (manager.get()) continue;
    // The scene was loaded again: a new fight begins.
    manager = world.FindObjectOfType<DinoGameManager>();
    const double rss = ResidentMb();
    const double cache = static_cast<double>(render.stats().cacheBytes) / (1024.0 * 1024.0);
    std::printf("%5d  %6.1f  %6.1f  %8.1f\n", fight, world.time(), rss, cache);
    std::fflush(stdout);
    if (fight == warmup) {
      startRss = rss;
      startCache = cache;
    }
    if (fight == fights)
      std::printf("after %d fights: resident %+.1f MB, image caches %+.1f MB\n", fights - warmup,
                  rss - startRss, cache - startCache);
    ++fight;
  }
  return 0;
}
