// One frame of the "Duel" scene, mid-fight: the whole simulation (fighters, physics, animation,
// interface, audio mixing headless) with and without rasterising the frame at 1920x1080.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/world.h"

namespace cc {
namespace {

std::unique_ptr<World> StartDuel(bool rasterise) {
  WorldOptions wo;
  wo.contentRoot = CC_CONTENT_DIR;
  wo.seed = 7;
  auto w = std::make_unique<World>(wo);
  EngineOptions eo;
  eo.headless = true;
  eo.rasteriseEveryFrame = rasterise;
  InstallEngine(*w, eo);
  w->LoadSceneNow("Duel");
  w->RunFor(6.0);  // past the intro: both fighters are in the fight
  return w;
}

void BM_DuelFrame(benchmark::State& state) {
  Log::SetQuiet(true);
  auto w = StartDuel(state.range(0) != 0);
  for (auto _ : state) w->Frame(1 / 60.f);
}
// Ten seconds of fight, so every measured frame is one of the fight itself.
BENCHMARK(BM_DuelFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("rasterise")
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cc

BENCHMARK_MAIN();
