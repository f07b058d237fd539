#pragma once
// The computer opponent: plays one fighter through its controller's public commands, exactly as
// the touch controls do. A once-a-second decision re-draws its mood (idle, approach, avoid); on
// every physics tick it walks by mood, jumps and ducks at random under cool-downs and picks an
// attack by distance. Every draw comes from the world's seeded random, so a seeded fight replays.
#include <array>
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class DinoControl;
class GameObject;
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

  // Presets from the scene's AIPresets table, applied once at the start ("" : as authored).
  std::string personality;
  std::string difficulty;
  // Set by the personality: band edges in reaches and each band's attack-chance factor.
  float closeBand = 3, middleBand = 5, farBand = 7.5f;
  float closeRate = 1, middleRate = 1, farRate = 1;
  // Set by the difficulty: what a player feels, never the damage.
  float attackRate = 1;     // times every attack chance
  float reactionDelay = 0;  // seconds; attacks aim at where the target was this long ago
  float shieldChance = 0;   // 0..1, once per strike the target starts within the far band

  // Copies the named personality's and difficulty's numbers onto this opponent. Set-ups that
  // change `difficulty` after the start call it again; anything they force (aggressiveness)
  // they set after it.
  void ApplyPresets();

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
  void ReactToStrike();
  void ReleaseShield();
  Vec3 SeenTargetPosition(const GameObject& target);

  bool canJump = true;
  bool canDuck = true;
  bool canUnDuck = true;
  bool isJumping = false;
  bool isDucking = false;
  bool presetsApplied_ = false;
  bool targetStriking_ = false;
  bool shielding_ = false;
  // The target's positions of the last physics ticks, for the reaction delay.
  static constexpr int kHistory = 64;
  std::array<Vec3, kHistory> seen_{};
  int seenCount_ = 0, seenHead_ = 0;
  const GameObject* seenTarget_ = nullptr;
};

}  // namespace cc
