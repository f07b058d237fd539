/*
 * Runs the world's frame under a wall clock and a thread CPU clock, then writes the costs as one
 * JSON line. The render system's counters are running totals, so the previous values are kept and
 * each line holds differences. Without an open file the frame still runs, and nothing is written.
 */
#include "platform/render/internal/frame_stats.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/log.h"
#include "platform/render/render_system.h"
#include "platform/world.h"

namespace cc {
namespace {

// CPU time of the calling thread alone: time spent waiting, for example on the display, does not
// count.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

}  // namespace

FrameStats::~FrameStats() {
  if (file_) std::fclose(file_);
}

// Mode "w" empties an existing file, so each run starts afresh.
bool FrameStats::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) Log::Error("cannot write the frame statistics file " + path);
  return file_ != nullptr;
}

double FrameStats::NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The name is written unescaped, so it must not contain quotes or backslashes.
void FrameStats::Mark(const char* what, double clockMs) {
  if (!file_) return;
  std::fprintf(file_, "{\"mark\": \"%s\", \"clock_ms\": %.3f}\n", what, clockMs);
  std::fflush(file_);
}

void FrameStats::Frame(World& world, float dt) {
  using Clock = std::chrono::steady_clock;
  const double cpu0 = ThreadCpuMs();
  const Clock::time_point t0 = Clock::now();
  world.Frame(dt);
  const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  const double cpuMs = ThreadCpuMs() - cpu0;
  if (!file_) return;
  const RenderSystem* render = world.findSystem<RenderSystem>();
  RenderSystem::FrameTimes times;
  RenderSystem::Stats stats;
  if (render) {
    times = render->lastFrameTimes();
    stats = render->stats();
  }
  // The simulation's time is the remainder: 16.6 ms of wall time with 3 drawing, 1 submitting and
  // 8 presenting leaves 4.6. The clamp stops separately taken timings from giving a negative
  // value.
  const double simMs = std::max(0.0, wallMs - times.drawMs - times.submitMs - times.presentMs);
  std::fprintf(
      file_,
      "{\"frame\": %lld, \"t\": %.4f, \"sim_ms\": %.4f, \"draw_ms\": %.4f, \"submit_ms\": %.4f, "
      "\"present_ms\": %.4f, \"cpu_ms\": %.4f, \"draw_calls\": %lld, \"uploads\": %lld, "
      "\"drawn\": %s, \"veiled\": %s, \"cache_bytes\": %lld, \"art_made\": %lld, "
      "\"text_made\": %lld, \"art_left_out\": %d, \"shown_clock_ms\": %.3f, \"clock_ms\": %.3f}\n",
      static_cast<long long>(world.frameCount()), world.time(), simMs, times.drawMs, times.submitMs,
      times.presentMs, cpuMs, static_cast<long long>(stats.drawCalls - lastDrawCalls_),
      static_cast<long long>(stats.uploads - lastUploads_), times.drawn ? "true" : "false",
      times.veiled ? "true" : "false", static_cast<long long>(stats.cacheBytes),
      static_cast<long long>(stats.spriteImagesMade - lastSprites_),
      static_cast<long long>(stats.textImagesMade - lastTexts_), times.artLeftOut,
      times.shownClockMs, NowMs());
  // A benchmark may read the file while the game runs (start-up times).
  std::fflush(file_);
  // These advance when a line is written, so the first line also carries what was counted before
  // it, such as start-up uploads. The cache size is a current level and needs no previous value.
  lastDrawCalls_ = stats.drawCalls;
  lastUploads_ = stats.uploads;
  lastSprites_ = stats.spriteImagesMade;
  lastTexts_ = stats.textImagesMade;
}

}  // namespace cc
