// The course of a seeded army fight as text, to tell whether two builds play it alike: the
// fighters' state fingerprint every tenth of a game second (and every hashed value with
// --values), the fight's events in the trace file when one is named. A change meant to be
// invisible prints the same lines before and after.
//   army_trace [--fighters N] [--seconds S] [--values] [--trace FILE]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "army_fight.h"
#include "platform/log.h"
#include "replay/fight_state_hash.h"

int main(int argc, char** argv) {
  int fighters = 30;
  double seconds = 60;
  bool values = false;
  std::string traceFile;
  for (int i = 1; i < argc; ++i) {
    const bool more = i + 1 < argc;
    if (!std::strcmp(argv[i], "--fighters") && more) {
      fighters = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--seconds") && more) {
      seconds = std::atof(argv[++i]);
    } else if (!std::strcmp(argv[i], "--values")) {
      values = true;
    } else if (!std::strcmp(argv[i], "--trace") && more) {
      traceFile = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--fighters N] [--seconds S] [--values] [--trace FILE]\n",
                   argv[0]);
      return 2;
    }
  }
  cc::Log::SetQuiet(true);
  auto w = cc::bench::StartArmyFight(fighters, traceFile);
  if (!w) {
    std::fprintf(stderr, "the army fight did not fill with %d fighters\n", fighters);
    return 1;
  }
  const int frames = static_cast<int>(seconds * 60);
  for (int frame = 1; frame <= frames; ++frame) {
    w->Frame(1 / 60.f);
    if (frame % 6) continue;
    std::string log;
    const uint64_t h = cc::FightStateHash::Of(*w, values ? &log : nullptr);
    std::printf("%d %s%s\n", frame, cc::FightStateHash::Hex(h).c_str(), log.c_str());
  }
  w->trace().Flush();
  return 0;
}
