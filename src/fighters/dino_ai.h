#pragma once
// The computer opponent: plays one fighter through its controller's public commands, exactly as
// the touch controls do. A once-a-second decision re-draws its mood (idle, approach, avoid); on
// every physics tick it walks by mood, jumps and ducks at random under cool-downs and picks an
// attack by distance. Every draw comes from the world's seeded random, so a seeded fight replays.
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class DinoControl;
template <class T>
struct PrivateRegistration;

class DinoAI : public Component {
 public:
  enum aiState : int { idle = 0, approach = 1, avoid = 2 };
  static constexpr aiState IDLE = idle;
  static constexpr aiState APPROACH = approach;
  static constexpr aiState AVOID = avoid;

  Ref<DinoControl> controller;  // defaults to the DinoControl beside it
  float aggressiveness = 0;     // 0..100 (clamped at the first tick)
  float attackRange = 1;        // reach factor, times the fighter's size
  float duckTendency = 100;     // ducking chance and duck timings
  float jumpTendency = 100;     // jumping chance and jump cool-down
  bool alwaysApproach = false;  // mood pinned to approach, no walking dead zone
  aiState state = idle;
  aiState lastState = idle;
  float stateTime = 0;  // +4 per decision that keeps the mood, 0 after a change

  void OnStart() override;
  void OnFixedUpdate() override;

  void AIState();
  void MovementControl();
  void BasicMove(float moveDirection);
  void RandomJump();
  void RandomDuck();
  void RandomUnDuck();
  void RandomUnJump();
  void RandomAttack();

 private:
  friend struct PrivateRegistration<DinoAI>;
  void Jump();
  void Duck();
  void UnDuck();
  void UnJump();
  void CoolJump();
  void CoolDuck();
  void CoolUnDuck();
  void ScheduleCool(const char* operation, float delay);

  bool canJump = true;
  bool canDuck = true;
  bool canUnDuck = true;
  bool isJumping = false;
  bool isDucking = false;
};

}  // namespace cc
