/*
 * Plays a seeded scene without a display in a fresh World and samples its state hash at each whole
 * second of game time; hashing and hex formatting are passed on to FightStateHash.
 */
#include "fighter_state_hash.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/world.h"
#include "replay/fight_state_hash.h"

namespace cc::test {

uint64_t FighterStateHash::Of(World& world, std::string* log) {
  return FightStateHash::Of(world, log);
}

std::vector<uint64_t> FighterStateHash::Record(const HashedRun& run) {
  WorldOptions wo;
  wo.contentRoot = run.contentRoot;
  wo.seed = run.seed;
  wo.headless = true;
  World world(wo);
  if (!run.traceFile.empty()) world.trace().OpenFile(run.traceFile);
  EngineOptions eo;
  eo.headless = true;
  InstallEngine(world, eo);
  std::vector<uint64_t> out;
  // A scene that fails to load gives an empty vector, so a caller can tell by the size.
  if (!world.LoadSceneNow(run.scene)) return out;
  const bool dump = std::getenv("CC_DETERMINISM_DUMP") != nullptr;
  // The game binary's headless loop: whole frames of 1/60 s.
  const float dt = 1.f / 60.f;
  // The 1e-9 slack counts a clock that rounding left a hair under the whole second as having
  // reached it, so no extra frame shifts the sample.
  for (int second = 1; second <= run.seconds; ++second) {
    while (world.time() + 1e-9 < second) world.Frame(dt);
    std::string log;
    out.push_back(Of(world, dump ? &log : nullptr));
    if (dump)
      std::printf("%s seed %llu t %d:%s\n", run.scene.c_str(),
                  static_cast<unsigned long long>(run.seed), second, log.c_str());
  }
  world.trace().Flush();
  return out;
}

std::string FighterStateHash::Hex(uint64_t h) {
  return FightStateHash::Hex(h);
}

}  // namespace cc::test
