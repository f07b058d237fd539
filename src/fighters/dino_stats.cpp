/*
 * Turns a fighter's authored numbers into its running state during a fight. OnCreate derives the
 * thrust factors and measures the drawn box, and OnStart fills the health and starts regeneration.
 * After that TakeDamage, AddCombo and UseSkill change health, pain, combo and skill meter as the
 * fight calls them. Regen, StartCountdown and CountSkill are run by repeating timers that find
 * them by name, so each needs its entry in the registration at the end.
 */
#include "fighters/dino_stats.h"

#include <algorithm>

#include "common/pref_keys.h"
#include "fighters/dino_control.h"
#include "fighters/dino_sound.h"
#include "platform/log.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pref_store.h"
#include "platform/render/sprite_renderer.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {

// Bounds hold a centre and half sizes, so the joined corners are turned back into that form: x
// spans 0..2 and 4..6 give lo 0 and hi 6, hence centre 3 and extent 3.
Bounds Encapsulate(const Bounds& a, const Bounds& b) {
  const Vec2 lo{std::min(a.min().x, b.min().x), std::min(a.min().y, b.min().y)};
  const Vec2 hi{std::max(a.max().x, b.max().x), std::max(a.max().y, b.max().y)};
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// A renderer counts only if it is enabled and its whole parent chain is active, so hidden parts do
// not widen the measured box.
bool Drawn(const SpriteRenderer& s) {
  return s.enabled && s.gameObject().activeInHierarchy();
}

}  // namespace

void DinoStats::OnCreate() {
  // Both thrust factors follow the body's mass, so a heavier fighter pushes as hard as a light
  // one moves; the authored values are placeholders.
  if (const Rigidbody2D* body = GetComponent<Rigidbody2D>()) {
    const float m = body->mass;
    jumpForce = 2 * m;
    // The clamp keeps the factor between 1.5 and 2 times the mass: speed 8 gives 8 / 12.5 = 0.64,
    // so 1.64 * m, and speeds from 12.5 up all give 2 * m.
    acceleration = m * (mathf::Clamp(speed / 12.5f, 0.5f, 1.f) + 1);
  } else {
    Log::Info("DinoStats on '" + gameObject().name +
              "': no Rigidbody2D; walking and thrust keep their authored factors");
  }
  // The box starts as a point at the fighter's position, so that point is part of the result, and
  // a fighter with nothing drawn gets height 0 and both edges at its own x.
  creationBox_ = {transform().position().xy(), {0, 0}};
  for (const SpriteRenderer* s : GetComponentsInChildren<SpriteRenderer>())
    if (Drawn(*s)) creationBox_ = Encapsulate(creationBox_, s->bounds());
  yHeight = 2 * creationBox_.extents.y;
  rightmostXPosition = creationBox_.center.x + creationBox_.extents.x;
  leftmostXPosition = creationBox_.center.x - creationBox_.extents.x;
}

void DinoStats::OnStart() {
  curHp = maxHp;
  InvokeRepeating("Regen", 1, 1);
}

void DinoStats::Regen() {
  curHp += hpRegen;
  if (curHp > maxHp) curHp = maxHp;
}

void DinoStats::TakeDamage(float damage, float painIndex, const char* part) {
  // Cleared before the early return, so a blow on a fighter already at 0 health reads as not
  // applied, with no loss but with its part named.
  lastHit_ = {};
  lastHit_.part = part ? part : "";
  ++hitsTaken_;
  if (!(curHp > 0)) return;
  const DinoControl* control = GetComponent<DinoControl>();
  // Both the fighter's flag and the controller's shieldOn must be set; without a controller the
  // hit counts as unshielded.
  const bool shielded = isShielding && control && control->shieldOn;
  float loss, gain;
  // The lower bound 0 keeps a weak blow from healing. With defense and shieldBonus both 10, damage
  // 50 costs 30 health behind the shield and 40 without it, while damage 15 costs 0 and 5.
  if (shielded) {
    loss = mathf::Clamp(damage - (defense + shieldBonus), 0, 9999);
    gain = mathf::Clamp(painIndex - (painEndurance + shieldEnduranceBonus), 0, 1000);
  } else {
    loss = mathf::Clamp(damage - defense, 0, 9999);
    gain = mathf::Clamp(painIndex - painEndurance, 0, 1000);
  }
  pain += gain;
  curHp -= loss;
  // The old part is read while the new outcome is built, before the assignment replaces it. The
  // record is complete before the sound is chosen, and HitFeedback reads it afterwards.
  lastHit_ = {loss, gain, shielded, true, lastHit_.part};

  if (DinoSound* sound = soundManager.get()) {
    const auto& list = shielded ? sound->shieldHitSounds : sound->hitSounds;
    // An empty list plays nothing and draws no number from the world's random generator.
    if (!list.empty()) {
      const int index = world().random().Range(0, static_cast<int>(list.size()));
      if (shielded)
        sound->PlayShieldHitSound(index);
      else
        sound->PlayHitSound(index);
    }
  }
}

void DinoStats::AddCombo() {
  curCombo += 1;
  // The record is the player's: the computer's combos never set it.
  const DinoControl* control = GetComponent<DinoControl>();
  PrefStore& prefs = world().prefs();
  if ((!control || control->playedByPlayer()) &&
      curCombo > static_cast<float>(prefs.GetInt(prefkeys::kTopCombo)))
    prefs.SetInt(prefkeys::kTopCombo, static_cast<int>(curCombo));
  // Uses the count already raised by this hit, so longer combos fill the meter faster: the first
  // hit adds 3, the second 4, the third 5.
  curSkill += (curCombo * 0.5f + 1) * 2;
  if (curSkill > skill) curSkill = skill;
  comboCountdown = 2;
  // Restarting the timer makes the two one-second ticks count from this hit; an old timer left
  // running would end the combo early.
  CancelInvoke("StartCountdown");
  InvokeRepeating("StartCountdown", 1, 1);
}

void DinoStats::StartCountdown() {
  comboCountdown -= 1;
  if (comboCountdown <= 0) {
    comboCountdown = 0;
    curCombo = 0;
  }
}

// Spends the whole meter, whatever it held, and checks neither the meter nor isSkillCool, so the
// caller decides whether a skill may start.
void DinoStats::UseSkill() {
  curSkill = 0;
  isSkillCool = false;
  CancelInvoke("CountSkill");
  InvokeRepeating("CountSkill", 0.1f, 0.1f);
}

void DinoStats::CountSkill() {
  // With skillCooldown 3 this takes about 30 ticks, or 3 seconds; the sum of float steps may cross
  // the limit one tick later.
  counterSkill += 0.1f;
  if (counterSkill >= skillCooldown) {
    CancelInvoke("CountSkill");
    counterSkill = 0;
    isSkillCool = true;
  }
}

void DinoStats::CurePain() {
  pain = 0;
}

// Narrows the horizontal edges to the drawn parts under Body/Neck, starting from the neck's own x.
// Without a neck the earlier edges stay, and yHeight is not touched in either case.
void DinoStats::ChangeBound() {
  GameObject* neck = gameObject().Find("Body/Neck");
  if (!neck) return;
  float left = neck->transform().position().x, right = left;
  for (const SpriteRenderer* s : neck->GetComponentsInChildren<SpriteRenderer>()) {
    if (!Drawn(*s)) continue;
    const Bounds b = s->bounds();
    left = std::min(left, b.min().x);
    right = std::max(right, b.max().x);
  }
  rightmostXPosition = right;
  leftmostXPosition = left;
}

// Being a friend of DinoStats, this struct can take the addresses of the private timer methods.
// Their names here must match the strings given to InvokeRepeating and CancelInvoke.
template <>
void PrivateRegistration<DinoStats>::Register(TypeBuilder<DinoStats>& r) {
  r.Field("fighterName", &DinoStats::fighterName)
      .Field("dinoHead", &DinoStats::dinoHead)
      .Field("colorTheme", &DinoStats::colorTheme)
      .Field("maxHp", &DinoStats::maxHp)
      .Field("hpRegen", &DinoStats::hpRegen)
      .Field("attack", &DinoStats::attack)
      .Field("defense", &DinoStats::defense)
      .Field("speed", &DinoStats::speed)
      .Field("animSpeed", &DinoStats::animSpeed)
      .Field("acceleration", &DinoStats::acceleration)
      .Field("jumpForce", &DinoStats::jumpForce)
      .Field("shieldBonus", &DinoStats::shieldBonus)
      .Field("shieldEnduranceBonus", &DinoStats::shieldEnduranceBonus)
      .Field("stunEndurance", &DinoStats::stunEndurance)
      .Field("painEndurance", &DinoStats::painEndurance)
      .Field("skill", &DinoStats::skill)
      .Field("skillCooldown", &DinoStats::skillCooldown)
      .Field("force", &DinoStats::force)
      .Field("soundManager", &DinoStats::soundManager)
      .Field("isShielding", &DinoStats::isShielding)
      .Field("pain", &DinoStats::pain)
      .Field("curHp", &DinoStats::curHp)
      .Field("curSkill", &DinoStats::curSkill)
      .Field("curCombo", &DinoStats::curCombo)
      .Field("isSkillCool", &DinoStats::isSkillCool)
      .Op("AddCombo", &DinoStats::AddCombo)
      .Op("UseSkill", &DinoStats::UseSkill)
      .Op("CurePain", &DinoStats::CurePain)
      .Op("ChangeBound", &DinoStats::ChangeBound)
      .Op("CountSkill", &DinoStats::CountSkill)
      .Op("Regen", &DinoStats::Regen)
      .Op("StartCountdown", &DinoStats::StartCountdown);
}

CC_COMPONENT(DinoStats) {
  PrivateRegistration<DinoStats>::Register(r);
}

}  // namespace cc
