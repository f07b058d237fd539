// One frame of the "ArmyFight" scene with a given number of fighters on the field: the player
// and the roster's army enemies (hatchlings and compsognathi, refilled as fast as the spawner
// allows), the whole simulation headless without rasterising. The player neither strikes nor
// falls, so the field stays full for every measured frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "army_fight.h"
#include "platform/log.h"

namespace cc {
namespace {

void BM_ArmyFrame(benchmark::State& state) {
  Log::SetQuiet(true);
  const int fighters = static_cast<int>(state.range(0));
  auto w = bench::StartArmyFight(fighters);
  if (!w) return state.SkipWithError("the army fight did not start");
  const int before = bench::FightersOnField(*w);
  for (auto _ : state) w->Frame(1 / 60.f);
  const int after = bench::FightersOnField(*w);
  if (before != fighters || after != fighters)
    state.SkipWithError(("fighters on the field: " + std::to_string(before) + " before, " +
                         std::to_string(after) + " after")
                            .c_str());
  state.counters["fighters"] = fighters;
}
// Ten seconds of fight at 60 frames a second.
BENCHMARK(BM_ArmyFrame)
    ->Arg(2)
    ->Arg(8)
    ->Arg(30)
    ->Arg(100)
    ->ArgName("fighters")
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cc

BENCHMARK_MAIN();
