// A steady "Duel" frame for instruction counting: the fight opened as in duel_bench, then 600
// frames with both fighters' health refilled each frame so the fight never ends, counted only
// while callgrind is told to (run it under
//   valgrind --tool=callgrind --collect-atstart=no build/bench/duel_profile
// and divide the counts by the frames). Outside valgrind it runs the same frames uncounted.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT  // without valgrind's header the frames just run
#endif

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fighters/dino_stats.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/world.h"

int main(int argc, char** argv) {
  using namespace cc;
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
  Log::SetQuiet(true);
  WorldOptions wo;
  wo.contentRoot = CC_CONTENT_DIR;
  wo.seed = 7;
  World w(wo);
  EngineOptions eo;
  eo.headless = true;
  InstallEngine(w, eo);
  if (!w.LoadSceneNow("Duel")) return 1;
  w.RunFor(6.0);  // past the intro: both fighters are in the fight
  std::vector<DinoStats*> fighters = w.FindObjectsOfType<DinoStats>();
  for (int i = 0; i < 60; ++i) w.Frame(1 / 60.f);  // warm
  CALLGRIND_TOGGLE_COLLECT;
  for (int i = 0; i < frames; ++i) {
    for (DinoStats* f : fighters) f->curHp = f->maxHp;
    w.Frame(1 / 60.f);
  }
  CALLGRIND_TOGGLE_COLLECT;
  return 0;
}
