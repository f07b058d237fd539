/*
 * Turns a trigger contact into a hit while the hitbox is armed. Activate arms it and stores the
 * strength of the strike; OnTriggerEnter checks the contact, deals damage and pain, pushes the
 * victim, reports the hit and disarms. One Activate therefore lands at most one hit, and a further
 * one needs another Activate. The fighter's DinoControl, reached through self, supplies the layers
 * that may be struck.
 */
#include "fighters/dino_hitter.h"

#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "fighters/hit_feedback.h"
#include "fighters/shock_wave.h"
#include "platform/math.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/trail_renderer.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void DinoHitter::OnStart() {
  if (TrailRenderer* t = trail.get()) t->enabled = false;
}

// pain is only stored here and scales damage, push and shock wave at the moment of contact.
void DinoHitter::Activate(float pain) {
  activated = true;
  if (TrailRenderer* t = trail.get()) t->enabled = true;
  painIndex = pain;
}

void DinoHitter::Deactivate() {
  activated = false;
  if (TrailRenderer* t = trail.get()) t->enabled = false;
}

// Finds the name by checking which of the controller's references points to this hitter; one that
// is not listed there is "unknown".
const char* DinoHitter::PartName() const {
  const DinoControl* c = self ? self->GetComponent<DinoControl>() : nullptr;
  if (!c) return "unknown";
  if (c->head == this) return "head";
  if (c->tail == this) return "tail";
  if (c->hand1 == this) return "hand1";
  if (c->hand2 == this) return "hand2";
  if (c->foot1 == this) return "foot1";
  if (c->foot2 == this) return "foot2";
  return "unknown";
}

void DinoHitter::OnTriggerEnter(Collider2D& other) {
  if (!activated) return;
  GameObject& struck = other.gameObject();
  DinoStats* victim = struck.GetComponentInParent<DinoStats>();
  if (!victim) return;
  const DinoControl* control = self ? self->GetComponent<DinoControl>() : nullptr;
  // A contact on any other layer returns without disarming, so the strike can still land on an
  // opponent.
  if (!control || !control->targets.Contains(struck.layer)) return;

  DinoStats* attacker = GetComponentInParent<DinoStats>();
  if (attacker) attacker->AddCombo();
  // The stats field takes precedence for the numbers, while the combo goes to the statistics found
  // above this hitbox. With neither, attack and force are 0.
  const DinoStats* s = stats ? stats.get() : attacker;
  const float attack = s ? s->attack : 0.f;
  const float force = s ? s->force : 0.f;
  // Strength 2, multiplier 1.5 and attack 10 give 30 damage; with forceMultiplier 0.5 the pain is
  // 1.
  victim->TakeDamage(painIndex * (damageMultiplier * attack), painIndex * forceMultiplier,
                     PartName());

  if (Rigidbody2D* b = struck.GetComponentInParent<Rigidbody2D>()) {
    // 1 pushes right, away from an attacker on the left, and -1 pushes left; equal positions give
    // 0 and no push.
    const float side =
        mathf::SignOrZero(b->transform().position().x - self->transform().position().x);
    b->AddImpulse({side * force * forceMultiplier * painIndex, 0});
  }
  // The trail stays visible until Deactivate.
  activated = false;

  // Must be read after TakeDamage, so that it describes this hit.
  const DinoStats::HitOutcome& outcome = victim->lastHit();
  world().trace().Emit("hit", {{"attacker", self->name},
                               {"victim", victim->gameObject().name},
                               {"part", PartName()},
                               {"damage", outcome.damage},
                               {"pain", outcome.pain},
                               {"shielded", outcome.shielded}});

  if (const GameObject* model = shockwaveModel.get()) {
    Transform* parent = shockwaveContainer ? &shockwaveContainer->transform() : nullptr;
    // Strength 2, forceMultiplier 0.5 and force 20 give 20 / 10 + 1 = 3; without force the value
    // is 1.
    ShockWave::Spawn(*model, transform(), parent, painIndex * (forceMultiplier * force) / 10 + 1);
  }
  HitFeedback::HitLanded(world(), transform().position(), *victim, self.get());
}

template <>
void PrivateRegistration<DinoHitter>::Register(TypeBuilder<DinoHitter>& r) {
  r.Field("stats", &DinoHitter::stats)
      .Field("self", &DinoHitter::self)
      .Field("trail", &DinoHitter::trail)
      .Field("damageMultiplier", &DinoHitter::damageMultiplier)
      .Field("forceMultiplier", &DinoHitter::forceMultiplier)
      .Field("painIndex", &DinoHitter::painIndex)
      .Field("shockwaveModel", &DinoHitter::shockwaveModel)
      .Field("shockwaveContainer", &DinoHitter::shockwaveContainer)
      .Op("Activate", &DinoHitter::Activate)
      .Op("Deactivate", &DinoHitter::Deactivate);
}

CC_COMPONENT(DinoHitter) {
  PrivateRegistration<DinoHitter>::Register(r);
}

}  // namespace cc
