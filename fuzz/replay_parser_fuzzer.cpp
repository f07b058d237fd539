// The replay parser takes any bytes: a replay or a reason, never a crash, a hang or a huge
// allocation. A replay it accepts writes back to the same bytes it reads as, and its starting
// input state and events go into a real Input service (as playback feeds them) for a few frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/input/input.h"
#include "platform/world.h"
#include "replay/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto replay = cc::Replay::Parse(bytes, why);
  if (!replay) {
    if (why.empty()) std::abort();
    return 0;
  }
  const std::string again = replay->Serialize();
  auto back = cc::Replay::Parse(again, why);
  if (!back || back->Serialize() != again) std::abort();

  static cc::World* world = [] {
    cc::WorldOptions wo;
    wo.contentRoot = CC_CONTENT_DIR;
    auto* w = new cc::World(wo);
    cc::Input::Install(*w);
    return w;
  }();
  cc::Input& input = world->system<cc::Input>();
  input.Restore(replay->input);
  size_t frames = 0;
  for (const cc::Replay::Frame& f : replay->frames) {
    if (++frames > 64) break;
    for (uint32_t i = 0; i < f.eventCount; ++i) input.Feed(replay->events[f.firstEvent + i]);
    world->Frame(f.realDelta);
  }
  input.FeedReleaseAll();
  world->Frame(0);
  world->Frame(0);
  return 0;
}
