/*
 * Builds a world that Run steps in fixed frames, after which Events picks lines out of its
 * in-memory trace.
 */
#include "support/test_world.h"

namespace cc::test {

std::unique_ptr<World> MakeWorld(const TestWorldOptions& o) {
  WorldOptions wo;
  wo.contentRoot = o.contentRoot;
  wo.seed = o.seed;
  wo.prefsPath = o.prefsPath;
  wo.headless = true;
  auto w = std::make_unique<World>(wo);
  w->trace().KeepInMemory();
  return w;
}

void Run(World& w, double seconds) {
  w.RunFor(seconds, 1.f / 60.f);
}

std::vector<std::string> Events(World& w, const std::string& name) {
  std::vector<std::string> out;
  // Plain text match, so a space after the colon would miss; the closing quote keeps "jump" from
  // matching "jump_end".
  const std::string needle = "\"event\":\"" + name + "\"";
  for (const auto& l : w.trace().lines())
    if (l.find(needle) != std::string::npos) out.push_back(l);
  return out;
}

}  // namespace cc::test
