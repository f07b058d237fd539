/*
 * Commands such as Walk, Duck and Lock mostly record state, push the body or fire an animator
 * trigger; OnUpdate then turns that state into movement, a target, a facing, death and animator
 * parameters. isDead and isLocked are the gates shared by the commands and the frame update.
 * Attack commands only start clips, and damage comes later, when a clip arms a DinoHitter or calls
 * Throw. Timed states (jump recovery, turning cooldown, stun, immunity, removal) end through
 * Invoke, which names methods by the strings registered at the bottom. OnStart has to run before
 * the first update, because facing and gravity rely on the values it saves.
 */
#include "fighters/dino_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "fighters/dino_ai.h"
#include "fighters/dino_hitter.h"
#include "fighters/dino_stats.h"
#include "fighters/fighter_animation_contract.h"
#include "fighters/fighter_command_observer.h"
#include "fighters/fighter_roster.h"
#include "fighters/hit_feedback.h"
#include "fighters/projectile.h"
#include "platform/anim/animator.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {

using Contract = FighterAnimationContract;

// An unset or vanished reference is skipped, so optional parts need no test at the call sites.
void Show(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.get()) o->SetActive(on);
}

// Looks for the controller on this very object, not on its parents; an object without one counts
// as not dead.
bool IsDeadFighter(const GameObject& g) {
  const DinoControl* c = g.GetComponent<DinoControl>();
  return c && c->isDead;
}

}  // namespace

// Joins the roster only when the world already has one; installing it is left to OnStart.
void DinoControl::OnCreate() {
  if (FighterRoster* roster = world().findSystem<FighterRoster>()) roster->Add(*this);
}

void DinoControl::OnDestroy() {
  if (FighterRoster* roster = world().findSystem<FighterRoster>()) roster->Remove(*this);
}

void DinoControl::OnStart() {
  // Here, not at creation: a fighter may be made inside one of the engine's passes over its
  // services, which must not gain one meanwhile.
  FighterRoster::Install(world());
  // An authored container wins. A fighter at the top of the hierarchy may end up with none, and
  // then no spares are kept.
  if (!container) {
    Transform* parent = transform().parent();
    container = parent;
  }
  SetAnimBool(Contract::kIsReady, true);
  if (Animator* a = anim.get())
    if (const DinoStats* s = stats.get()) a->speed = s->animSpeed;
  // StartGravity restores this value, so it must be read before OnUpdate or a clip can set the
  // scale to zero.
  if (Rigidbody2D* b = body.get()) gravity = b->gravityScale;
  // Passes the container on to the hitters and the projectile model before KeepSpareThrows copies
  // that model.
  SetContainers(container.get());
  Show(shieldOn, false);
  Show(shieldOff, true);
  const Vec3 s = transform().localScale;
  // Negative x means facing right throughout this class. A scale of 2 or -2 both give -2 here, so
  // the authored facing does not matter.
  initialSize = {-std::fabs(s.x), s.y, s.z};
  KeepSpareThrows();
  // The pictures of its hidden parts (shield, stun stars) are read as it enters, not at their
  // first showing in the middle of the fight.
  gameObject().ForEachComponentInChildren<SpriteRenderer>(
      true, [](const SpriteRenderer& r) { r.loadedSprite(); });
}

// Fills the container with inactive copies that Throw can ask Projectile::Spent for. An
// out-of-range count is logged and clamped: 20 becomes 16, and -1 becomes 0.
void DinoControl::KeepSpareThrows() {
  GameObject* model = projectileModel.get();
  Transform* parent = container.get();
  if (spareThrows < 0 || spareThrows > kMostSpareThrows) {
    const int kept = std::clamp(spareThrows, 0, kMostSpareThrows);
    Log::Error("DinoControl on '" + gameObject().name + "': spareThrows " +
               std::to_string(spareThrows) + " is outside 0.." + std::to_string(kMostSpareThrows) +
               "; " + std::to_string(kept) + " used");
    spareThrows = kept;
  }
  // The Projectile test also covers the loop below, which uses that component of each copy without
  // checking it.
  if (!model || !parent || !model->GetComponent<Projectile>()) return;
  for (int i = 0; i < spareThrows; ++i) {
    // Put away before the next physics step: a spare has no body in the world until thrown.
    GameObject* copy = world().Instantiate(*model, model->transform().position(), 0, parent);
    copy->SetActive(false);
    copy->GetComponent<Projectile>()->ThrownFrom(*model);
  }
}

// Null is accepted and clears the container of the hitters and the model too. From then on Throw
// looks for spent copies under the new container.
void DinoControl::SetContainers(Transform* newContainer) {
  container = newContainer;
  GameObject* object = newContainer ? &newContainer->gameObject() : nullptr;
  for (const Ref<DinoHitter>* h : {&hand1, &hand2, &foot1, &foot2, &head, &tail})
    if (DinoHitter* hitter = h->get()) hitter->shockwaveContainer = object;
  if (GameObject* model = projectileModel.get())
    if (Projectile* p = model->GetComponent<Projectile>()) p->shockwaveContainer = newContainer;
}

// The scan runs before Face so that a target found in this frame is faced in the same frame. A
// locked fighter skips all three steps but can still die, and the animator is fed even after
// death.
void DinoControl::OnUpdate() {
  if (!isDead) {
    // Throw hides the held model; this brings it back once the last copy is destroyed or inactive.
    if (projectileAlwaysHold && !thrownProjectile()) Show(projectileModel, true);
    if (!isLocked) {
      Move();
      ScanForTarget();
      Face();
    }
    if (const DinoStats* s = stats.get(); s && s->curHp <= 0 && !isDead) Die();
    // isDead is tested again because Die may just have run and set an upward drift, which a zero
    // here would wipe out.
    if (!isDead && isFloatOnDeath)
      if (Rigidbody2D* b = body.get()) b->gravityScale = 0;
  }
  FeedAnimator();
}

// Pushes the body along direction and caps its sideways speed. Mass is a factor of the force, so
// heavy and light fighters gain speed alike: mass 2, acceleration 3, direction 1 and a 0.02 s
// frame give 120.
void DinoControl::Move() {
  Rigidbody2D* b = body.get();
  const DinoStats* s = stats.get();
  // direction is left alone here, so a walk interrupted by a duck or a movement lock resumes by
  // itself afterwards.
  if (!b || !s || direction == 0 || movementLock || isDucking) return;
  b->AddForce({b->mass * s->acceleration * 1000 * direction * world().deltaTime(), 0});
  Vec2 v = b->velocity();
  if (std::fabs(v.x) > s->speed) {
    // The cap takes its sign from direction, not from the velocity: with speed 5, a body thrown at
    // -8 while walking right is set to 5. A standing fighter never gets here and keeps its push.
    v.x = s->speed * direction;
    b->SetVelocity(v);
  }
}

void DinoControl::ScanForTarget() {
  const Physics2D* physics = world().findSystem<Physics2D>();
  if (!physics) return;
  // The first collider found on the target layers decides; when no other fighter has any
  // there, whatever is found leaves the target as it is.
  if (FighterRoster* roster = world().findSystem<FighterRoster>();
      roster && roster->OnlyFighterOn(targets, target.get()))
    return;
  const Collider2D* hit =
      physics->OverlapCircle(transform().position().xy(), detectionRange, targets);
  if (!hit) return;
  GameObject& g = hit->gameObject();
  // A controller on the found object itself decides the matter, even when dead. Otherwise the
  // collider is taken for a body part and the fighter above it becomes the target.
  if (const DinoControl* own = g.GetComponent<DinoControl>()) {
    if (!own->isDead) target = &g;
    return;
  }
  if (const DinoControl* above = g.GetComponentInParent<DinoControl>())
    if (!above->isDead) target = &above->gameObject();
}

// Turns towards the target, or along the walking direction when there is none. Only a turn towards
// a target starts the cooldown, and while it lasts both kinds of turn wait.
void DinoControl::Face() {
  if (isFlippingInCooldown) return;
  if (GameObject* t = target.get()) {
    // A dead target is dropped without starting the cooldown, so the next frame can face a new one
    // at once.
    if (IsDeadFighter(*t)) {
      target.reset();
      return;
    }
    // With initialSize.x at -2, a target to the right gives -2 and one to the left gives 2; equal
    // positions count as left.
    SetScaleX(t->transform().position().x > transform().position().x ? initialSize.x
                                                                     : -initialSize.x);
    // Re-checked at most every 1.5 s, so two fighters crossing over do not flicker.
    isFlippingInCooldown = true;
    Invoke("FinishFlippingCooldown", 1.5f);
  } else if (direction != 0) {
    // direction is 1 or -1 after Walk, so this yields the same signs as facing a target on that
    // side.
    SetScaleX(direction * initialSize.x);
  }
}

// y and z come from the saved scale, so a change made to them elsewhere lasts only until the next
// turn.
void DinoControl::SetScaleX(float x) {
  transform().localScale = {x, initialSize.y, initialSize.z};
}

// Reached only while isDead is false, so the trigger, the trace event and the removal timer happen
// once per death.
void DinoControl::Die() {
  isDead = true;
  SetAnimTrigger(Contract::kDead);
  world().trace().Emit("death", {{"fighter", gameObject().name}});
  if (isDespawn) {
    // With its colliders off, the body can no longer be struck or found by a scan while it waits
    // to be removed.
    for (Collider2D* c : GetComponentsInChildren<Collider2D>()) c->enabled = false;
    Invoke("SelfDestruct", 3);
  }
  if (isFloatOnDeath)
    if (Rigidbody2D* b = body.get()) b->gravityScale = -0.25f;
}

// Sends the per-frame parameters by id. The ids are looked up again when the animator's controller
// changes, since they belong to one controller.
void DinoControl::FeedAnimator() {
  Animator* a = anim.get();
  if (!a) return;
  // paramsLooked_ is needed beside the pointer because paramsFor_ starts as null, which could
  // equal a controller that is not bound yet.
  if (!paramsLooked_ || paramsFor_ != a->runtimeController()) {
    paramsLooked_ = true;
    pIsOnGround_ = a->ParameterId(Contract::kIsOnGround);
    pDirection_ = a->ParameterId(Contract::kDirection);
    pPainIndex_ = a->ParameterId(Contract::kPainIndex);
    pIsDown_ = a->ParameterId(Contract::kIsDown);
    paramsFor_ = a->runtimeController();  // the animator binds inside the first lookup
  }
  // A negative id means the controller has no such parameter, and it is skipped.
  if (pIsOnGround_ >= 0) a->SetBool(pIsOnGround_, isOnGround);
  // Converts a world direction into forward or backward. Facing right at scale -2, direction 1
  // gives 2 (forward) and -1 gives -2 (backward); the size of the scale is part of the value.
  if (pDirection_ >= 0) a->SetFloat(pDirection_, direction * -transform().localScale.x);
  if (pPainIndex_ >= 0)
    if (const DinoStats* s = stats.get()) a->SetFloat(pPainIndex_, s->pain);
  if (pIsDown_ >= 0) a->SetBool(pIsDown_, isDown);
}

void DinoControl::SetAnimBool(std::string_view name, bool value) {
  if (Animator* a = anim.get()) a->SetBool(name, value);
}

void DinoControl::SetAnimTrigger(std::string_view name) {
  if (Animator* a = anim.get()) a->SetTrigger(name);
}

// The observer hears the command even when it is refused, as in the other commands. front means
// right, whichever way the fighter faces.
void DinoControl::Walk(bool front) {
  if (observer_)
    observer_->OnFighterCommand(front ? FighterCommand::WalkFront : FighterCommand::WalkBack);
  if (isDead || isLocked) return;
  direction = front ? 1.f : -1.f;
}

// Accepted even while locked or dead. Otherwise a walk begun before a stun would resume after it
// although the control had been released.
void DinoControl::Stop() {
  if (observer_) observer_->OnFighterCommand(FighterCommand::Stop);
  direction = 0;
}

// A walking fighter needs ground contact and a finished recovery; a floater is only thrust upwards
// and may repeat it at will.
void DinoControl::Jump() {
  if (observer_) observer_->OnFighterCommand(FighterCommand::Jump);
  if (!isFloater) {
    if (!isOnGround || justJumped || isDown || isDead || isLocked) return;
    SetAnimTrigger(Contract::kJump);
    // Blocks another jump for half a second, even if a ground report sets isOnGround again in the
    // meantime.
    justJumped = true;
    // The rise and fall come from the jump clip; the body only gets one walking frame's push.
    Rigidbody2D* b = body.get();
    const DinoStats* s = stats.get();
    // A standing fighter has direction 0, so it gets no push and jumps on the spot.
    if (b && s)
      b->AddForce({b->mass * s->acceleration * 1000 * direction * world().deltaTime(), 0});
    // Cleared at once so that the next TouchGround counts as a landing.
    isOnGround = false;
    Invoke("RecoverJump", 0.5f);
    return;
  }
  if (!isDead && !isLocked) Thrust(1);
}

// Unlike in Move, mass is not a factor, so a heavier floater gains less speed from the same
// thrust.
void DinoControl::Thrust(float up) {
  Rigidbody2D* b = body.get();
  const DinoStats* s = stats.get();
  if (!b || !s) return;
  b->AddForce({0, up * s->jumpForce * 1000 * world().deltaTime()});
  Vec2 v = b->velocity();
  if (std::fabs(v.y) > s->speed) {
    // The cap follows up, as in Move: at speed 4, a floater falling at -6 that thrusts upwards is
    // set to 4.
    v.y = up * s->speed;
    b->SetVelocity(v);
  }
}

// The flag, the shield drawing, the statistics and the animator must change together, and UnDuck
// reverses all four. Move stands still while isDucking is set.
void DinoControl::Duck() {
  if (observer_) observer_->OnFighterCommand(FighterCommand::Duck);
  if (isDead || isLocked) return;
  Show(shieldOn, true);
  Show(shieldOff, false);
  isDucking = true;
  if (DinoStats* s = stats.get()) s->isShielding = true;
  SetAnimBool(Contract::kIsDucking, true);
  if (isFloater) Thrust(-1);
}

// Refused during a lock like Duck, so the duck and its shield last until an UnDuck that comes
// after the lock.
void DinoControl::UnDuck() {
  if (observer_) observer_->OnFighterCommand(FighterCommand::UnDuck);
  if (isDead || isLocked) return;
  Show(shieldOn, false);
  Show(shieldOff, true);
  isDucking = false;
  if (DinoStats* s = stats.get()) s->isShielding = false;
  SetAnimBool(Contract::kIsDucking, false);
}

// Schedules no Unlock, unlike Lock.
void DinoControl::Victory() {
  isLocked = true;
  SetAnimTrigger(Contract::kVictory);
}

bool DinoControl::playedByPlayer() const {
  const DinoAI* ai = GetComponent<DinoAI>();
  return !ai || !ai->isActiveAndEnabled();
}

// Stuns the fighter and schedules Unlock. It does not test for immunity itself; callers can ask
// CheckStunImmunity first.
void DinoControl::Lock(float lockTime) {
  if (isDead) return;
  isLocked = true;
  isImmuneToStuns = true;
  Log::Debug(isImmuneToStuns ? "isImmuneToStuns: true" : "isImmuneToStuns: false");
  Show(stunStars, true);
  SetAnimBool(Contract::kIsStunned, true);
  const float endurance = stats ? stats->stunEndurance : 0.f;
  // Endurance is a percentage taken off the time: 2 s at endurance 25 gives 1.5 s, and 100 or more
  // gives 0. Without statistics the full time applies.
  const float t = mathf::Clamp(lockTime * (1 - endurance / 100), 0, 10000);
  Invoke("Unlock", t);
  if (Log::debugEnabled()) {
    char line[48];
    std::snprintf(line, sizeof line, "stun time: %g", static_cast<double>(t));
    Log::Debug(line);
  }
  world().trace().Emit("stun", {{"fighter", gameObject().name}, {"seconds", t}});
}

void DinoControl::Unlock() {
  isLocked = false;
  Show(stunStars, false);
  Invoke("RemoveStunImmunity", stunImmuneTime);
  // After a direct call the timer from Lock may still be pending; without this it would run Unlock
  // a second time.
  CancelInvoke("Unlock");
  SetAnimBool(Contract::kIsStunned, false);
}

void DinoControl::RemoveStunImmunity() {
  isImmuneToStuns = false;
  Log::Debug("Immunity Revoked");
  // Drops further removals that repeated Unlock calls may have queued.
  CancelInvoke("RemoveStunImmunity");
}

void DinoControl::RecoverJump() {
  justJumped = false;
}

void DinoControl::FinishFlippingCooldown() {
  isFlippingInCooldown = false;
}

void DinoControl::SelfDestruct() {
  world().Destroy(&gameObject());
}

void DinoControl::Skill() {
  if (observer_) observer_->OnFighterCommand(FighterCommand::Skill);
  DinoStats* s = stats.get();
  // All tests come before UseSkill, so a refused command spends nothing. The meter must have
  // reached skill and the cooldown must be over.
  if (!s || !(s->curSkill >= s->skill) || !s->isSkillCool || isDead) return;
  s->UseSkill();
  SetAnimTrigger(Contract::kSkill);
  world().trace().Emit("skill", {{"fighter", gameObject().name}});
}

// Like the other three hits, this only starts a clip; the strike itself depends on the Activate
// calls made during it.
void DinoControl::HitUp() {
  if (observer_) observer_->OnFighterCommand(FighterCommand::HitUp);
  if (!isDead && !isLocked) SetAnimTrigger(Contract::kHitUp);
}
void DinoControl::HitDown() {
  if (observer_) observer_->OnFighterCommand(FighterCommand::HitDown);
  if (!isDead && !isLocked) SetAnimTrigger(Contract::kHitDown);
}
void DinoControl::HitLeft() {
  if (observer_) observer_->OnFighterCommand(FighterCommand::HitLeft);
  if (!isDead && !isLocked) SetAnimTrigger(Contract::kHitLeft);
}
void DinoControl::HitRight() {
  if (observer_) observer_->OnFighterCommand(FighterCommand::HitRight);
  if (!isDead && !isLocked) SetAnimTrigger(Contract::kHitRight);
}

// A copy put away for reuse still exists, so the active flag, not the reference alone, tells
// whether it is in use.
GameObject* DinoControl::thrownProjectile() const {
  GameObject* p = projectile.get();
  return p && p->activeSelf() ? p : nullptr;
}

// Hides the held model and launches a copy from its place, reusing a spent one when the container
// holds one. Without a container every throw makes a new copy.
void DinoControl::Throw() {
  GameObject* model = projectileModel.get();
  if (!model) return;
  model->SetActive(false);
  const Vec3 at = model->transform().position();
  Projectile* spent = container ? Projectile::Spent(*model, *container) : nullptr;
  GameObject* copy = nullptr;
  if (spent) {
    spent->Rearm(*model, at, transform().rotation());
    copy = &spent->gameObject();
  } else {
    copy = world().Instantiate(*model, at, transform().rotation(), container.get());
  }
  projectile = copy;
  // A negative scale means the fighter faces right, so the copy is mirrored: its x scale of 1
  // becomes -1.
  if (transform().localScale.x < 0) copy->transform().localScale.x *= -1;
  world().trace().Emit("throw", {{"fighter", gameObject().name}});
  // A model without a Projectile is still copied and placed, but nothing launches it.
  if (Projectile* p = copy->GetComponent<Projectile>()) {
    p->ThrownFrom(*model);
    p->isThrownWeapon = true;
    p->Throw();
  }
}

namespace {
// Does nothing for a missing part, so a clip may name a hitbox this fighter lacks.
void Arm(const Ref<DinoHitter>& h, float pain) {
  if (DinoHitter* hitter = h.get()) hitter->Activate(pain);
}
void Disarm(const Ref<DinoHitter>& h) {
  if (DinoHitter* hitter = h.get()) hitter->Deactivate();
}
}  // namespace

// Each part has its own pair of methods so that a clip can switch it by name; pain becomes the
// strength of that strike.
void DinoControl::ActivateHead(float pain) {
  Arm(head, pain);
}
void DinoControl::DeactivateHead() {
  Disarm(head);
}
void DinoControl::ActivateTail(float pain) {
  Arm(tail, pain);
}
void DinoControl::DeactivateTail() {
  Disarm(tail);
}
void DinoControl::ActivateHand1(float pain) {
  Arm(hand1, pain);
}
void DinoControl::DeactivateHand1() {
  Disarm(hand1);
}
void DinoControl::ActivateHand2(float pain) {
  Arm(hand2, pain);
}
void DinoControl::DeactivateHand2() {
  Disarm(hand2);
}
void DinoControl::ActivateFoot1(float pain) {
  Arm(foot1, pain);
}
void DinoControl::DeactivateFoot1() {
  Disarm(foot1);
}
void DinoControl::ActivateFoot2(float pain) {
  Arm(foot2, pain);
}
void DinoControl::DeactivateFoot2() {
  Disarm(foot2);
}

// Works whether or not a part is armed, since disarming an idle hitter changes nothing.
void DinoControl::DeactivateAllAttack() {
  for (const Ref<DinoHitter>* h : {&hand1, &hand2, &foot1, &foot2, &head, &tail}) Disarm(*h);
}

// Stops only Move. Attacks, turning and jumps go on, unlike under isLocked.
void DinoControl::LockMovement() {
  movementLock = true;
}
void DinoControl::UnlockMovement() {
  movementLock = false;
}
// isDown refuses the jump of a walking fighter and is passed to the animator; nothing else here
// reads it.
void DinoControl::SetDown() {
  isDown = true;
}
void DinoControl::SetUp() {
  isDown = false;
}

void DinoControl::StopGravity() {
  if (Rigidbody2D* b = body.get()) b->gravityScale = 0;
}

// Restores the scale saved in OnStart. For a living fighter with isFloatOnDeath, the next OnUpdate
// sets it back to zero.
void DinoControl::StartGravity() {
  if (Rigidbody2D* b = body.get()) b->gravityScale = gravity;
}

// Only the change from air to ground gives feedback, so repeated reports are silent. isOnGround
// starts false, so the first contact after entering counts as a landing too.
void DinoControl::TouchGround() {
  if (!isOnGround) HitFeedback::Landed(world(), transform().position());
  isOnGround = true;
}

// These strings are the names used by Invoke above, so renaming a timed method means changing both
// places. The private ones are reachable because the header makes this struct a friend.
template <>
void PrivateRegistration<DinoControl>::Register(TypeBuilder<DinoControl>& r) {
  r.Field("stats", &DinoControl::stats)
      .Field("anim", &DinoControl::anim)
      .Field("body", &DinoControl::body)
      .Field("stunStars", &DinoControl::stunStars)
      .Field("hand1", &DinoControl::hand1)
      .Field("hand2", &DinoControl::hand2)
      .Field("foot1", &DinoControl::foot1)
      .Field("foot2", &DinoControl::foot2)
      .Field("head", &DinoControl::head)
      .Field("tail", &DinoControl::tail)
      .Field("shieldOn", &DinoControl::shieldOn)
      .Field("shieldOff", &DinoControl::shieldOff)
      .Field("projectileModel", &DinoControl::projectileModel)
      .Field("targets", &DinoControl::targets)
      .Field("detectionRange", &DinoControl::detectionRange)
      .Field("container", &DinoControl::container)
      .Field("target", &DinoControl::target)
      .Field("direction", &DinoControl::direction)
      .Field("movementLock", &DinoControl::movementLock)
      .Field("isDead", &DinoControl::isDead)
      .Field("isLocked", &DinoControl::isLocked)
      .Field("isDespawn", &DinoControl::isDespawn)
      .Field("isFloater", &DinoControl::isFloater)
      .Field("isFloatOnDeath", &DinoControl::isFloatOnDeath)
      .Field("projectileAlwaysHold", &DinoControl::projectileAlwaysHold)
      .Field("spareThrows", &DinoControl::spareThrows)
      .Op("Walk", &DinoControl::Walk)
      .Op("Stop", &DinoControl::Stop)
      .Op("Jump", &DinoControl::Jump)
      .Op("Duck", &DinoControl::Duck)
      .Op("UnDuck", &DinoControl::UnDuck)
      .Op("Victory", &DinoControl::Victory)
      .Op("Lock", &DinoControl::Lock)
      .Op("Unlock", &DinoControl::Unlock)
      .Op("Skill", &DinoControl::Skill)
      .Op("HitUp", &DinoControl::HitUp)
      .Op("HitDown", &DinoControl::HitDown)
      .Op("HitLeft", &DinoControl::HitLeft)
      .Op("HitRight", &DinoControl::HitRight)
      .Op("Throw", &DinoControl::Throw)
      .Op("ActivateHead", &DinoControl::ActivateHead)
      .Op("DeactivateHead", &DinoControl::DeactivateHead)
      .Op("ActivateTail", &DinoControl::ActivateTail)
      .Op("DeactivateTail", &DinoControl::DeactivateTail)
      .Op("ActivateHand1", &DinoControl::ActivateHand1)
      .Op("DeactivateHand1", &DinoControl::DeactivateHand1)
      .Op("ActivateHand2", &DinoControl::ActivateHand2)
      .Op("DeactivateHand2", &DinoControl::DeactivateHand2)
      .Op("ActivateFoot1", &DinoControl::ActivateFoot1)
      .Op("DeactivateFoot1", &DinoControl::DeactivateFoot1)
      .Op("ActivateFoot2", &DinoControl::ActivateFoot2)
      .Op("DeactivateFoot2", &DinoControl::DeactivateFoot2)
      .Op("DeactivateAllAttack", &DinoControl::DeactivateAllAttack)
      .Op("LockMovement", &DinoControl::LockMovement)
      .Op("UnlockMovement", &DinoControl::UnlockMovement)
      .Op("SetDown", &DinoControl::SetDown)
      .Op("SetUp", &DinoControl::SetUp)
      .Op("StopGravity", &DinoControl::StopGravity)
      .Op("StartGravity", &DinoControl::StartGravity)
      .Op("TouchGround", &DinoControl::TouchGround)
      .Op("RecoverJump", &DinoControl::RecoverJump)
      .Op("FinishFlippingCooldown", &DinoControl::FinishFlippingCooldown)
      .Op("RemoveStunImmunity", &DinoControl::RemoveStunImmunity)
      .Op("SelfDestruct", &DinoControl::SelfDestruct);
}

CC_COMPONENT(DinoControl) {
  PrivateRegistration<DinoControl>::Register(r);
}

}  // namespace cc
