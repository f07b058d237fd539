/*
 * Shows hits and landings as sparks, a burst, dust, a tint on the struck fighter and a camera
 * shake. HitLanded and Landed look up the world's HitFeedback and do nothing if there is none.
 * OnHit judges the blow from the victim's lastHit(), so TakeDamage must have run before it.
 * Particles come from Show, which reuses hidden copies, while tint and shake are only started by a
 * hit and then advanced in OnLateUpdate.
 */
#include "fighters/hit_feedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "fighters/spark.h"
#include "platform/anim/animator.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {
// Spark angles are in radians for cos and sin, while Show takes degrees.
constexpr float kDegrees = 57.2957795f;

// t = 0 gives a and t = 1 gives b; t is not clamped, so callers keep it in that range.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
Color Times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Exact comparison is enough because StepFlash compares a colour with the very value it stored.
bool Same(Color a, Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

// The attacker may be null: the hit then cannot count as a skill, and its sparks fly towards +x.
void HitFeedback::HitLanded(World& world, Vec3 at, DinoStats& victim, const GameObject* attacker) {
  if (HitFeedback* f = world.FindObjectOfType<HitFeedback>()) f->OnHit(at, victim, attacker);
}

void HitFeedback::Landed(World& world, Vec3 feet) {
  if (HitFeedback* f = world.FindObjectOfType<HitFeedback>()) f->OnLanding(feet);
}

void HitFeedback::OnStart() {
  if (!camera) camera = Camera::main(world());
  startTime_ = world().time();
  for (Flash& f : flashes_) {
    // Room is set aside now so that a flash on a fighter with up to kFlashParts renderers need not
    // allocate during the fight.
    f.parts.reserve(kFlashParts);
    f.base.reserve(kFlashParts);
    f.written.reserve(kFlashParts);
  }
  // Must come before KeepCopies, where a negative count cast to size_t would ask for a huge
  // reserve; -1 becomes 0.
  if (particlesPerTemplate < 0 || particlesPerTemplate > kMostCopies) {
    const int kept = std::clamp(particlesPerTemplate, 0, kMostCopies);
    Log::Error("HitFeedback on '" + gameObject().name + "': particlesPerTemplate " +
               std::to_string(particlesPerTemplate) + " is outside 0.." +
               std::to_string(kMostCopies) + "; " + std::to_string(kept) + " used");
    particlesPerTemplate = kept;
  }
  KeepCopies(spark.get());
  KeepCopies(burst.get());
  KeepCopies(dust.get());
}

// Makes hidden copies ahead of time so the first hits need not instantiate. A template without a
// Spark is given up after its first copy, which is destroyed.
void HitFeedback::KeepCopies(const GameObject* model) {
  if (!model) return;
  kept_.reserve(kept_.size() + static_cast<size_t>(particlesPerTemplate));
  for (int i = 0; i < particlesPerTemplate; ++i) {
    GameObject* g = world().Instantiate(*model, model->transform().position(), 0);
    auto* spark = g->GetComponent<Spark>();
    if (!spark) {  // not a particle: nothing would ever put it away
      world().Destroy(g);
      return;
    }
    spark->KeepWhenDone();
    g->SetActive(false);
    kept_.push_back({model->id(), g, -1});
  }
}

float HitFeedback::Next() {
  // xorshift32: deterministic, so a seeded run draws the same sparks, and apart from the
  // fight's own generator, which it must never advance.
  sequence_ ^= sequence_ << 13;
  sequence_ ^= sequence_ >> 17;
  sequence_ ^= sequence_ << 5;
  // The top 24 bits divided by 2^24 give a value from 0 to just under 1 that a float holds
  // exactly. The state must not be 0, since shifts and xors would keep it there.
  return static_cast<float>(sequence_ >> 8) / 16777216.f;
}

void HitFeedback::OnHit(Vec3 at, DinoStats& victim, const GameObject* attacker) {
  const DinoStats::HitOutcome& outcome = victim.lastHit();
  if (!outcome.applied) return;  // a blow on a fighter already down shows nothing more
  ++hits_;
  Judged j;
  const DinoControl* control = attacker ? attacker->GetComponent<DinoControl>() : nullptr;
  const Animator* anim = control ? control->anim.get() : nullptr;
  // The shield is tested first, so a blocked skill is coloured as a shielded hit.
  if (outcome.shielded)
    j.kind = Kind::Shielded;
  else if (anim && anim->IsInState(kSkillState))
    j.kind = Kind::Skill;
  j.knockOut = !(victim.curHp > 0);
  // A shielded blow can still be heavy, through its damage or by knocking the fighter out.
  j.heavy = j.knockOut || j.kind == Kind::Skill || outcome.damage >= heavyDamage;
  last_ = j;

  const Color colour = j.kind == Kind::Shielded ? shieldColor
                       : j.kind == Kind::Skill  ? skillColor
                                                : normalColor;
  // Away from the striker, fanned up to 75° either side and a little upward.
  const float away =
      attacker && attacker->transform().position().x > victim.transform().position().x ? -1.f : 1.f;
  const int n = j.heavy ? heavySparks : sparks;
  if (const GameObject* model = spark.get()) {
    for (int i = 0; i < n; ++i) {
      const float spread = (Next() * 2 - 1) * 1.3f;
      const float a = (away > 0 ? 0.f : 3.14159265f) - away * (spread + 0.25f);
      // Speeds run from 45% to just under 100% of sparkSpeed, and a heavy blow adds a quarter:
      // with sparkSpeed 10, 4.5 to 10, or about 5.6 to 12.5.
      const float speed = sparkSpeed * (0.45f + 0.55f * Next()) * (j.heavy ? 1.25f : 1.f);
      GameObject* s = Show(*model, at, a * kDegrees);
      const float scale = (0.7f + 0.5f * Next()) * (j.heavy ? 1.2f : 1.f);
      s->transform().localScale = {scale, scale, 1};
      if (auto* p = s->GetComponent<Spark>()) {
        p->velocity = {std::cos(a) * speed, std::sin(a) * speed};
        if (SpriteRenderer* r = p->spriteren.get()) r->color = Times(r->color, colour);
      }
    }
  }
  if (const GameObject* model = burst.get()) {
    GameObject* b = Show(*model, at, Next() * 360);
    // Multiplies the template's own scale, unlike the sparks above, whose scale is replaced
    // outright.
    if (j.heavy) b->transform().localScale = b->transform().localScale * 1.5f;
    if (auto* r = b->GetComponent<SpriteRenderer>()) r->color = Times(r->color, colour);
  }

  StartFlash(victim.gameObject(), j.kind == Kind::Shielded ? shieldTint : hitTint);

  // An ordinary hit has amplitude 0 and starts no shake. Otherwise amplitude times time is weighed
  // against what is left of the running shake: 0.1 for 0.3 s (0.03) replaces 0.2 with 0.1 s left
  // (0.02).
  const float amp = j.knockOut ? knockOutShake : j.heavy ? heavyShake : 0.f;
  const float time = j.knockOut ? knockOutShakeTime : heavyShakeTime;
  // A weaker shake never cuts a stronger one short.
  if (amp > 0 && amp * time >= shakeAmp_ * shakeLeft_) {
    shakeAmp_ = amp;
    shakeLeft_ = shakeTime_ = time;
    shakeAge_ = 0;
  }
}

// Returns an active object placed at the given point; callers then set its scale, colour and
// velocity, so a reused copy must first be put back to the template's state. With
// particlesPerTemplate 0, copies still showing are not taken over.
GameObject* HitFeedback::Show(const GameObject& model, Vec3 at, float degrees) {
  size_t free = kept_.size(), oldest = kept_.size();
  int copies = 0;
  for (size_t i = 0; i < kept_.size(); ++i) {
    GameObject* g = kept_[i].object.get();
    if (!g) {  // removed with its scene or by hand: forgotten
      kept_[i] = kept_.back();
      kept_.pop_back();
      --i;
      continue;
    }
    // Copies of all templates share one list and are told apart by the template's id.
    if (kept_[i].model != model.id()) continue;
    ++copies;
    if (!g->activeSelf()) {
      free = i;
      break;
    }
    if (oldest == kept_.size() || kept_[i].shownAt < kept_[oldest].shownAt) oldest = i;
  }
  if (free == kept_.size() && particlesPerTemplate > 0 && copies >= particlesPerTemplate)
    free = oldest;
  if (free < kept_.size()) {
    Kept& reused = kept_[free];
    reused.shownAt = world().time();
    GameObject* g = reused.object.get();
    Transform& t = g->transform();
    // Undoes the scale the last use gave this copy.
    t.localScale = model.transform().localScale;
    t.SetPosition(at);
    t.SetRotation(degrees);
    if (auto* spark = g->GetComponent<Spark>()) {
      const auto* original = model.GetComponent<Spark>();
      // Callers multiply their colour into the current one, so without this reset a copy would
      // grow darker with each reuse.
      if (original && spark->spriteren && original->spriteren)
        spark->spriteren->color = original->spriteren->color;
      spark->velocity = {};
      spark->Restart();
    }
    // Activated last, so the copy does not appear with its former place or look.
    g->SetActive(true);
    return g;
  }
  GameObject* g = world().Instantiate(model, at, degrees);
  // Only a particle puts itself away at the end of its life; anything else is left as it was.
  if (auto* spark = g->GetComponent<Spark>()) {
    // Joins the kept list, so a copy made during the fight is reused later too.
    spark->KeepWhenDone();
    kept_.push_back({model.id(), g, world().time()});
  }
  return g;
}

void HitFeedback::OnLanding(Vec3 feet) {
  // Fighters set down as the scene opens are being placed, not landing.
  if (world().time() - startTime_ < kSettleTime) return;
  // Counted even when no dust template is set.
  ++landings_;
  const GameObject* model = dust.get();
  if (!model) return;
  for (int i = 0; i < dustPuffs; ++i) {
    // Even puffs go right and odd ones left, so four puffs make two on each side; each starts 0.3
    // out from the feet and drifts further outwards.
    const float side = i % 2 == 0 ? 1.f : -1.f;
    GameObject* d = Show(*model, feet + Vec3(side * 0.3f, 0.05f, 0), 0);
    const float scale = 0.6f + 0.4f * Next();
    d->transform().localScale = {scale, scale, 1};
    if (auto* p = d->GetComponent<Spark>())
      p->velocity = {side * (1.2f + 1.8f * Next()), 0.3f + 0.6f * Next()};
  }
}

void HitFeedback::StartFlash(GameObject& fighter, Color tint) {
  Flash* slot = nullptr;
  for (Flash& f : flashes_)
    if (f.left > 0 && f.fighter.get() == &fighter) slot = &f;  // a fresh blow restarts it
  // A fighter already flashing keeps its slot and stored base colours; gathering them again would
  // take the tinted colours for the real ones.
  if (!slot) {
    slot = &flashes_[0];
    for (Flash& f : flashes_)
      if (f.left <= 0) {
        slot = &f;
        break;
      }
    // A step over all the remaining time writes the base colours back before the lists are
    // cleared; without it the former fighter would stay tinted.
    if (slot->left > 0) StepFlash(*slot, slot->left);  // all busy: the oldest ends now
    slot->fighter = &fighter;
    slot->parts.clear();
    slot->base.clear();
    slot->written.clear();
    // The three lists share one index per renderer. written starts as the current colour, so the
    // first step sees no outside change.
    fighter.ForEachComponentInChildren<SpriteRenderer>(false, [slot](SpriteRenderer& r) {
      slot->parts.emplace_back(&r);
      slot->base.push_back(r.color);
      slot->written.push_back(r.color);
    });
  }
  slot->tint = tint;
  slot->left = flashTime;
}

void HitFeedback::StepFlash(Flash& f, float dt) {
  f.left = std::max(0.f, f.left - dt);
  // Falls from 1 to 0 over the flash: with flashTime 0.2 and 0.05 s left, t is 0.25 and a quarter
  // of the tint remains.
  const float t = flashTime > 0 ? f.left / flashTime : 0;
  const Color tint = Mix(Color{1, 1, 1, 1}, f.tint, t);
  for (size_t i = 0; i < f.parts.size(); ++i) {
    SpriteRenderer* r = f.parts[i].get();
    // A renderer destroyed during the flash is skipped but keeps its place, so the indices still
    // match.
    if (!r) continue;
    // A colour the flash did not write is the animation's (a pain or death fade): it becomes
    // the base the tint is laid over.
    if (!Same(r->color, f.written[i])) f.base[i] = r->color;
    // The tint's alpha is replaced by 1, so the flash does not change transparency. The last step
    // writes the plain base colour.
    const Color c = f.left > 0 ? Times(f.base[i], {tint.r, tint.g, tint.b, 1}) : f.base[i];
    r->color = c;
    f.written[i] = c;
  }
  if (f.left <= 0) f.fighter = {};
}

// Writes the camera's viewOffset every frame, zero when no shake runs, so an offset set elsewhere
// on this camera would be overwritten.
void HitFeedback::StepShake(float dt) {
  Camera* cam = camera.get();
  if (!cam) return;
  if (shakeLeft_ <= 0) {
    cam->viewOffset = {0, 0};
    return;
  }
  shakeLeft_ = std::max(0.f, shakeLeft_ - dt);
  shakeAge_ += dt;
  const float k = shakeTime_ > 0 ? shakeLeft_ / shakeTime_ : 0;
  // Squaring makes the shake die away quickly: halfway through, a quarter of the amplitude is
  // left, and the last step lands on 0.
  const float a = shakeAmp_ * k * k;
  // Two different rates keep the view from circling evenly.
  cam->viewOffset = {a * std::sin(shakeAge_ * 71.f), a * std::cos(shakeAge_ * 53.f)};
  if (shakeLeft_ <= 0) shakeAmp_ = 0;
}

void HitFeedback::OnLateUpdate() {
  // After the animators: the tint goes over the pose this frame draws. The tint counts game
  // time like the fight; the shake counts real time, so the knock-out's slow motion does not
  // drag it out, and holds still while the game is paused.
  const float dt = world().deltaTime();
  // Free slots have left at 0 and are skipped, so their stale part lists are not touched.
  for (Flash& f : flashes_)
    if (f.left > 0) StepFlash(f, dt);
  StepShake(world().timeScale() > 0 ? world().unscaledDeltaTime() : 0.f);
}

// Lists the authored settings; the running state, such as flashes, kept copies and the current
// shake, is not registered.
CC_COMPONENT(HitFeedback) {
  r.Field("spark", &HitFeedback::spark)
      .Field("burst", &HitFeedback::burst)
      .Field("dust", &HitFeedback::dust)
      .Field("normalColor", &HitFeedback::normalColor)
      .Field("shieldColor", &HitFeedback::shieldColor)
      .Field("skillColor", &HitFeedback::skillColor)
      .Field("sparks", &HitFeedback::sparks)
      .Field("heavySparks", &HitFeedback::heavySparks)
      .Field("sparkSpeed", &HitFeedback::sparkSpeed)
      .Field("heavyDamage", &HitFeedback::heavyDamage)
      .Field("hitTint", &HitFeedback::hitTint)
      .Field("shieldTint", &HitFeedback::shieldTint)
      .Field("flashTime", &HitFeedback::flashTime)
      .Field("heavyShake", &HitFeedback::heavyShake)
      .Field("heavyShakeTime", &HitFeedback::heavyShakeTime)
      .Field("knockOutShake", &HitFeedback::knockOutShake)
      .Field("knockOutShakeTime", &HitFeedback::knockOutShakeTime)
      .Field("dustPuffs", &HitFeedback::dustPuffs)
      .Field("camera", &HitFeedback::camera)
      .Field("particlesPerTemplate", &HitFeedback::particlesPerTemplate);
}

}  // namespace cc
