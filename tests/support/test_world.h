#pragma once
// A headless world for tests: real content (or a test folder), an in-memory store, a fixed
// seed, the trace kept in memory. Engine services are installed by the test that needs them.
#include <memory>
#include <string>
#include <vector>

#include "platform/world.h"

namespace cc::test {

struct TestWorldOptions {
  std::string contentRoot = CC_CONTENT_DIR;
  uint64_t seed = 1;
  std::string prefsPath = ":memory:";
};

std::unique_ptr<World> MakeWorld(const TestWorldOptions& o = {});
// Runs whole frames of 1/60 s until `seconds` of game time have passed.
void Run(World& w, double seconds);
// Trace events whose "event" field equals name, parsed as JSON text lines.
std::vector<std::string> Events(World& w, const std::string& name);

}  // namespace cc::test
