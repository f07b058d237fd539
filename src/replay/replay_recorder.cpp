/*
 * Records a fight while the world runs it and saves it when the scene unloads or Finish is called.
 * The starting state is captured before a scene is built, and only once the scene is loaded is it
 * decided whether this is a fight to record. From then on OnInput adds one frame at a time and
 * OnRender adds a hash for each whole second reached. The flag recording_ ties these together: the
 * frame hooks do nothing while it is off, and Finish clears it so that a fight is saved once.
 */
#include "replay/replay_recorder.h"

#include <ctime>

#include "fight/background_preparer.h"
#include "fight/dino_game_manager.h"
#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "platform/background_task.h"
#include "platform/durable_write.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/render/render_system.h"
#include "platform/world.h"
#include "replay/content_hash.h"
#include "replay/fight_state_hash.h"
#include "replay/replay_library.h"

#ifndef CC_GAME_VERSION
// Builds that set no version all count as the same version in ReplayPlayer::Refusal.
#define CC_GAME_VERSION "unversioned"
#endif

namespace cc {
namespace {

// Room for ten minutes of 60 Hz frames, so a fight's frame loop does not grow the lists.
constexpr size_t kReservedFrames = 36000;
constexpr size_t kReservedEvents = 8192;

}  // namespace

const char* ReplayRecorder::GameVersion() {
  return CC_GAME_VERSION;
}

// If the world already has a recorder, that one is returned and the options passed here are
// ignored.
ReplayRecorder& ReplayRecorder::Install(World& world, Options options) {
  if (ReplayRecorder* r = world.findSystem<ReplayRecorder>()) return *r;
  return world.AddSystem(std::make_unique<ReplayRecorder>(world, std::move(options)));
}

ReplayRecorder::ReplayRecorder(World& world, Options options)
    : world_(world), options_(std::move(options)) {}

ReplayRecorder::~ReplayRecorder() {
  // Waits for a task that may still be running, so it has ended before the members are destroyed.
  if (contentHash_.valid()) contentHash_.wait();
}

// The hash is worked out once for this recorder and kept, so its later fights are saved with the
// same value.
uint64_t ReplayRecorder::contentHash() {
  if (!contentHash_.valid()) {
    // Reading the whole content folder is the slow part; it runs beside the first fight.
    contentHash_ = StartBackgroundTask(ContentHash::Of, options_.contentRoot).share();
  }
  return contentHash_.get();
}

// Runs for whatever scene comes next, because building it may already draw random numbers or
// change stored values, and by the time it is known to be a fight the starting point would be
// gone. A recording not finished by now is dropped.
void ReplayRecorder::OnSceneBuilding(World& world, const std::string& name) {
  recording_ = false;
  replay_ = Replay{};
  replay_.gameVersion = GameVersion();
  replay_.scene = name;
  replay_.seed = world.options().seed;
  replay_.random = world.random().state();
  replay_.clock = world.clock();
  if (const Input* input = world.findSystem<Input>()) replay_.input = input->Snapshot();
  // Without a render system the default size in Replay stands.
  if (const RenderSystem* render = world.findSystem<RenderSystem>()) {
    replay_.width = static_cast<int>(render->screenSize().x);
    replay_.height = static_cast<int>(render->screenSize().y);
  }
  PrefStore& prefs = world.prefs();
  prefs.ForEach([&](const std::string& key, PrefKind kind, const std::string&) {
    Replay::StoredValue v;
    v.key = key;
    v.kind = kind;
    // Only the field that matches the kind is filled; ReplayPlayer::Start chooses the field by the
    // same kind when it writes the value back.
    if (kind == PrefKind::Int)
      v.intValue = prefs.GetInt(key);
    else if (kind == PrefKind::Float)
      v.floatValue = prefs.GetFloat(key);
    else
      v.stringValue = prefs.GetString(key);
    replay_.stored.push_back(std::move(v));
  });
}

void ReplayRecorder::OnSceneLoaded(World& world) {
  // The captured start must belong to the scene that was loaded, and a scene without a
  // DinoGameManager is not a fight.
  if (replay_.scene != world.sceneName() || !world.FindObjectOfType<DinoGameManager>()) return;
  // With neither a folder nor a file to save to, nothing is recorded.
  if (options_.folder.empty() && options_.recordFile.empty()) return;
  recording_ = true;
  nextMark_ = 1;
  replay_.frames.reserve(kReservedFrames);
  replay_.events.reserve(kReservedEvents);
  // One hash per second: 36000 / 60 makes room for 600.
  replay_.hashes.reserve(kReservedFrames / 60);
  if (!contentHash_.valid()) contentHash();  // started now, read when the fight is saved
  (void)world;
}

void ReplayRecorder::OnInput(World& world) {
  if (!recording_) return;
  const Input* input = world.findSystem<Input>();
  Replay::Frame f;
  f.realDelta = world.unscaledDeltaTime();
  // The events of all frames share one list, and a frame keeps its start and count. After frames
  // with 2 and 0 events, the third starts at index 2. Frames without events are stored as well,
  // since their duration moves the simulation on.
  f.firstEvent = static_cast<uint32_t>(replay_.events.size());
  if (input) {
    const auto& fed = input->fedThisFrame();
    f.eventCount = static_cast<uint32_t>(fed.size());
    replay_.events.insert(replay_.events.end(), fed.begin(), fed.end());
  }
  replay_.frames.push_back(f);
}

void ReplayRecorder::OnRender(World& world) {
  if (!recording_) return;
  const double fightTime = world.time() - replay_.clock.time;
  // A frame that takes the fight from 0.9 to 3.1 seconds passes the marks 1, 2 and 3 and adds
  // three hashes. ReplayPlayer::Check loops in the same way, so entry k belongs to second k + 1 on
  // both sides.
  while (fightTime + 1e-9 >= nextMark_) {
    replay_.hashes.push_back(FightStateHash::Of(world));
    nextMark_ += 1;
  }
}

void ReplayRecorder::OnSceneUnloading(World&) {
  // A fight left early is saved too. Summarise looks up the manager, fighters and arena in the
  // world, so this has to happen while they still exist.
  if (recording_) Finish();
}

void ReplayRecorder::Summarise(World& world) {
  replay_.length = world.time() - replay_.clock.time;
  replay_.recordedAt = static_cast<int64_t>(std::time(nullptr));
  // Stands unless the manager reports the end of the game and fighter 1 is there to be judged.
  replay_.result = "Unfinished";
  if (const DinoGameManager* gm = world.FindObjectOfType<DinoGameManager>()) {
    const DinoControl* f1 = gm->fighter1.get();
    const DinoControl* f2 = gm->fighter2.get();
    if (f1 && f1->stats) replay_.fighter1 = f1->stats->fighterName;
    if (f2 && f2->stats) replay_.fighter2 = f2->stats->fighterName;
    // Without a second fighter object the opponent is listed as "Army".
    if (!f2) replay_.fighter2 = "Army";
    if (gm->gameEnded() && f1) replay_.result = f1->isDead ? "Lost" : "Won";
  }
  if (const BackgroundPreparer* bg = world.FindObjectOfType<BackgroundPreparer>()) {
    const int id = bg->backgroundId;
    // For an index out of range or an empty slot the arena stays blank, and the replay list shows
    // the scene name instead.
    if (id >= 0 && id < static_cast<int>(bg->backgrounds.size()) && bg->backgrounds[id])
      replay_.arena = bg->backgrounds[id]->name;
  }
}

bool ReplayRecorder::Finish() {
  // With nothing being recorded, this reports whether an earlier write to recordFile failed. That
  // failure sticks: a later good save does not clear it.
  if (!recording_) return !saveFailed_;
  recording_ = false;
  Summarise(world_);
  replay_.contentHash = contentHash();
  bool ok = true;
  std::string error;
  if (!options_.recordFile.empty() &&
      !WriteFileDurably(options_.recordFile, replay_.Serialize(), error)) {
    Log::Error("cannot save the replay: " + error);
    ok = false;
  }
  // Tried even if writing recordFile failed. A failure here is only a warning and does not change
  // the result, which covers recordFile alone.
  if (!options_.folder.empty()) {
    const std::string path = ReplayLibrary(options_.folder).Save(replay_, error);
    if (path.empty()) {
      Log::Warning("cannot keep the replay: " + error);
    } else {
      lastSaved_ = path;
      world_.trace().Emit("replay saved", {{"path", path}});
    }
  }
  saveFailed_ |= !ok;
  return ok;
}

}  // namespace cc
