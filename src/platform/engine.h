#pragma once
// Installs every engine service into a world (physics, animation, input, interface, rendering,
// audio), headless or in a window, and runs the windowed frame loop.
#include <cstdint>
#include <functional>
#include <string>

namespace cc {

class World;

struct EngineOptions {
  bool headless = true;
  int width = 1920, height = 1080;
  bool offscreen = false;            // headless, but rasterise frames (screenshots)
  bool rasteriseEveryFrame = false;  // headless: draw pixels every frame (benchmarks)
  std::string inputScript;           // scripted input file, "" for none
  // Windowed: draw with the GPU (falling back to the software canvas) or the software canvas.
  bool softwareRenderer = false;
  std::string frameStatsFile;  // "" : none; else one JSON line of figures a frame
  // Where work worth keeping between runs goes (rasterised art, synthesised music); "" :
  // nowhere.
  std::string cacheFolder;
  // The folder is kept within this many bytes (the least recently used files go first),
  // trimmed beside the start of the run.
  uint64_t cacheLimitBytes = uint64_t{512} << 20;
  // Threads that make a scene's art ready while its opening fade hides it; 0: none (all of it
  // is made on the main thread when first shown).
  int workers = 0;
};

// False (after one log line) when a windowed run cannot open its window.
bool InstallEngine(World& world, const EngineOptions& options);
// Windowed: pumps window events and runs one frame at the real frame delta. False once the
// player closed the window or the game asked to quit.
bool PumpEngine(World& world);
// One frame at a fixed delta (headless), writing its frame statistics when asked for.
void RunEngineFrame(World& world, float dt);
// When set, runs in place of each frame PumpEngine or RunEngineFrame would run, given the real
// frame delta: a replay's playback decides how many frames run, how long each is and what
// input they get. An empty function restores the normal frame.
void SetEngineFrameDriver(World& world, std::function<void(World&, float realDelta)> driver);
// True once the game asked to quit (headless runs stop there too).
bool EngineQuitRequested(World& world);
bool SaveEngineScreenshot(World& world, const std::string& pngPath);

}  // namespace cc
