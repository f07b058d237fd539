#pragma once
// The roster's balance matrix: every species against every species on both sides of the watch
// duel (the computer plays both), a number of seeds each, headless, one process a fight spread
// over the cores. Writes win rates, fight lengths, damage by part and skill use as JSON.
#include <string>
#include <vector>

namespace cc {

struct BalanceOptions {
  int seeds = 40;
  std::string difficulty;            // "" : the scene's own setting
  std::string rightDifficulty;       // "" : as the left; else the right side's own
  std::string outFile;               // the JSON report
  std::vector<std::string> species;  // "" : all; else these names (lower case) only
  int jobs = 0;                      // 0 : one per core this process may run on
  double fightLimit = 240;           // game seconds before a fight counts as a draw
  std::string contentDir;            // "" : the built-in content
};

class BalanceRunner {
 public:
  // 0 when every fight ran and the report was written; 1 otherwise (after a line on stderr).
  static int Run(const BalanceOptions& options);
};

}  // namespace cc
