#pragma once
// The determinism fingerprint of a fight: one 64-bit hash a second over every fighter's
// position, velocity, health, pain, skill meter, combo, life and animation state, from a headless
// run of a scene with the engine installed, as the game binary runs it.
#include <cstdint>
#include <string>
#include <vector>

namespace cc {
class World;
}

namespace cc::test {

struct HashedRun {
  std::string contentRoot;
  std::string scene;
  uint64_t seed = 1;
  int seconds = 10;
  std::string traceFile;  // "" : the trace stays off
};

class FighterStateHash {
 public:
  // Every active fighter (an object with DinoStats) of the world, in creation order; `log`
  // (when given) gets every hashed value as text.
  static uint64_t Of(World& world, std::string* log = nullptr);
  // The hash after each whole second of game time, 1 .. run.seconds. With CC_DETERMINISM_DUMP
  // set, every hashed value is printed too, to find what drifted between two runs.
  static std::vector<uint64_t> Record(const HashedRun& run);
  static std::string Hex(uint64_t h);
};

}  // namespace cc::test
