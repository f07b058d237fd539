#include "fighters/dino_ai.h"

#include <cmath>

#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "platform/math.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void DinoAI::OnStart() {
  if (!controller) controller = GetComponent<DinoControl>();
  aggressiveness = mathf::Clamp(aggressiveness, 0, 100);
  InvokeRepeating("AIState", 0, 1);
}

void DinoAI::AIState() {
  // The engine's timers also run for a disabled component; a disabled opponent does nothing.
  if (!enabled) return;
  if (alwaysApproach) {
    state = approach;
    return;
  }
  const float a = aggressiveness, t = stateTime;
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
  stateTime = state == lastState ? t + 4 : 0;
  lastState = state;
}

void DinoAI::OnFixedUpdate() {
  DinoControl* c = controller.get();
  if (!c || !c->target) return;
  MovementControl();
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
  const float m = alwaysApproach ? 0.f : 3 * std::fabs(own.localScale.x);
  const float dx = c->target->transform().position().x - own.position().x;
  if (dx > m)
    BasicMove(1);
  else if (dx < -m)
    BasicMove(-1);
}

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
  if (const DinoStats* s = c->stats.get(); s && s->curSkill >= s->skill) {
    c->Skill();
    return;
  }
  const Transform& own = c->transform();
  const Transform& other = c->target->transform();
  const float sx = own.localScale.x;
  // The signed scale is meant: a fighter facing right measures itself 3·|sx| farther away.
  const float d = Vec3::Distance(other.position(), own.position()) - 3 * sx;
  const float reach = std::fabs(sx) * attackRange + std::fabs(other.localScale.x) / 6;
  const bool above = other.position().y > own.position().y + 1;
  Random& random = world().random();
  if (d < 3 * reach) {
    if (aggressiveness / 100 * 20 > static_cast<float>(random.Range(0, 100))) {
      if (above)
        c->HitLeft();
      else
        c->HitDown();
    }
  } else if (d < 5 * reach) {
    if (aggressiveness / 100 * 10 > static_cast<float>(random.Range(0, 100))) {
      if (above)
        c->HitUp();
      else
        c->HitDown();
    }
  } else if (d < 7.5f * reach) {
    if (aggressiveness / 100 * 7 > static_cast<float>(random.Range(0, 100))) c->HitRight();
  }
}

void DinoAI::Jump() {
  if (DinoControl* c = controller.get()) c->Jump();
  canJump = false;
  isJumping = true;
  ScheduleCool("CoolJump", 100 / jumpTendency);
}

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
