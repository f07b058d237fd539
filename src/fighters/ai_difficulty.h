#pragma once
// How hard the computer plays, whatever its personality: only what a player feels — how late it
// reacts, how often it attacks, how often it raises the shield against a strike it sees coming.
// Never the damage numbers: those belong to the fighters' statistics.
#include <string>

namespace cc {

struct AIDifficulty {
  std::string name;
  float reactionDelay = 0;  // seconds: attacks are chosen on where the target was this long ago
  float attackRate = 1;     // times every attack chance
  float shieldChance = 0;   // 0..1: chance to shield a strike that starts within reach
};

}  // namespace cc
