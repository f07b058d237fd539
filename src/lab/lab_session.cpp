#include "lab/lab_session.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/pref_store.h"
#include "platform/world.h"
#include "replay/replay_recorder.h"

namespace cc {

namespace {
constexpr float kMinSpeed = 0.25f;
// A step given a frame of no length (a stalled clock) still lasts one physics step.
constexpr float kStepFrame = 1.f / 60.f;
}  // namespace

LabSession& LabSession::Install(World& world) {
  if (LabSession* s = world.findSystem<LabSession>()) return *s;
  return world.AddSystem(std::make_unique<LabSession>(world));
}

LabSession::LabSession(World& world) : world_(world) {}

// The world's services go with it (the frame driver's host among them, perhaps already): a
// session ending with its world touches nothing.
LabSession::~LabSession() = default;

void LabSession::Begin() {
  if (active_) return;
  active_ = true;
  paused_ = stepPending_ = false;
  speed_ = 1;
  // A copy of every stored value: the lab's fighters, controls and settings read as they
  // would, and whatever the fight writes is gone with the copy.
  auto copy = PrefStore::Open(":memory:");
  PrefStore& player = world_.prefs();
  player.ForEach([&](const std::string& key, PrefKind kind, const std::string&) {
    if (kind == PrefKind::Int)
      copy->SetInt(key, player.GetInt(key));
    else if (kind == PrefKind::Float)
      copy->SetFloat(key, player.GetFloat(key));
    else
      copy->SetString(key, player.GetString(key));
  });
  playerPrefs_ = world_.SwapPrefs(std::move(copy));
  SetEngineFrameDriver(world_, [this](World&, float dt) { RunFrame(dt); });
  Apply();
  world_.trace().Emit("lab started");
}

void LabSession::SetPaused(bool paused) {
  paused_ = paused;
  if (!paused_) stepPending_ = false;
  Apply();
  world_.trace().Emit("lab control", {{"control", paused_ ? "pause" : "play"}});
}

void LabSession::StepFrame() {
  if (!paused_) SetPaused(true);
  stepPending_ = true;
}

void LabSession::SetSpeed(float speed) {
  if (!std::isfinite(speed)) speed = 1;
  speed_ = std::clamp(speed, kMinSpeed, 1.f);
  Apply();
  world_.trace().Emit("lab control", {{"control", "speed"}, {"speed", speed_}});
}

void LabSession::Apply() {
  if (active_) world_.SetTimeScale(paused_ ? 0.f : speed_);
}

void LabSession::RunFrame(float realDelta) {
  if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
  realDelta = std::min(realDelta, 0.1f);
  if (!active_ || !stepPending_) {
    world_.Frame(realDelta);
    return;
  }
  stepPending_ = false;
  const float frame = realDelta > 1e-3f ? realDelta : kStepFrame;
  const World::Clock before = world_.clock();
  world_.SetTimeScale(World::kFixedDeltaTime / frame);
  world_.Frame(frame);
  Apply();  // paused again (unless the scene went in that frame and took the session with it)
  const World::Clock after = world_.clock();
  const int steps =
      static_cast<int>(std::lround((after.fixedTime - before.fixedTime) / World::kFixedDeltaTime));
  world_.trace().Emit("lab step", {{"steps", steps}, {"seconds", after.time - before.time}});
}

void LabSession::OnSceneLoaded(World& world) {
  // After the recorder decided whether the scene holds a fight to record.
  if (active_)
    if (ReplayRecorder* recorder = world.findSystem<ReplayRecorder>()) recorder->SkipThisScene();
}

void LabSession::OnSceneUnloading(World&) {
  End();
}

void LabSession::End() {
  if (!active_) return;
  active_ = false;
  paused_ = stepPending_ = false;
  SetEngineFrameDriver(world_, {});
  if (playerPrefs_) world_.SwapPrefs(std::move(playerPrefs_));
  playerPrefs_.reset();
  world_.SetTimeScale(1);
  world_.trace().Emit("lab left");
}

}  // namespace cc
