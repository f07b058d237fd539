/*
 * Moves, shrinks or grows, turns and fades one particle per tick until its life runs out, then
 * hides or destroys it. A spawner reusing one restores its colour before the next update, which
 * reads the opacity to fade from.
 */
#include "fighters/spark.h"

#include <algorithm>
#include <cmath>

#include "platform/render/sprite_renderer.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void Spark::OnStart() {
  if (SpriteRenderer* r = spriteren.get()) alpha_ = r->color.a;
  fresh_ = false;
}

void Spark::Restart() {
  age_ = 0;
  fresh_ = true;
}

void Spark::OnUpdate() {
  if (fresh_) {
    if (SpriteRenderer* r = spriteren.get()) alpha_ = r->color.a;
    fresh_ = false;
  }
  const float dt = world().deltaTime();
  age_ += dt;
  // Also catches a life of zero or less, which the fade below divides by.
  if (!(life > 0) || age_ >= life) {
    if (keep_)
      gameObject().SetActive(false);
    else
      world().Destroy(&gameObject());
    return;
  }
  velocity.y += gravity * dt;
  // Drag 3 with a 0.5 s frame gives -0.5; unclamped, that would reverse the flight.
  velocity = velocity * std::max(0.f, 1.f - drag * dt);
  Transform& t = transform();
  t.SetPosition(t.position() + Vec3(velocity.x * dt, velocity.y * dt, 0));
  const float s = std::max(0.f, t.localScale.x + grow * dt);
  t.localScale = {s, s, 1};
  if (alignToMotion && (velocity.x != 0 || velocity.y != 0))
    t.SetRotation(std::atan2(velocity.y, velocity.x) * 57.2957795f);
  else if (spin != 0)
    t.SetRotation(t.rotation() + spin * dt);
  if (SpriteRenderer* r = spriteren.get()) {
    const float left = 1 - age_ / life;
    // Halfway through, left is 0.5 and the factor 0.5 * 1.5 = 0.75.
    r->color.a = alpha_ * left * (2 - left);  // eases out: bright for most of its flight
  }
}

CC_COMPONENT(Spark) {
  r.Field("life", &Spark::life)
      .Field("gravity", &Spark::gravity)
      .Field("drag", &Spark::drag)
      .Field("grow", &Spark::grow)
      .Field("spin", &Spark::spin)
      .Field("alignToMotion", &Spark::alignToMotion)
      .Field("spriteren", &Spark::spriteren);
}

}  // namespace cc
