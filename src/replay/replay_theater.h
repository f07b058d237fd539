#pragma once
// Plays a saved replay in the game's own window: the fight's scene runs in this world on the
// recording's clock, random state and input, with a store of its own in memory put in the
// player's store's place (so nothing the replay does reaches the player's records or unlocks),
// while the player's own input only works the playback controls drawn over it: pause, one frame
// forward, 0.25×/0.5×/1×/2×, five seconds back or on (back re-simulates from the start, unseen),
// the start again, and the way out. The fighters' state hash is checked after every second; the
// first difference stops the playback with "replay diverged at t = N s".
//
// Keys: Space pause, Right one frame, Left five seconds back, Up five seconds on, 1-4 the
// speeds, R from the start, Escape or Backspace out. Gamepad: A pause, right shoulder one frame,
// pad left/right five seconds, X the next speed, B or Start out. Touch and mouse: the buttons
// and the progress bar (a tap there seeks).
#include <memory>
#include <string>
#include <vector>

#include "platform/engine_system.h"
#include "platform/input/input.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/world.h"
#include "replay/replay.h"

namespace cc {

class PrefStore;
class RenderSystem;

class ReplayTheater : public EngineSystem {
 public:
  static ReplayTheater& Install(World& world);
  explicit ReplayTheater(World& world);
  ~ReplayTheater() override;

  // Starts playing at the next frame; when it ends the world loads `returnScene`.
  void Begin(Replay replay, std::string returnScene);
  bool playing() const { return active_; }

  // --- the controls (also what the buttons and keys call) ---
  void TogglePause();
  void StepFrame();
  void SetSpeed(float speed);  // 0.25, 0.5, 1 or 2
  void Seek(double fightSeconds);
  void Leave();

  bool paused() const { return paused_; }
  float speed() const { return speed_; }
  size_t frame() const { return next_; }
  size_t frameCount() const { return replay_.frames.size(); }
  double fightTime() const;
  bool diverged() const { return diverged_; }
  int divergedAt() const { return divergedAt_; }

 private:
  struct Control {
    Rect rect;
    const char* label;
    int id;
  };
  void Drive(World& world, float realDelta);
  void Restart();
  void RunFrame(bool shown);
  void Check();
  void End();
  void HandleInput(const std::vector<InputEvent>& live);
  void Press(int id);
  void Layout();
  void Draw(RenderSystem& render);
  Rect barRect() const;

  World& world_;
  Replay replay_;
  std::string returnScene_;
  bool active_ = false, pendingStart_ = false, leaving_ = false;
  bool paused_ = false, diverged_ = false, ended_ = false;
  bool stepRequested_ = false;
  float speed_ = 1;
  double accumulator_ = 0;
  int64_t seekTarget_ = -1;  // frame to reach unseen, or -1
  size_t next_ = 0;
  int checked_ = 0, divergedAt_ = 0;
  int hook_ = -1;
  std::vector<Control> controls_;
  std::vector<InputEvent> live_;

  // What the world was doing before the playback, given back when it ends.
  std::unique_ptr<PrefStore> playerPrefs_;
  World::Clock outsideClock_;
  double outsideElapsed_ = 0;
  Random::State outsideRandom_{};
  InputSnapshot outsideInput_;
};

}  // namespace cc
