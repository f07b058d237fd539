#pragma once
// Engine-internal: writes one JSON object a line for every frame: its number and game time, the
// simulation's share of it, building the draw list, handing it to the backend, showing it
// (wall-clock milliseconds), the game thread's CPU milliseconds for the whole frame, and the
// backend's draw calls, texture uploads and newly rasterised art and text in that frame,
// whether the whole frame was hidden under an opaque full-screen layer (a scene's opening
// fade), how many pieces of art it left out while a fade hid nearly all of them, the monotonic
// clock when it was shown (0: it was not) and when the frame ended (start-up benchmarks compare it
// with the launch). Lines with a "mark" instead of a "frame" are points of the start-up. For
// benchmarks (bench/frame_stats.py, bench/startup.py).
#include <cstdint>
#include <cstdio>
#include <string>

namespace cc {

class World;
class RenderSystem;

class FrameStats {
 public:
  FrameStats() = default;
  ~FrameStats();
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;

  // False (after one log line) when the file cannot be written.
  bool Open(const std::string& path);
  bool open() const { return file_ != nullptr; }
  // Runs one frame of the world and writes its line.
  void Frame(World& world, float dt);
  // A point of the start-up before the first frame (the window made, the scene loaded): one
  // line with its name and the monotonic clock, as a frame line has. `at` is when it happened.
  void Mark(const char* what, double clockMs);
  void Mark(const char* what) { Mark(what, NowMs()); }
  // The clock the lines carry: milliseconds of std::chrono::steady_clock.
  static double NowMs();

 private:
  std::FILE* file_ = nullptr;
  int64_t lastDrawCalls_ = 0, lastUploads_ = 0, lastSprites_ = 0, lastTexts_ = 0;
};

}  // namespace cc
