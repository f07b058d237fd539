#pragma once
// The cretaclash command line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cc {

struct CommandLine {
  bool headless = false;
  std::string scene;   // "" : the project's first scene
  double seconds = 0;  // game-time limit of a headless run; 0: until the game quits
  uint64_t seed = 0;
  bool hasSeed = false;
  std::string prefs;  // "" : the per-user store
  std::vector<std::pair<std::string, int>> setInts;
  std::vector<std::pair<std::string, float>> setFloats;
  std::vector<std::pair<std::string, std::string>> setStrings;
  std::string inputFile;
  std::string traceFile;
  bool dumpPrefs = false;
  std::string screenshot;
  double screenshotAt = 0;
  int width = 1920, height = 1080;
  std::string contentDir;
  bool verbose = false;    // the log's debug lines too (per-frame diagnostics)
  std::string renderer;    // "gpu", "software" or "" (gpu with a window, software headless)
  std::string frameStats;  // "" : none; else one JSON object a line for every frame
  std::string recordFile;  // "" : none; else the run's last fight's replay goes there too
  std::string replayFile;  // with verify: the replay to check
  bool verify = false;
  bool help = false;
  // --balance: the roster's balance matrix instead of a game.
  bool balance = false;
  int seeds = 40;
  std::string difficulty;
  std::string rightDifficulty;
  std::string balanceOut;
  std::vector<std::string> species;
  int jobs = 0;

  // Every file the run writes, with the flag that named it, so that one check covers them all.
  std::vector<std::pair<std::string, std::string>> Outputs() const;

  // nullopt with `error` set when the arguments are malformed.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};

}  // namespace cc
