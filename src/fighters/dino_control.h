#pragma once
// A fighter's controller and the only way anything moves a fighter: the touch controls and the
// computer opponent issue the same commands to it, the fight manager locks, unlocks, revives and
// crowns it. Every frame it walks the body, scans for an opponent, faces it, detects death and
// feeds the animation controller; it carries the stun, the jump and duck rules, gravity
// switching, the attack commands, the hitbox switches and the hooks the clips call.
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class Animator;
class DinoHitter;
class FighterCommandObserver;
class DinoStats;
class Rigidbody2D;
class Transform;
template <class T>
struct PrivateRegistration;

class DinoControl : public Component {
 public:
  // Authored references.
  Ref<DinoStats> stats;
  Ref<Animator> anim;
  Ref<Rigidbody2D> body;
  Ref<GameObject> stunStars;                               // shown while stunned
  Ref<DinoHitter> hand1, hand2, foot1, foot2, head, tail;  // any may be absent
  Ref<GameObject> shieldOn;                                // optional: shield drawing while ducking
  Ref<GameObject> shieldOff;                               // optional: drawing while not ducking
  Ref<GameObject> projectileModel;                         // the held projectile, with a Projectile

  // Targeting.
  LayerMask targets;           // layers of this fighter's opponents, never its own
  float detectionRange = 200;  // radius of the target scan, units
  Ref<Transform> container;    // parent of spawned projectiles and shock waves
  Ref<GameObject> target;      // the opponent this fighter faces

  // Movement and state.
  float direction = 0;  // +1 right, -1 left, 0 standing
  bool movementLock = false;
  bool isDead = false;                // latched; only the fight manager's revive clears it
  bool isLocked = false;              // movement and attack commands refused
  bool isDespawn = true;              // a dead fighter is removed 3 s after its death
  bool isFloater = false;             // swims or flies: Jump and Duck thrust up and down
  bool isFloatOnDeath = false;        // no gravity while alive, drifts up after death
  bool projectileAlwaysHold = false;  // show the held projectile again once the thrown one is gone
  // Thrown copies made as the fighter enters, put away until thrown: a fight's throws then
  // create no objects while no more than this many fly at once (a throw beyond them makes
  // one more copy, kept in turn). At most kMostSpareThrows.
  int spareThrows = 3;
  static constexpr int kMostSpareThrows = 16;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // Commands; a refused one changes nothing.
  void Walk(bool front);
  void Stop();
  void Jump();
  void Duck();
  void UnDuck();
  bool CheckDuck() const { return isDucking; }
  void Victory();
  void Lock(float lockTime);
  void Unlock();
  bool CheckStunImmunity() const { return isImmuneToStuns; }
  void SetContainers(Transform* newContainer);
  // True while no computer opponent (an enabled DinoAI beside it) plays this fighter. Only such
  // a fighter's deeds go into the player's records: a fight the computer plays on the player's
  // side (watch mode) must not advance records, counters or unlocks.
  bool playedByPlayer() const;

  // Attack commands.
  void Skill();
  void HitUp();
  void HitDown();
  void HitLeft();
  void HitRight();

  // Called by the clips: throwing, hitbox switches, movement hooks.
  void Throw();
  void ActivateHead(float pain);
  void DeactivateHead();
  void ActivateTail(float pain);
  void DeactivateTail();
  void ActivateHand1(float pain);
  void DeactivateHand1();
  void ActivateHand2(float pain);
  void DeactivateHand2();
  void ActivateFoot1(float pain);
  void DeactivateFoot1();
  void ActivateFoot2(float pain);
  void DeactivateFoot2();
  void DeactivateAllAttack();
  void LockMovement();
  void UnlockMovement();
  void SetDown();
  void SetUp();
  void StopGravity();
  void StartGravity();
  void TouchGround();  // also the ground detector's report

  // Told of every command from now on (nullptr: none). Not owned: the observer takes itself
  // off before it goes.
  void SetCommandObserver(FighterCommandObserver* observer) { observer_ = observer; }

  // The last thrown copy, while it exists.
  // The copy in flight or fading, nullptr once it is gone or put away.
  GameObject* thrownProjectile() const;

 private:
  friend struct PrivateRegistration<DinoControl>;
  void RecoverJump();
  void FinishFlippingCooldown();
  void RemoveStunImmunity();
  void SelfDestruct();
  void KeepSpareThrows();

  void Move();
  // A floater's climb (up = 1) or dive (up = -1): thrust, vertical speed capped at the walking
  // speed.
  void Thrust(float up);
  void ScanForTarget();
  void Face();
  void Die();
  void FeedAnimator();
  void SetScaleX(float x);
  void SetAnimBool(std::string_view name, bool value);
  void SetAnimTrigger(std::string_view name);

  bool isOnGround = false;
  bool justJumped = false;
  bool isDown = false;
  bool isDucking = false;
  float gravity = 1;  // the body's gravity scale at the first tick
  bool isFlippingInCooldown = false;
  Vec3 initialSize;  // scale at the first tick with x made negative
  Ref<GameObject> projectile;
  float stunImmuneTime = 2;
  bool isImmuneToStuns = false;
  FighterCommandObserver* observer_ = nullptr;

  // Ids of the per-frame parameters in the animator's controller, looked up once per
  // controller so the frame tick does no name searches.
  const void* paramsFor_ = nullptr;
  bool paramsLooked_ = false;
  int pIsOnGround_ = -1, pDirection_ = -1, pPainIndex_ = -1, pIsDown_ = -1;
};

}  // namespace cc
