/*
 * Rebuilds a recorded starting point in a fresh headless World and runs the recorded frames
 * through it. Start has to succeed first; it restores the saved state and loads the scene last.
 * Each Step then feeds one frame's events, runs the frame and lets Check compare the hashes for
 * the seconds reached. A mismatch sets diverged_, which finished() also reports, so stepping ends
 * there.
 */
#include "replay/replay_player.h"

#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/world.h"
#include "replay/fight_state_hash.h"
#include "replay/replay_recorder.h"

namespace cc {

// The version is compared first, so a replay that differs in both version and content is refused
// for its version.
std::string ReplayPlayer::Refusal(const Replay& replay, uint64_t contentHash) {
  if (replay.gameVersion != ReplayRecorder::GameVersion())
    return "this replay was recorded by game version " + replay.gameVersion +
           " and this is version " + ReplayRecorder::GameVersion() +
           "; only the same version plays it exactly";
  if (replay.contentHash != contentHash)
    return "this replay was recorded with other game content (fighters, arenas or tuning) and "
           "would not play the same fight";
  return "";
}

ReplayPlayer::ReplayPlayer(Replay replay, Options options)
    : replay_(std::move(replay)), options_(std::move(options)) {}

ReplayPlayer::~ReplayPlayer() = default;

bool ReplayPlayer::Start() {
  WorldOptions wo;
  wo.contentRoot = options_.contentRoot;
  wo.prefsPath = ":memory:";
  wo.seed = replay_.seed;
  wo.headless = true;
  world_ = std::make_unique<World>(wo);
  EngineOptions eo;
  eo.headless = true;
  eo.offscreen = options_.offscreen;
  eo.width = replay_.width;
  eo.height = replay_.height;
  if (!InstallEngine(*world_, eo)) return false;
  if (!world_->SceneExists(replay_.scene)) {
    Log::Error("replay: no scene named " + replay_.scene);
    return false;
  }
  PrefStore& prefs = world_->prefs();
  for (const Replay::StoredValue& v : replay_.stored) {
    if (v.kind == PrefKind::Int)
      prefs.SetInt(v.key, v.intValue);
    else if (v.kind == PrefKind::Float)
      prefs.SetFloat(v.key, v.floatValue);
    else
      prefs.SetString(v.key, v.stringValue);
  }
  // These come before the scene is loaded because the recorder captured them before it was built;
  // random numbers drawn during loading must come from the recorded sequence.
  world_->random().SetState(replay_.random);
  world_->RestoreClock(replay_.clock);
  world_->system<Input>().Restore(replay_.input);
  return world_->LoadSceneNow(replay_.scene);
}

double ReplayPlayer::fightTime() const {
  return world_ ? world_->time() - replay_.clock.time : 0;
}

bool ReplayPlayer::Step() {
  if (!world_ || finished()) return false;
  const Replay::Frame& f = replay_.frames[next_];
  if (beforeFrame) beforeFrame(*world_, next_);
  Input& input = world_->system<Input>();
  for (uint32_t i = 0; i < f.eventCount; ++i) input.Feed(replay_.events[f.firstEvent + i]);
  world_->Frame(f.realDelta);
  ++next_;
  Check();
  if (!diverged_ && next_ == replay_.frames.size() &&
      checked_ < static_cast<int>(replay_.hashes.size())) {
    diverged_ = true;  // the fight ran short of its recorded seconds
    divergedAt_ = checked_ + 1;
  }
  // Also false after a last frame that matched, so callers must ask diverged() for the outcome.
  return !finished();
}

void ReplayPlayer::Check() {
  // The margin absorbs rounding in the time difference and must equal the one in
  // ReplayRecorder::OnRender, or the hashes would be taken on different frames. One long frame can
  // pass several seconds, hence the loop.
  while (!diverged_ && fightTime() + 1e-9 >= checked_ + 1) {
    const size_t k = static_cast<size_t>(checked_);
    // Reaching a second that has no recorded hash is a divergence too; testing the size first also
    // guards the index.
    if (k >= replay_.hashes.size() || FightStateHash::Of(*world_) != replay_.hashes[k]) {
      diverged_ = true;
      divergedAt_ = checked_ + 1;
      return;
    }
    ++checked_;
  }
}

bool ReplayPlayer::RunToEnd() {
  while (Step()) {
  }
  return world_ && !diverged_;
}

}  // namespace cc
