#pragma once
// The state fingerprint of a fight: one 64-bit hash over every active fighter's position,
// velocity, facing, health, pain, skill meter, combo, life and animation state, and the frame
// count. Replays store it every second; the determinism goldens are made of it.
#include <cstdint>
#include <string>

namespace cc {

class World;

class FightStateHash {
 public:
  // Every active fighter (an object with DinoStats) of the world, in creation order; `log`
  // (when given) gets every hashed value as text, to find which one drifted.
  static uint64_t Of(World& world, std::string* log = nullptr);
  static std::string Hex(uint64_t h);
};

}  // namespace cc
