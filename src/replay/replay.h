#pragma once
// One recorded fight: what the fight started from (scene, random state, clock, input state,
// every stored value), the raw input of every frame with its real duration, and the state hash
// of all fighters after every second of the fight, plus a summary for the replay list.
//
// Playing the frames back through the Input service from the same starting point runs the same
// simulation; the hashes prove it. The file is binary, little-endian, written by Serialize and
// read by Parse, which refuses anything malformed with a reason and never trusts a count.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/world.h"

namespace cc {

class Replay {
 public:
  static constexpr uint32_t kFormatVersion = 1;

  struct StoredValue {
    std::string key;
    PrefKind kind = PrefKind::Int;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
  };
  struct Frame {
    float realDelta = 0;  // seconds, as World::Frame was given it
    uint32_t firstEvent = 0;
    uint32_t eventCount = 0;
  };

  // Where and what.
  uint32_t formatVersion = kFormatVersion;
  std::string gameVersion;
  uint64_t contentHash = 0;
  std::string scene;
  uint64_t seed = 1;  // the run's seed (the random state below is what counts)
  Random::State random{};
  World::Clock clock;
  int width = 1920, height = 1080;  // the screen the touches were made on
  InputSnapshot input;
  std::vector<StoredValue> stored;

  // Summary for the list.
  int64_t recordedAt = 0;  // seconds since 1970 (UTC), when the file was written
  std::string fighter1, fighter2;
  std::string arena;   // the arena's object ("Arena_jungle"); the list shows its title
  std::string result;  // "Won", "Lost" or "Unfinished", for fighter 1
  double length = 0;   // seconds of fight

  // The fight.
  std::vector<Frame> frames;
  std::vector<InputEvent> events;  // every frame's events, in order
  std::vector<uint64_t> hashes;    // [k]: after k + 1 seconds of fight

  std::string Serialize() const;
  // nullopt and a reason when the bytes are not a whole replay of a format this game reads.
  static std::optional<Replay> Parse(std::string_view bytes, std::string& error);
};

}  // namespace cc
