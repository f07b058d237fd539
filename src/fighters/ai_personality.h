#pragma once
// A named way of fighting for the computer: the DinoAI numbers that give it a character (how
// keen it is to close in, how far its distance bands reach, which attacks it favours, how often
// it jumps and ducks). Authored in the AI preset table; applied once when a fight starts. The
// reach itself (attackRange) stays the species': it follows the body.
#include <string>

namespace cc {

struct AIPersonality {
  std::string name;
  float aggressiveness = 50;  // mood changes and attack chances, 0..100
  float duckTendency = 100;
  float jumpTendency = 100;
  bool alwaysApproach = false;
  // Edges of the close, middle and far bands, in reaches.
  float closeBand = 3, middleBand = 5, farBand = 7.5f;
  // How much more or less often than the base chance each band attacks.
  float closeRate = 1, middleRate = 1, farRate = 1;
};

}  // namespace cc
