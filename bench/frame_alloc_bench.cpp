// Heap allocations of steady fight frames: 600 frames of a "Duel" and of an army fight (30
// fighters), the whole simulation and the draw list headless, counted by replacing the global
// operator new. Reported as `allocs_per_frame`; any allocation fails the run (exit 1) and
// prints the first allocations' call stacks. Counting starts after 600 frames of the fight,
// once every fighter has shown each of its parts; hit effects and thrown weapons come from
// copies made as the fight and its fighters start.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "army_fight.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/world.h"

namespace cc {
namespace {

constexpr int kFrames = 600;
bool g_failed = false;  // any count above zero fails the program

std::unique_ptr<World> StartDuel() {
  WorldOptions wo;
  wo.contentRoot = CC_CONTENT_DIR;
  wo.seed = 7;
  auto w = std::make_unique<World>(wo);
  EngineOptions eo;
  eo.headless = true;
  InstallEngine(*w, eo);
  w->LoadSceneNow("Duel");
  w->RunFor(6.0);  // past the intro: both fighters are in the fight
  return w;
}

void CountFrames(benchmark::State& state, World& w) {
  for (int i = 0; i < kFrames; ++i) w.Frame(1 / 60.f);
  long allocations = 0;
  for (auto _ : state) {
    const long before = g_allocations.load();
    AllocationStacks::Arm();
    for (int i = 0; i < kFrames; ++i) w.Frame(1 / 60.f);
    AllocationStacks::Disarm();
    allocations += g_allocations.load() - before;
  }
  if (allocations != 0) {
    // Where the first ones came from, to be named with addr2line.
    AllocationStacks::Print();
    g_failed = true;
    state.SkipWithError("a steady fight frame allocated: it must allocate nothing");
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) /
                         (static_cast<double>(kFrames) * static_cast<double>(state.iterations())));
}

void BM_DuelFrameAllocations(benchmark::State& state) {
  Log::SetQuiet(true);
  auto w = StartDuel();
  CountFrames(state, *w);
}
BENCHMARK(BM_DuelFrameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ArmyFrameAllocations(benchmark::State& state) {
  Log::SetQuiet(true);
  auto w = bench::StartArmyFight(30);
  if (!w) return state.SkipWithError("the army fight did not start");
  CountFrames(state, *w);
}
BENCHMARK(BM_ArmyFrameAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cc

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return cc::g_failed ? 1 : 0;
}
