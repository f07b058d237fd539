/*
 * Records the commands given to a fighter as timed frames and plays them back in a loop on a
 * dummy. While recording, Hear gathers commands into pending_ and EndFrame stores it with its
 * time; StopRecording then fixes the loop's length. PlayTo gives the strikes that have fallen due
 * and holds the latest steering.
 */
#include "lab/dummy_sequence.h"

#include <algorithm>
#include <cstdint>

#include "fight/joystick_controller.h"
#include "fighters/dino_control.h"

namespace cc {

namespace {
// Playing never spins: a loop shorter than this is not played.
constexpr double kShortestLoop = 0.05;
}  // namespace

void DummySequence::Clear() {
  count_ = 0;
  length_ = 0;
  recording_ = false;
  pending_ = {};
  Rewind();
}

void DummySequence::StartRecording() {
  Clear();
  recording_ = true;
}

void DummySequence::Hear(FighterCommand command) {
  if (!recording_) return;
  // Steering is a held state where the last command on each axis wins; strikes are a set of bits,
  // so the same strike heard twice in a frame counts once.
  Steering& s = pending_.steering;
  switch (command) {
    case FighterCommand::WalkFront:
      s.h = 1;
      break;
    case FighterCommand::WalkBack:
      s.h = -1;
      break;
    case FighterCommand::Stop:
      s.h = 0;
      break;
    case FighterCommand::Jump:
      s.v = 1;
      break;
    case FighterCommand::Duck:
      s.v = -1;
      break;
    case FighterCommand::UnDuck:
      s.v = 0;
      break;
    case FighterCommand::HitUp:
      pending_.strikes |= kHitUp;
      break;
    case FighterCommand::HitDown:
      pending_.strikes |= kHitDown;
      break;
    case FighterCommand::HitLeft:
      pending_.strikes |= kHitLeft;
      break;
    case FighterCommand::HitRight:
      pending_.strikes |= kHitRight;
      break;
    case FighterCommand::Skill:
      pending_.strikes |= kSkill;
      break;
  }
}

bool DummySequence::EndFrame(double t) {
  if (!recording_) return false;
  if (t >= kMaxSeconds || count_ == kMaxFrames) return false;
  // A frame of no length (the lab paused) keeps its strikes for the next one that has length.
  if (count_ > 0 && t <= frames_[count_ - 1].t && pending_.strikes == 0) return true;
  // A frame with strikes is stored even if t has not moved, so two frames may share a time.
  pending_.t = static_cast<float>(t);
  frames_[count_++] = pending_;
  // The steering carries on into the next frame unless that frame changes it.
  pending_.strikes = 0;
  // False here means this frame was stored but filled the last slot.
  return count_ < kMaxFrames;
}

void DummySequence::StopRecording(double t) {
  if (!recording_) return;
  recording_ = false;
  // The quiet tail counts: a last frame at 1.9 s and a stop at 2.4 s make a 2.4 s loop.
  length_ = count_ > 0 ? std::max(t, static_cast<double>(frames_[count_ - 1].t)) : 0;
  if (length_ > kMaxSeconds) length_ = kMaxSeconds;
  if (length_ < kShortestLoop) {
    count_ = 0;
    length_ = 0;
  }
  Rewind();
}

void DummySequence::Rewind() {
  next_ = 0;
  loopStart_ = 0;
}

DummySequence::Steering DummySequence::steeringAt(double loopTime) const {
  Steering s;
  for (int i = 0; i < count_ && frames_[i].t <= loopTime + 1e-9; ++i) s = frames_[i].steering;
  return s;
}

int DummySequence::Strikes(const Frame& f, DinoControl& dummy) const {
  int n = 0;
  if (f.strikes & kHitUp) dummy.HitUp(), ++n;
  if (f.strikes & kHitDown) dummy.HitDown(), ++n;
  if (f.strikes & kHitLeft) dummy.HitLeft(), ++n;
  if (f.strikes & kHitRight) dummy.HitRight(), ++n;
  if (f.strikes & kSkill) dummy.Skill(), ++n;
  return n;
}

int DummySequence::PlayTo(double t, DinoControl& dummy) {
  if (!playable()) return 0;
  int given = 0;
  Steering steering = next_ > 0 ? frames_[next_ - 1].steering : Steering{};
  // Whole loops passed at once (a long frame) are skipped, not replayed in one frame.
  if (t - loopStart_ > 2 * length_) {
    // With length 2, loopStart_ 0 and t 7, loops is 3 and loopStart_ becomes 4. One wrap is left
    // to the loop below, which plays the remaining frames, moves to 6 and resets next_.
    const double loops = static_cast<double>(static_cast<int64_t>((t - loopStart_) / length_));
    loopStart_ += (loops - 1) * length_;
  }
  while (true) {
    while (next_ < count_ && loopStart_ + frames_[next_].t <= t + 1e-9) {
      given += Strikes(frames_[next_], dummy);
      steering = frames_[next_].steering;
      ++next_;
    }
    // Checked after the frames, so one lying exactly at the loop's end still plays before the
    // wrap.
    if (loopStart_ + length_ > t + 1e-9) break;
    loopStart_ += length_;
    next_ = 0;
  }
  // Steers once per call, even with no frame due; steering that was replaced within the same call
  // is never applied.
  JoystickController::Steer(dummy, true, steering.h, steering.v);
  return given;
}

}  // namespace cc
