#pragma once
// Installs every engine service into a world: physics, animation, input, interface, rendering
// and audio, headless or windowed.
#include <string>

namespace cc {

class World;

struct EngineOptions {
  bool headless = true;
  int width = 1920, height = 1080;
  bool offscreen = false;   // render frames without a window (screenshots)
  std::string inputScript;  // scripted input file, "" for none
};

// False (after one log line) when a windowed run cannot open its window.
bool InstallEngine(World& world, const EngineOptions& options);
// Presents the frame (windowed) and pumps window events; false once the window was closed.
bool PumpEngine(World& world);
bool SaveEngineScreenshot(World& world, const std::string& pngPath);

}  // namespace cc
