#pragma once
// A training dummy's recorded commands: for every frame of the recording, the way it was
// steered (walking, jumping, ducking) and the strikes it was told to make, at most
// kMaxSeconds long, then played back in a loop. Fixed storage: recording and playing allocate
// nothing.
#include <array>
#include <cstdint>

#include "fighters/fighter_command_observer.h"

namespace cc {

class DinoControl;

class DummySequence {
 public:
  static constexpr double kMaxSeconds = 10;
  static constexpr int kMaxFrames = 2400;  // ten seconds of frames at 240 Hz

  // The way the dummy is steered: h −1 back, 0, +1 front; v −1 duck, 0, +1 jump.
  struct Steering {
    int8_t h = 0, v = 0;
  };

  void Clear();
  // --- recording ---
  void StartRecording();
  // A command the player gave the dummy during the current frame.
  void Hear(FighterCommand command);
  // Closes the frame that ended at `t` seconds since the recording started. False once the
  // recording is full (kMaxSeconds or kMaxFrames reached): the recorder stops it then.
  bool EndFrame(double t);
  void StopRecording(double t);
  bool recording() const { return recording_; }

  // --- playback ---
  double length() const { return length_; }
  int frames() const { return count_; }
  bool playable() const { return !recording_ && count_ > 0 && length_ > 0; }
  // From the loop's start again.
  void Rewind();
  // Plays the time from the last call up to `t` seconds since the playback started, looping:
  // the strikes of every recorded frame passed are given to `dummy`, then the steering of the
  // last one. Returns how many strikes were given.
  int PlayTo(double t, DinoControl& dummy);
  Steering steeringAt(double loopTime) const;

 private:
  enum Strike : uint8_t {
    kHitUp = 1,
    kHitDown = 2,
    kHitLeft = 4,
    kHitRight = 8,
    kSkill = 16,
  };
  struct Frame {
    float t = 0;  // seconds since the start of the recording, at the frame's end
    Steering steering;
    uint8_t strikes = 0;
  };
  int Strikes(const Frame& f, DinoControl& dummy) const;

  std::array<Frame, kMaxFrames> frames_{};
  int count_ = 0;
  double length_ = 0;
  bool recording_ = false;
  Frame pending_;
  // Playback: the next frame to play and the loop's start, in playback seconds.
  int next_ = 0;
  double loopStart_ = 0;
};

}  // namespace cc
