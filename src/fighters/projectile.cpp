/*
 * Launches a thrown weapon, applies its hit to a fighter and retires the copy for another throw.
 * Spent finds a hidden copy, Rearm resets it and Throw launches it; after that OnTriggerEnter
 * handles the hits, and FadeOut or SelfDestruct ends in PutAway, which hides or destroys the copy.
 * The activated flag gates the hits, and timers are started and cancelled by name, so none may
 * outlive a flight.
 */
#include "fighters/projectile.h"

#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "fighters/hit_feedback.h"
#include "fighters/shock_wave.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void Projectile::Throw() {
  if (!body) body = AddComponent<Rigidbody2D>();
  Activate();
  Rigidbody2D* b = body.get();
  if (!b) return;
  b->SetSimulated(true);
  // A hit leaves the body kinematic, and a reused copy would still be so at its next launch.
  b->SetKinematic(false);
  b->SetVelocity({0, 0});  // a rearmed copy may still carry its last flight's
  b->SetAngularVelocity(0);
  // A positive x scale launches toward negative x: throwPower 5 with scale 1 gives -5, with scale
  // -1 gives 5.
  const float sx = thrower ? thrower->transform().localScale.x : 0.f;
  b->AddImpulse({-throwPower * sx, 0});
  transform().localRotation += transform().localScale.x < 0 ? -rotation : rotation;
  Invoke("SelfDestruct", 3);
}

void Projectile::Activate() {
  gameObject().SetActive(true);
  activated = true;
  if (TrailRenderer* t = trail.get()) t->enabled = true;
}

void Projectile::Deactivate() {
  activated = false;
  if (TrailRenderer* t = trail.get()) t->enabled = false;
}

void Projectile::OnTriggerEnter(Collider2D& other) {
  if (!activated) return;
  GameObject& struck = other.gameObject();
  DinoStats* victimStats = struck.GetComponentInParent<DinoStats>();
  if (!victimStats) return;
  GameObject& victim = victimStats->gameObject();
  // Compared with the object that holds the stats, so every collider beneath the thrower is
  // spared.
  if (thrower == &victim) return;
  // This call also records the entry, so make it once per entry and after the thrower is ruled
  // out, or the thrower would take up a pass.
  if (everlasting && ContinuesPass(victim, other)) return;

  DinoStats* own = thrower ? thrower->GetComponent<DinoStats>() : nullptr;
  // An everlasting projectile scores a combo only when the victim differs from the previous one:
  // hits on A, A, B, A add three.
  if (!everlasting) {
    if (own) own->AddCombo();
  } else if (!previousTarget) {
    previousTarget = &victim;
    if (own) own->AddCombo();
  } else if (previousTarget != &victim) {
    if (own) own->AddCombo();
    previousTarget = &victim;
  }

  victimStats->TakeDamage(attack, painIndex, "projectile");
  const DinoStats::HitOutcome& outcome = victimStats->lastHit();
  world().trace().Emit("hit", {{"attacker", thrower ? thrower->name : std::string()},
                               {"victim", victim.name},
                               {"part", "projectile"},
                               {"damage", outcome.damage},
                               {"pain", outcome.pain},
                               {"shielded", outcome.shielded}});

  if (Rigidbody2D* b = struck.GetComponentInParent<Rigidbody2D>()) {
    const float side = mathf::SignOrZero(b->transform().position().x - transform().position().x);
    b->AddImpulse({force * side, 0});
  }

  // With the default painIndex 1 and force 3 the ring grows to 1 * 3 / 10 + 1 = 1.3.
  if (const GameObject* model = shockwaveModel.get())
    ShockWave::Spawn(*model, transform(), shockwaveContainer.get(), painIndex * force / 10 + 1);
  HitFeedback::HitLanded(world(), transform().position(), *victimStats, thrower.get());

  // Each hit restarts the stun from its full length.
  if (DinoControl* control = struck.GetComponentInParent<DinoControl>()) {
    control->CancelInvoke("Unlock");
    control->Lock(lockTime);
  }

  if (everlasting) return;
  // Disarmed at once, so the fighter's other colliders cannot take a second hit while the weapon
  // fades. The trail stays enabled until PutAway.
  activated = false;
  if (Rigidbody2D* b = body.get()) {
    b->SetKinematic(true);
    b->SetVelocity({0, 0});
  }
  // A hit 2.5 s into the flight with a 1 s fade ends at 3.5 s; the 3 s timer would cut that fade
  // short.
  CancelInvoke("SelfDestruct");
  InvokeRepeating("FadeOut", 0, 0.01f);
}

bool Projectile::ContinuesPass(GameObject& victim, const Collider2D& entered) {
  const double now = world().time();
  Pass* slot = nullptr;
  for (Pass& p : passes_) {
    if (p.victim == &victim) {
      slot = &p;
      break;
    }
  }
  // Each ignored entry moves last on, so the gap slides: a hit through the body at 1.00 s covers a
  // sole at 1.10 and a hitbox at 1.30, though that is 0.30 s after the hit. The first collider
  // entering again means the projectile has come back, so it counts as a new hit even within the
  // gap.
  if (slot && now - slot->last < kPassGap && slot->first != entered.id()) {
    slot->last = now;
    return true;
  }
  if (!slot) {  // a free slot, or else the one whose pass ended longest ago
    slot = &passes_[0];
    for (Pass& p : passes_)
      if (!p.victim || p.last < slot->last) slot = &p;
  }
  slot->victim = &victim;
  slot->first = entered.id();
  slot->last = now;
  return false;
}

void Projectile::FadeOut() {
  SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
  float alpha = 0;
  if (sprite) {
    // From alpha 1 with timeDespawn 1 this takes about 100 steps of 0.01 s. Without a sprite alpha
    // stays 0 and the copy is put away on the first step.
    sprite->color.a -= 0.01f / timeDespawn;
    alpha = sprite->color.a;
  }
  if (alpha <= 0) {
    CancelInvoke("FadeOut");
    PutAway();
  }
}

void Projectile::SelfDestruct() {
  PutAway();
}

void Projectile::PutAway() {
  if (!model_.valid() || !Object::Resolve(model_)) return world().Destroy(&gameObject());
  // Clears a pending SelfDestruct or FadeOut, which could otherwise end the copy's next flight
  // early.
  CancelInvoke();
  Deactivate();
  gameObject().SetActive(false);
}

Projectile* Projectile::Spent(const GameObject& model, Transform& parent) {
  Projectile* found = nullptr;
  for (Transform* child : parent.children()) {
    GameObject& g = child->gameObject();
    if (g.activeSelf()) continue;
    Projectile* p = g.GetComponent<Projectile>();
    // A hidden child without a model was never marked by ThrownFrom, so it is neither reused nor
    // removed.
    if (!p || !p->model_.valid()) continue;
    if (!Object::Resolve(p->model_)) {
      g.world().Destroy(&g);
    } else if (!found && p->model_ == model.id()) {
      // The search goes on after a match so that orphaned copies further along are still removed.
      found = p;
    }
  }
  return found;
}

// Throw must follow, since the copy stays hidden until then. The scale returns to the model's, so
// mirroring has to be applied between the two calls. Resetting the rotation keeps Throw's tilt
// from adding up over flights, and the colour is restored because FadeOut left it transparent.
void Projectile::Rearm(const GameObject& model, Vec3 position, float rotation) {
  Transform& t = transform();
  t.localScale = model.transform().localScale;
  t.localRotation = model.transform().localRotation;
  t.SetPosition(position);
  t.SetRotation(rotation);
  activated = false;
  previousTarget = {};
  for (Pass& p : passes_) p = {};
  if (const Projectile* original = model.GetComponent<Projectile>()) {
    isThrownWeapon = original->isThrownWeapon;
    if (SpriteRenderer* sprite = GetComponent<SpriteRenderer>())
      if (const SpriteRenderer* held = model.GetComponent<SpriteRenderer>())
        sprite->color = held->color;
  }
  if (TrailRenderer* tr = trail.get()) tr->Clear();
}

template <>
void PrivateRegistration<Projectile>::Register(TypeBuilder<Projectile>& r) {
  // The Op names match the strings given to Invoke, InvokeRepeating and CancelInvoke above; rename
  // them together.
  r.Field("trail", &Projectile::trail)
      .Field("body", &Projectile::body)
      .Field("thrower", &Projectile::thrower)
      .Field("activated", &Projectile::activated)
      .Field("throwPower", &Projectile::throwPower)
      .Field("rotation", &Projectile::rotation)
      .Field("isThrownWeapon", &Projectile::isThrownWeapon)
      .Field("shockwaveModel", &Projectile::shockwaveModel)
      .Field("shockwaveContainer", &Projectile::shockwaveContainer)
      .Field("attack", &Projectile::attack)
      .Field("force", &Projectile::force)
      .Field("painIndex", &Projectile::painIndex)
      .Field("lockTime", &Projectile::lockTime)
      .Field("everlasting", &Projectile::everlasting)
      .Field("timeDespawn", &Projectile::timeDespawn)
      .Op("Throw", &Projectile::Throw)
      .Op("Activate", &Projectile::Activate)
      .Op("Deactivate", &Projectile::Deactivate)
      .Op("FadeOut", &Projectile::FadeOut)
      .Op("SelfDestruct", &Projectile::SelfDestruct);
}

CC_COMPONENT(Projectile) {
  PrivateRegistration<Projectile>::Register(r);
}

}  // namespace cc
