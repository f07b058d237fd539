#pragma once
// Plays a replay in a world of its own: a store in memory holding the values the fight started
// with (so nothing the replay does reaches the player's records or unlocks), the recorded
// random state, clock, screen size and input state, then every recorded frame's raw input at
// its recorded duration. After each whole second of fight it compares the fighters' state hash
// with the recorded one; the first difference stops the playback as a divergence.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "replay/replay.h"

namespace cc {

class World;

class ReplayPlayer {
 public:
  struct Options {
    std::string contentRoot;
    bool offscreen = false;  // rasterise frames (screenshots, the replay page's picture)
  };
  // Why this game must not play the replay, or "" if it may: another game version, or other
  // content than `contentHash`.
  static std::string Refusal(const Replay& replay, uint64_t contentHash);

  ReplayPlayer(Replay replay, Options options);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // Builds the world and loads the fight's scene; false (logged) when it cannot.
  bool Start();
  // One recorded frame and the hash checks it passes. False once there is no frame left or the
  // replay diverged.
  bool Step();
  // Runs every remaining frame; true when the whole replay matched.
  bool RunToEnd();

  World& world() { return *world_; }
  const Replay& replay() const { return replay_; }
  size_t frame() const { return next_; }  // frames played
  size_t frameCount() const { return replay_.frames.size(); }
  bool finished() const { return next_ >= replay_.frames.size() || diverged_; }
  bool diverged() const { return diverged_; }
  // The second of fight whose hash differed first (1 = after one second).
  int divergedAt() const { return divergedAt_; }
  int checkedSeconds() const { return checked_; }
  double fightTime() const;

  // Called before each frame with the number of frames played (tests change the fight here).
  std::function<void(World&, size_t frame)> beforeFrame;

 private:
  void Check();

  Replay replay_;
  Options options_;
  std::unique_ptr<World> world_;
  size_t next_ = 0;
  int checked_ = 0;
  bool diverged_ = false;
  int divergedAt_ = 0;
};

}  // namespace cc
