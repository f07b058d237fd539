#pragma once
// Hears every movement and attack command a fighter is given, whether or not the fighter can
// carry it out at that moment (the training lab records what the player tells its dummy, and
// plays the same commands back).
#include <cstdint>

namespace cc {

enum class FighterCommand : uint8_t {
  WalkFront,  // towards +x
  WalkBack,   // towards −x
  Stop,
  Jump,
  Duck,
  UnDuck,
  HitUp,
  HitDown,
  HitLeft,
  HitRight,
  Skill,
};

class FighterCommandObserver {
 public:
  virtual void OnFighterCommand(FighterCommand command) = 0;

 protected:
  ~FighterCommandObserver() = default;
};

}  // namespace cc
