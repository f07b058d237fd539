/*
 * Steers one DinoControl on two clocks: AIState picks a mood every second, and OnFixedUpdate turns
 * that mood and fresh random draws into commands on each physics tick. Jump and Duck lower
 * permission flags that delayed calls raise again, which spaces the random moves out. Distances
 * are compared in reaches, so the bands scale with the fighters' sizes. Adding, dropping or
 * reordering a random draw changes how a seeded fight plays out.
 */
#include "fighters/dino_ai.h"

#include <cmath>

#include "fighters/ai_presets.h"
#include "fighters/dino_control.h"
#include "fighters/dino_hitter.h"
#include "fighters/dino_stats.h"
#include "platform/math.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {
namespace {

// Both sides measure as a fighter facing right always has, 3·|sx| beyond the true distance.
// With the signed scale a fighter facing left saw its opponent 6·|sx| nearer, so the far side
// struck from across the arena and whiffed its way in (its scenes set its reach to 0).
float MeasuredDistance(const Transform& own, const Vec3& target) {
  return Vec3::Distance(target, own.position()) + 3 * std::fabs(own.localScale.x);
}

// One reach: the fighter's own share by its size, plus a sixth of the target's size.
float Reach(const Transform& own, float attackRange, const Transform& target) {
  // For scales 2 and 3 and attackRange 1 a reach is 2.5, so a close band of 3 ends at a measured
  // 7.5. MeasuredDistance adds 6 for that fighter, leaving a true distance of 1.5.
  return std::fabs(own.localScale.x) * attackRange + std::fabs(target.localScale.x) / 6;
}

}  // namespace

// Presets come before the clamp, so the clamp has the last word on aggressiveness. If a set-up has
// already called ApplyPresets, it is not repeated, and values forced afterwards survive.
void DinoAI::OnStart() {
  if (!controller) controller = GetComponent<DinoControl>();
  if (!presetsApplied_) ApplyPresets();
  aggressiveness = mathf::Clamp(aggressiveness, 0, 100);
  InvokeRepeating("AIState", 0, 1);
}

void DinoAI::ApplyPresets() {
  // Set before the early returns, so a call that finds no table still counts as done.
  presetsApplied_ = true;
  if (personality.empty() && difficulty.empty()) return;
  const AIPresets* table = world().FindObjectOfType<AIPresets>();
  if (!table) return;
  if (!personality.empty()) {
    if (const AIPersonality* p = table->Personality(personality)) {
      aggressiveness = p->aggressiveness;
      duckTendency = p->duckTendency;
      jumpTendency = p->jumpTendency;
      alwaysApproach = p->alwaysApproach;
      closeBand = p->closeBand;
      middleBand = p->middleBand;
      farBand = p->farBand;
      closeRate = p->closeRate;
      middleRate = p->middleRate;
      farRate = p->farRate;
    }
  }
  // Naming only a personality still brings in the table's default difficulty; only when both names
  // are empty do the authored numbers stay.
  if (const AIDifficulty* d =
          table->Difficulty(difficulty.empty() ? table->defaultDifficulty : difficulty)) {
    difficulty = d->name;  // what was played, after any fallback
    attackRate = d->attackRate;
    reactionDelay = d->reactionDelay;
    shieldChance = d->shieldChance;
  }
}

void DinoAI::AIState() {
  // The engine's timers also run for a disabled component; a disabled opponent does nothing.
  if (!enabled) return;
  // Returns before the draw, so a pinned mood uses no random number here.
  if (alwaysApproach) {
    state = approach;
    return;
  }
  const float a = aggressiveness, t = stateTime;
  // One draw serves both tests. With aggressiveness 50 and stateTime 4 the limits are 20 and 40:
  // up to 20 takes the first change, above that up to 40 the second, and anything higher keeps the
  // mood.
  const float r = static_cast<float>(world().random().Range(0, 100));
  const bool first = a / 10 * t >= r;
  const bool second = 10 * t >= r;
  switch (state) {
    case idle:
      state = first ? approach : (second ? avoid : idle);
      break;
    case approach:
      state = first ? idle : (second ? avoid : approach);
      break;
    case avoid:
      state = first ? approach : (second ? idle : avoid);
      break;
  }
  // Each kept mood makes a change likelier. At 12 the second limit is 120, above any draw, so a
  // mood ends by the fourth decision after it began.
  stateTime = state == lastState ? t + 4 : 0;
  lastState = state;
}

void DinoAI::OnFixedUpdate() {
  DinoControl* c = controller.get();
  if (!c || !c->target) return;
  MovementControl();
  // Only a difficulty that shields draws for it, so the authored opponents replay as before.
  if (shieldChance > 0) ReactToStrike();
  // A floater's climb or dive is a command repeated every tick until its flag is cleared; other
  // fighters jump once, and their controller is asked whether they are ducking.
  if (c->isFloater) {
    if (isJumping) {
      c->Jump();
      RandomUnJump();
    } else {
      RandomJump();
    }
    if (isDucking) {
      c->Duck();
      RandomUnDuck();
    } else {
      RandomDuck();
    }
  } else {
    RandomJump();
    if (c->CheckDuck())
      RandomUnDuck();
    else
      RandomDuck();
  }
  RandomAttack();
}

void DinoAI::MovementControl() {
  DinoControl* c = controller.get();
  if (!c || !c->target) return;
  const Transform& own = c->transform();
  // Inside this zone neither Walk nor Stop is sent, whatever the mood.
  const float m = alwaysApproach ? 0.f : 3 * std::fabs(own.localScale.x);
  const float dx = c->target->transform().position().x - own.position().x;
  if (dx > m)
    BasicMove(1);
  else if (dx < -m)
    BasicMove(-1);
}

// The direction is compared with exactly 1, so callers pass 1 for a target to the right and -1 for
// one to the left.
void DinoAI::BasicMove(float moveDirection) {
  DinoControl* c = controller.get();
  if (!c) return;
  switch (state) {
    case approach: {
      c->Walk(moveDirection == 1);
      if (!c->isFloater || !c->target) break;
      const float ty = c->target->transform().position().y;
      const float y = c->transform().position().y;
      const float sy = c->transform().localScale.y;
      // A floater also follows its target's height once they are more than its own vertical scale
      // apart. These calls skip the cool-down flags that RandomJump and RandomDuck test.
      if (ty > y + sy) Jump();
      if (ty < y - sy) Duck();
      break;
    }
    case avoid:
      c->Walk(moveDirection != 1);
      break;
    case idle:
      c->Stop();
      break;
  }
}

void DinoAI::RandomJump() {
  if (!canJump) return;
  // At a tendency of 100 only a draw below 1 out of 500 passes, tried anew each tick; a tendency
  // of 0 can't pass.
  if (jumpTendency / 100 > static_cast<float>(world().random().Range(0, 500))) Jump();
}

void DinoAI::RandomDuck() {
  if (!canDuck) return;
  if (duckTendency / 100 > static_cast<float>(world().random().Range(0, 200))) Duck();
}

void DinoAI::RandomUnDuck() {
  if (!canUnDuck) return;
  if (world().random().Range(0, 100) <= 0) UnDuck();
}

void DinoAI::RandomUnJump() {
  // Gated by the duck flag, as the minimum duck time also bounds a floater's climb.
  if (!canUnDuck) return;
  if (world().random().Range(0, 100) <= 0) UnJump();
}

void DinoAI::RandomAttack() {
  DinoControl* c = controller.get();
  if (!c || !c->target) return;
  // A full skill is spent at once, at any distance and without a draw.
  if (const DinoStats* s = c->stats.get(); s && s->curSkill >= s->skill) {
    c->Skill();
    return;
  }
  const Transform& own = c->transform();
  const Transform& other = c->target->transform();
  // The band and the high or low choice follow the delayed position, while the target's size is
  // read as it is now.
  const Vec3 seen = SeenTargetPosition(*c->target);
  const float d = MeasuredDistance(own, seen);
  const float reach = Reach(own, attackRange, other);
  const bool above = seen.y > own.position().y + 1;
  Random& random = world().random();
  if (d < closeBand * reach) {
    // With aggressiveness 50 and both rates 1 the limit is 10 of 100 per tick here, against 5 in
    // the middle band and 3.5 in the far one. Beyond the far band nothing is drawn.
    if (aggressiveness / 100 * 20 * closeRate * attackRate >
        static_cast<float>(random.Range(0, 100))) {
      if (above)
        c->HitLeft();
      else
        c->HitDown();
    }
  } else if (d < middleBand * reach) {
    if (aggressiveness / 100 * 10 * middleRate * attackRate >
        static_cast<float>(random.Range(0, 100))) {
      if (above)
        c->HitUp();
      else
        c->HitDown();
    }
  } else if (d < farBand * reach) {
    if (aggressiveness / 100 * 7 * farRate * attackRate > static_cast<float>(random.Range(0, 100)))
      c->HitRight();
  }
}

Vec3 DinoAI::SeenTargetPosition(const GameObject& target) {
  const Vec3 now = target.transform().position();
  if (!(reactionDelay > 0)) return now;
  // A new target empties the history, so the old one's positions are never taken for its own.
  if (&target != seenTarget_) {
    seenTarget_ = &target;
    seenCount_ = 0;
  }
  seenHead_ = (seenHead_ + 1) % kHistory;
  seen_[seenHead_] = now;
  seenCount_ = std::min(seenCount_ + 1, kHistory);
  // A delay of 0.3 s at ticks of 0.02 s looks 15 entries back. While fewer are stored the oldest
  // is used, and the buffer limits the delay to 63 ticks.
  const int back =
      std::min(static_cast<int>(reactionDelay / world().fixedDeltaTime() + 0.5f), seenCount_ - 1);
  // Adding kHistory keeps the index from going negative: head 3 and 15 back gives slot 52.
  return seen_[(seenHead_ - back + kHistory) % kHistory];
}

void DinoAI::ReactToStrike() {
  DinoControl* c = controller.get();
  const DinoControl* t = c && c->target ? c->target->GetComponent<DinoControl>() : nullptr;
  if (!t) return;
  bool striking = false;
  for (const Ref<DinoHitter>* h : {&t->head, &t->tail, &t->hand1, &t->hand2, &t->foot1, &t->foot2})
    striking |= *h && (*h)->isActivated();
  // Only the change from no active hitter to some counts as a start. The flag is stored before any
  // return below, so a strike ignored on its first tick isn't considered again later.
  const bool started = striking && !targetStriking_;
  targetStriking_ = striking;
  if (!started || shielding_ || c->CheckDuck()) return;
  const Transform& own = c->transform();
  // Uses the target's present position; the reaction delay applies to attacks only.
  const float d = MeasuredDistance(own, t->transform().position());
  if (d >= farBand * Reach(own, attackRange, t->transform())) return;
  if (static_cast<float>(world().random().Range(0, 1000)) >= shieldChance * 1000) return;
  // Ducks through the controller directly, leaving this class's own duck flags and cool-downs
  // untouched. While shielding_ is set no second release is scheduled.
  c->Duck();
  shielding_ = true;
  Invoke("ReleaseShield", 0.6f);
}

void DinoAI::ReleaseShield() {
  if (!shielding_) return;
  shielding_ = false;
  if (DinoControl* c = controller.get()) c->UnDuck();
}

// The cool-down shrinks as the tendency grows: 1 s at 100, half a second at 200. Only the floater
// branch of OnFixedUpdate reads isJumping.
void DinoAI::Jump() {
  if (DinoControl* c = controller.get()) c->Jump();
  canJump = false;
  isJumping = true;
  ScheduleCool("CoolJump", 100 / jumpTendency);
}

// Two timers start: at a tendency of 100 another duck is allowed after 1 s but standing up only
// after 5 s; at 50 these are 2 s and 2.5 s.
void DinoAI::Duck() {
  if (DinoControl* c = controller.get()) c->Duck();
  canDuck = false;
  canUnDuck = false;
  ScheduleCool("CoolDuck", 100 / duckTendency);
  ScheduleCool("CoolUnDuck", duckTendency / 20);
  isDucking = true;
}

void DinoAI::ScheduleCool(const char* operation, float delay) {
  // A tendency of 0 makes the cool-down endless: the flag then stays down for good.
  if (std::isfinite(delay)) Invoke(operation, delay);
}

void DinoAI::UnDuck() {
  if (DinoControl* c = controller.get()) c->UnDuck();
  isDucking = false;
}

// Sends no command: clearing the flag merely stops OnFixedUpdate from repeating Jump.
void DinoAI::UnJump() {
  isJumping = false;
}

void DinoAI::CoolJump() {
  canJump = true;
}
void DinoAI::CoolDuck() {
  canDuck = true;
}
void DinoAI::CoolUnDuck() {
  canUnDuck = true;
}

// The names given to Invoke and InvokeRepeating have to match the operations registered here, so a
// renamed method needs both changed. The states are accepted in lower and upper case. As a friend
// of DinoAI this struct can reach its private methods.
template <>
void PrivateRegistration<DinoAI>::Register(TypeBuilder<DinoAI>& r) {
  static const std::vector<std::pair<std::string, int>> kStates = {
      {"idle", DinoAI::idle}, {"approach", DinoAI::approach}, {"avoid", DinoAI::avoid},
      {"IDLE", DinoAI::idle}, {"APPROACH", DinoAI::approach}, {"AVOID", DinoAI::avoid}};
  r.Field("controller", &DinoAI::controller)
      .Field("aggressiveness", &DinoAI::aggressiveness)
      .Field("attackRange", &DinoAI::attackRange)
      .Field("duckTendency", &DinoAI::duckTendency)
      .Field("jumpTendency", &DinoAI::jumpTendency)
      .Field("alwaysApproach", &DinoAI::alwaysApproach)
      .EnumField("state", &DinoAI::state, kStates)
      .EnumField("lastState", &DinoAI::lastState, kStates)
      .Field("stateTime", &DinoAI::stateTime)
      .Field("personality", &DinoAI::personality)
      .Field("difficulty", &DinoAI::difficulty)
      .Field("closeBand", &DinoAI::closeBand)
      .Field("middleBand", &DinoAI::middleBand)
      .Field("farBand", &DinoAI::farBand)
      .Field("closeRate", &DinoAI::closeRate)
      .Field("middleRate", &DinoAI::middleRate)
      .Field("farRate", &DinoAI::farRate)
      .Field("attackRate", &DinoAI::attackRate)
      .Field("reactionDelay", &DinoAI::reactionDelay)
      .Field("shieldChance", &DinoAI::shieldChance)
      .Op("ApplyPresets", &DinoAI::ApplyPresets)
      .Op("ReleaseShield", &DinoAI::ReleaseShield)
      .Op("AIState", &DinoAI::AIState)
      .Op("MovementControl", &DinoAI::MovementControl)
      .Op("BasicMove", &DinoAI::BasicMove)
      .Op("RandomJump", &DinoAI::RandomJump)
      .Op("RandomDuck", &DinoAI::RandomDuck)
      .Op("RandomUnDuck", &DinoAI::RandomUnDuck)
      .Op("RandomUnJump", &DinoAI::RandomUnJump)
      .Op("RandomAttack", &DinoAI::RandomAttack)
      .Op("CoolJump", &DinoAI::CoolJump)
      .Op("CoolDuck", &DinoAI::CoolDuck)
      .Op("CoolUnDuck", &DinoAI::CoolUnDuck);
}

CC_COMPONENT(DinoAI) {
  PrivateRegistration<DinoAI>::Register(r);
}

}  // namespace cc
