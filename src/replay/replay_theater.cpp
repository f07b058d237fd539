/*
 * Replays a recorded fight by loading its scene into the running world and driving that world's
 * frames from the recording. Begin saves the outside clock, random state and input and takes over
 * the frame driver; Drive then turns live input into control presses and decides how many recorded
 * frames to simulate. RunFrame feeds one frame's events, steps the world by its recorded length
 * and has Check compare state hashes. next_, the index of the frame to run next, ties playing,
 * stepping and seeking together, and it goes back only through Restart, which rebuilds the
 * starting state. End gives back what was saved and loads the return scene.
 */
#include "replay/replay_theater.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/render/render_system.h"
#include "replay/fight_state_hash.h"
#include "replay/replay_recorder.h"

namespace cc {
namespace {

// The four speeds must stay adjacent and in the order of kSpeeds, because id - kQuarter is used as
// the index: kOne gives 2, which is 1.f.
enum ControlId { kPause, kStep, kQuarter, kHalf, kOne, kTwo, kBack5, kOn5, kFromStart, kLeave };
// These values are exact in binary, so comparing speed_ to them with == is reliable.
constexpr float kSpeeds[] = {0.25f, 0.5f, 1.f, 2.f};
// Frames run unseen per shown frame while seeking, and at most per frame at 2x.
constexpr int kSeekFramesPerFrame = 1200;
constexpr int kMaxFramesPerFrame = 8;

const Color kBar{0.05f, 0.08f, 0.14f, 0.78f};
const Color kButton{0.16f, 0.29f, 0.43f, 0.95f};
const Color kButtonOn{0.95f, 0.75f, 0.25f, 0.95f};
const Color kCream{1.f, 0.97f, 0.88f, 1.f};
const Color kInk{0.08f, 0.09f, 0.12f, 1.f};
const Color kRed{1.f, 0.45f, 0.4f, 1.f};

}  // namespace

ReplayTheater& ReplayTheater::Install(World& world) {
  if (ReplayTheater* t = world.findSystem<ReplayTheater>()) return *t;
  return world.AddSystem(std::make_unique<ReplayTheater>(world));
}

ReplayTheater::ReplayTheater(World& world) : world_(world) {
  live_.reserve(32);
}

// Only the world's end destroys the theater, and the frame driver's host goes with the world
// (perhaps before the theater): nothing of the world is touched here.
ReplayTheater::~ReplayTheater() = default;

// Only saves the outside state; the scene is loaded by the next Drive through pendingStart_, so it
// is not replaced under the caller. A call during playback is ignored.
void ReplayTheater::Begin(Replay replay, std::string returnScene) {
  if (active_) return;
  replay_ = std::move(replay);
  returnScene_ = std::move(returnScene);
  active_ = pendingStart_ = true;
  leaving_ = paused_ = diverged_ = ended_ = stepRequested_ = false;
  speed_ = 1;
  seekTarget_ = -1;
  outsideClock_ = world_.clock();
  outsideElapsed_ = 0;
  outsideRandom_ = world_.random().state();
  Input& input = world_.system<Input>();
  outsideInput_ = input.Snapshot();
  input.holdScript = true;
  if (RenderSystem* render = world_.findSystem<RenderSystem>())
    hook_ = render->AddHook(1000, [this](RenderSystem& r) { Draw(r); });
  SetEngineFrameDriver(world_, [this](World& w, float dt) { Drive(w, dt); });
}

// Game time since the recorded start, so slow motion makes it run behind the summed real frame
// lengths that Seek counts in. It is 0 until Restart has put the recording's clock in place.
double ReplayTheater::fightTime() const {
  return active_ && !pendingStart_ ? world_.time() - replay_.clock.time : 0;
}

void ReplayTheater::TogglePause() {
  paused_ = !paused_;
  accumulator_ = 0;
  world_.trace().Emit("replay control", {{"control", paused_ ? "pause" : "play"},
                                         {"frame", static_cast<int64_t>(next_)}});
}

// Drive tests the step request before paused_, so one frame still runs. A request made during a
// seek waits until the seek is over.
void ReplayTheater::StepFrame() {
  paused_ = true;
  stepRequested_ = true;
}

// Speed only changes how fast accumulator_ fills. Each frame still runs at its recorded length, so
// the fight comes out the same at every speed.
void ReplayTheater::SetSpeed(float speed) {
  speed_ = speed;
  world_.trace().Emit("replay control", {{"control", "speed"}, {"speed", speed}});
}

void ReplayTheater::Seek(double seconds) {
  // Seconds of the recording as it was played (the frames' real lengths).
  double t = 0;
  // With frames of 0.25 s, Seek(0.5) passes two frames and gives target 2; the 1e-9 keeps a
  // rounding error in the sum from adding a third. A time past the end gives the frame count, and
  // a negative one gives 0.
  size_t target = 0;
  while (target < replay_.frames.size() && t + 1e-9 < seconds)
    t += replay_.frames[target++].realDelta;
  seekTarget_ = static_cast<int64_t>(target);
  world_.trace().Emit("replay control",
                      {{"control", "seek"}, {"frame", static_cast<int64_t>(target)}});
}

void ReplayTheater::Leave() {
  leaving_ = true;
}

void ReplayTheater::Drive(World& world, float realDelta) {
  if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
  // A long stall counts as 0.1 s at most, for the playback and for the outside clock alike.
  realDelta = std::min(realDelta, 0.1f);
  outsideElapsed_ += realDelta;
  Input& input = world.system<Input>();
  // The outside world's script goes on in the outside time; the player's input, scripted or
  // not, is for the controls only.
  input.FeedScriptAt(outsideClock_.time + outsideElapsed_,
                     outsideClock_.unscaledTime + outsideElapsed_);
  live_.clear();
  // The queue is emptied after the outside script is fed and before RunFrame feeds recorded
  // events; otherwise the player's presses would reach the fight and change its outcome.
  input.TakeQueued(live_);
  Layout();
  // Input taken on the starting pass is not handled, so a press left over from the previous screen
  // cannot work a control.
  if (pendingStart_) {
    pendingStart_ = false;
    Restart();
    world.trace().Emit("replay started", {{"scene", replay_.scene},
                                          {"frames", static_cast<int64_t>(replay_.frames.size())}});
  } else {
    HandleInput(live_);
  }
  if (leaving_) {
    End();
    return;
  }
  RenderSystem* render = world.findSystem<RenderSystem>();
  const bool done = ended_ || diverged_;
  bool shown = false;
  if (seekTarget_ >= 0) {
    // A forward seek goes on from the current frame, while an earlier target or a diverged run
    // needs a fresh start. From frame 0, a seek to 3000 takes three passes, reaching 1200, 2400
    // and 3000, with the controls drawn in between.
    if (seekTarget_ < static_cast<int64_t>(next_) || diverged_) Restart();
    int budget = kSeekFramesPerFrame;
    while (static_cast<int64_t>(next_) < seekTarget_ && budget-- > 0 && !ended_ && !diverged_)
      RunFrame(false);
    if (static_cast<int64_t>(next_) >= seekTarget_ || ended_ || diverged_) seekTarget_ = -1;
  } else if (stepRequested_) {
    stepRequested_ = false;
    if (!done) {
      RunFrame(true);
      shown = true;
      world.trace().Emit("replay step", {{"frame", static_cast<int64_t>(next_)}});
    }
  } else if (!paused_ && !done) {
    // Counts the frames that fit before running them, so that only the last is drawn. With frames
    // of 0.02 s and an equal real delta, 2x runs two and shows the second, while 0.25x adds 0.005
    // s a pass and runs one frame every fourth pass.
    accumulator_ += static_cast<double>(realDelta) * speed_;
    int n = 0;
    size_t k = next_;
    double left = accumulator_;
    while (k < replay_.frames.size() && n < kMaxFramesPerFrame &&
           left + 1e-9 >= replay_.frames[k].realDelta) {
      left -= replay_.frames[k].realDelta;
      ++k;
      ++n;
    }
    // At the cap the remaining time is dropped, so no backlog builds up. A 0.1 s delta at 2x would
    // fit twelve frames of 1/60 s; eight run and the other four are not owed later.
    accumulator_ = n == kMaxFramesPerFrame ? 0 : left;
    for (int i = 0; i < n && !diverged_; ++i) {
      RunFrame(i == n - 1);
      shown |= i == n - 1;
    }
  }
  // A frame with no fight frame still shows the controls' changes.
  if (!shown && render) render->OnRender(world);
}

// The store, random state, clock and input are set before the scene loads, since its start-up code
// may read them. paused_ and speed_ are left alone, so a seek made while paused ends paused.
void ReplayTheater::Restart() {
  auto store = PrefStore::Open(":memory:");
  for (const Replay::StoredValue& v : replay_.stored) {
    if (v.kind == PrefKind::Int)
      store->SetInt(v.key, v.intValue);
    else if (v.kind == PrefKind::Float)
      store->SetFloat(v.key, v.floatValue);
    else
      store->SetString(v.key, v.stringValue);
  }
  auto old = world_.SwapPrefs(std::move(store));
  // Only the first swap hands back the player's store. Later restarts get the previous replay
  // store, which is discarded here with whatever the fight wrote to it.
  if (!playerPrefs_) playerPrefs_ = std::move(old);
  world_.random().SetState(replay_.random);
  world_.RestoreClock(replay_.clock);
  world_.system<Input>().Restore(replay_.input);
  world_.LoadSceneNow(replay_.scene);
  // Comes after the load, when the recorder has seen the new scene, so the playback is not itself
  // recorded as a fight.
  if (ReplayRecorder* rec = world_.findSystem<ReplayRecorder>()) rec->SkipThisScene();
  next_ = 0;
  checked_ = 0;
  diverged_ = ended_ = false;
  divergedAt_ = 0;
  accumulator_ = 0;
}

// Unseen frames are simulated in full with only the renderer suspended, so skipping drawing leaves
// the steps and their order unchanged.
void ReplayTheater::RunFrame(bool shown) {
  if (next_ >= replay_.frames.size()) return;
  RenderSystem* render = world_.findSystem<RenderSystem>();
  if (render) render->SetSuspended(!shown);
  const Replay::Frame& f = replay_.frames[next_];
  Input& input = world_.system<Input>();
  for (uint32_t i = 0; i < f.eventCount; ++i) input.Feed(replay_.events[f.firstEvent + i]);
  world_.Frame(f.realDelta);
  if (render) render->SetSuspended(false);
  ++next_;
  Check();
  // Tested after Check, so a mismatch on the last frame counts as a divergence and not as a normal
  // end.
  if (!diverged_ && next_ == replay_.frames.size()) {
    ended_ = true;
    world_.trace().Emit("replay finished", {{"seconds", checked_}});
  }
}

void ReplayTheater::Check() {
  // checked_ counts the seconds that matched, and hashes[k] belongs to second k + 1. At 3.004 s
  // with checked_ at 2, hashes[2] is compared and checked_ becomes 3. The loop covers a frame that
  // crosses several seconds; a missing hash counts as a divergence.
  while (!diverged_ && fightTime() + 1e-9 >= checked_ + 1) {
    const size_t k = static_cast<size_t>(checked_);
    if (k >= replay_.hashes.size() || FightStateHash::Of(world_) != replay_.hashes[k]) {
      diverged_ = true;
      divergedAt_ = checked_ + 1;
      paused_ = true;
      world_.trace().Emit("replay diverged", {{"second", divergedAt_}});
      Log::Warning("replay diverged at t = " + std::to_string(divergedAt_) + " s");
      return;
    }
    ++checked_;
    world_.trace().Emit("replay second", {{"second", checked_}});
  }
}

// The player's store, input, clock and random state are all back before the return scene loads, so
// that scene starts from them and not from the replay's.
void ReplayTheater::End() {
  if (RenderSystem* render = world_.findSystem<RenderSystem>()) {
    render->SetSuspended(false);
    render->RemoveHook(hook_);
  }
  hook_ = -1;
  Input& input = world_.system<Input>();
  input.holdScript = false;
  input.Restore(outsideInput_);
  if (playerPrefs_) world_.SwapPrefs(std::move(playerPrefs_));
  playerPrefs_.reset();
  // The outside clock went on while the replay played.
  World::Clock c = outsideClock_;
  c.time += outsideElapsed_;
  c.unscaledTime += outsideElapsed_;
  // Fixed time is brought level with the clock and the accumulator emptied, so the time spent in
  // the replay is not made up in fixed steps.
  c.fixedTime = c.time;
  c.accumulator = 0;
  // Takes the larger count, so the frame number never steps back for code that compares it.
  c.frameCount = std::max(world_.frameCount(), outsideClock_.frameCount);
  world_.RestoreClock(c);
  world_.random().SetState(outsideRandom_);
  active_ = false;
  SetEngineFrameDriver(world_, {});
  world_.trace().Emit("replay left", {{"frame", static_cast<int64_t>(next_)}});
  world_.LoadSceneNow(returnScene_);
}

void ReplayTheater::HandleInput(const std::vector<InputEvent>& live) {
  auto speedIndex = [this] {
    for (int i = 0; i < 4; ++i)
      if (kSpeeds[i] == speed_) return i;
    // A speed outside the table counts as 1x.
    return 2;
  };
  for (const InputEvent& e : live) {
    if (e.kind == InputEvent::Kind::Key && e.down) {
      switch (static_cast<Key>(e.a)) {
        case Key::Space:
          Press(kPause);
          break;
        case Key::RightArrow:
          Press(kStep);
          break;
        case Key::LeftArrow:
          Press(kBack5);
          break;
        case Key::UpArrow:
          Press(kOn5);
          break;
        case Key::Alpha1:
        case Key::Alpha2:
        case Key::Alpha3:
        case Key::Alpha4:
          Press(kQuarter + (e.a - static_cast<int>(Key::Alpha1)));
          break;
        case Key::R:
          Press(kFromStart);
          break;
        case Key::Escape:
        case Key::Backspace:
        case Key::Back:
          Press(kLeave);
          break;
        default:
          break;
      }
    } else if (e.kind == InputEvent::Kind::PadButton && e.down) {
      switch (static_cast<GamepadButton>(e.b)) {
        case GamepadButton::A:
          Press(kPause);
          break;
        case GamepadButton::RightShoulder:
          Press(kStep);
          break;
        case GamepadButton::DpadLeft:
          Press(kBack5);
          break;
        case GamepadButton::DpadRight:
          Press(kOn5);
          break;
        case GamepadButton::X:
          // Steps through the speeds and wraps round: 1x (index 2) goes to 2x, and 2x goes to
          // index 0, 0.25x.
          Press(kQuarter + (speedIndex() + 1) % 4);
          break;
        case GamepadButton::B:
        case GamepadButton::Start:
          Press(kLeave);
          break;
        default:
          break;
      }
    } else if ((e.kind == InputEvent::Kind::Touch && e.phase == TouchPhase::Began) ||
               (e.kind == InputEvent::Kind::MouseButton && e.a == 0 && e.down)) {
      const Rect bar = barRect();
      if (bar.Contains(e.position) && bar.width > 0) {
        double total = 0;
        for (const Replay::Frame& f : replay_.frames) total += f.realDelta;
        // The tapped share of the bar becomes seconds in the unit Seek uses: a quarter of the way
        // along a 60 s recording seeks to 15 s.
        Seek(total * (e.position.x - bar.x) / bar.width);
        continue;
      }
      for (const Control& c : controls_)
        if (c.rect.Contains(e.position)) Press(c.id);
    }
  }
}

void ReplayTheater::Press(int id) {
  switch (id) {
    case kPause:
      TogglePause();
      break;
    case kStep:
      StepFrame();
      break;
    case kQuarter:
    case kHalf:
    case kOne:
    case kTwo:
      SetSpeed(kSpeeds[id - kQuarter]);
      break;
    case kBack5:
    case kOn5: {
      // Sums real frame lengths instead of using fightTime(), to match Seek's unit. Five seconds
      // back from 3.2 s is held at 0.
      double t = 0;
      for (size_t i = 0; i < next_ && i < replay_.frames.size(); ++i)
        t += replay_.frames[i].realDelta;
      Seek(std::max(0.0, t + (id == kBack5 ? -5 : 5)));
      break;
    }
    case kFromStart:
      Seek(0);
      break;
    case kLeave:
      Leave();
      break;
    default:
      break;
  }
}

Rect ReplayTheater::barRect() const {
  const RenderSystem* render = world_.findSystem<RenderSystem>();
  if (!render) return {};
  const float s = render->scaleFactor();
  const float w = static_cast<float>(render->width());
  return {40 * s, 140 * s, w - 80 * s, 26 * s};
}

void ReplayTheater::Layout() {
  controls_.clear();
  const RenderSystem* render = world_.findSystem<RenderSystem>();
  if (!render) return;
  const float s = render->scaleFactor();
  const float w = static_cast<float>(render->width());
  static const struct {
    const char* label;
    int id;
  } kButtons[] = {{"PAUSE", kPause},     {"STEP", kStep}, {"0.25x", kQuarter}, {"0.5x", kHalf},
                  {"1x", kOne},          {"2x", kTwo},    {"-5 S", kBack5},    {"+5 S", kOn5},
                  {"START", kFromStart}, {"BACK", kLeave}};
  const int n = static_cast<int>(std::size(kButtons));
  const float gap = 14 * s, height = 96 * s;
  // Buttons shrink to fit between the margins. At scale 1, a width of 1920 allows 171.4 each and
  // the 170 limit applies; a width of 1280 gives 107.4.
  const float width = std::min(170 * s, (w - 80 * s - gap * (n - 1)) / n);
  float x = (w - (width * n + gap * (n - 1))) / 2;
  for (const auto& b : kButtons) {
    controls_.push_back({{x, 24 * s, width, height}, b.label, b.id});
    x += width + gap;
  }
}

void ReplayTheater::Draw(RenderSystem& render) {
  if (!active_) return;
  // Laid out again because the window may have changed size since Drive did it.
  Layout();
  const float s = render.scaleFactor();
  const float w = static_cast<float>(render.width());
  const float h = static_cast<float>(render.height());
  render.FillRect({0, 0, w, 200 * s}, kBar);
  TextStyle label;
  label.size = 34 * s;
  label.color = kCream;
  label.bold = true;
  label.outline = true;
  label.outlineColor = kInk;
  for (const Control& c : controls_) {
    bool on = (c.id == kPause && paused_) ||
              (c.id >= kQuarter && c.id <= kTwo && kSpeeds[c.id - kQuarter] == speed_);
    render.FillRect(c.rect, on ? kButtonOn : kButton);
    render.DrawText(c.id == kPause && paused_ ? "PLAY" : c.label, c.rect, label);
  }
  const Rect bar = barRect();
  render.FillRect(bar, kButton);
  const float done = replay_.frames.empty()
                         ? 0.f
                         : static_cast<float>(next_) / static_cast<float>(replay_.frames.size());
  render.FillRect({bar.x, bar.y, bar.width * done, bar.height}, kButtonOn);

  char line[160];
  double shown = 0, total = 0;
  for (size_t i = 0; i < replay_.frames.size(); ++i) {
    total += replay_.frames[i].realDelta;
    if (i < next_) shown += replay_.frames[i].realDelta;
  }
  std::snprintf(line, sizeof line, "REPLAY  %s vs %s   %.1f / %.1f s   frame %zu",
                replay_.fighter1.c_str(), replay_.fighter2.c_str(), shown, total, next_);
  TextStyle info = label;
  info.size = 30 * s;
  info.align = TextAlign::Left;
  render.DrawText(line, {40 * s, h - 80 * s, w - 80 * s, 50 * s}, info);
  std::string status;
  // Divergence is tested first because Check also sets paused_, and "Paused" would otherwise hide
  // the reason for the stop.
  if (diverged_)
    status = "replay diverged at t = " + std::to_string(divergedAt_) + " s";
  else if (seekTarget_ >= 0)
    status = "Seeking...";
  else if (ended_)
    status = "Replay ended";
  else if (paused_)
    status = "Paused";
  if (!status.empty()) {
    TextStyle big = label;
    big.size = 56 * s;
    big.color = diverged_ ? kRed : kCream;
    render.DrawText(status, {0, h / 2 - 40 * s, w, 80 * s}, big);
  }
}

}  // namespace cc
