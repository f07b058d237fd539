#pragma once
// What the training lab does to the world while its scene is open: the fight runs on a copy of
// the player's store in memory (so nothing the lab does reaches the records or unlocks, and no
// replay is kept), and the clock obeys the lab: paused, one fixed step at a time, or slowed.
// The lab's scene starts a session as it loads; the session ends as the scene goes, giving the
// player's store and the normal clock back.
//
// Stepping needs the length of the coming frame, so while a session runs it drives the engine's
// frames (SetEngineFrameDriver): a step is a frame whose game time is exactly one physics step.
#include <cstdint>
#include <memory>

#include "platform/engine_system.h"

namespace cc {

class PrefStore;
class World;

class LabSession : public EngineSystem {
 public:
  static LabSession& Install(World& world);
  explicit LabSession(World& world);
  ~LabSession() override;

  void Begin();
  // The player's store and the normal clock back now (the scene's going does it; so does the
  // end of a run inside the lab). Nothing happens without a session.
  void End();
  bool active() const { return active_; }

  void SetPaused(bool paused);
  bool paused() const { return paused_; }
  // While paused: the next frame runs exactly one physics step, then the game stands again.
  void StepFrame();
  // The game's speed while it runs: 0.25, 0.5 or 1 (anything else is brought into that range).
  void SetSpeed(float speed);
  float speed() const { return speed_; }

  // One frame as the lab runs it, of real length realDelta (what the engine's loop calls).
  void RunFrame(float realDelta);

  void OnSceneLoaded(World& world) override;
  void OnSceneUnloading(World& world) override;

 private:
  void Apply();

  World& world_;
  bool active_ = false, paused_ = false, stepPending_ = false;
  float speed_ = 1;
  std::unique_ptr<PrefStore> playerPrefs_;
};

}  // namespace cc
