#pragma once
// Runs the game from a parsed command line: windowed, or headless for tests and tools.
#include <string>

#include "app/command_line.h"

namespace cc {

class World;

class GameApp {
 public:
  // The process exit code: 0 fine, 1 the scene does not exist or the window cannot open.
  static int Run(const CommandLine& cl);
  // The player's cache folder for the game ($XDG_CACHE_HOME or ~/.cache, then cretaclash).
  static std::string CacheFolder();
};

}  // namespace cc
