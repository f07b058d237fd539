/*
 * Gives scripts one interface to a body whether or not its Box2D counterpart exists. While `body_`
 * is set, reads and velocity changes go to it; before that, velocities wait in fields and the pose
 * comes from the transform. Forces are gathered here for the next step, while impulses change the
 * velocity at once. Non-finite input is logged and dropped, and finite input is clamped before it
 * is used.
 */
#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/physics/physics2d.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

// The range applies to loaded values only; code can still write these public fields directly,
// which is why AddImpulse checks the mass again.
CC_COMPONENT(Rigidbody2D) {
  const Within range{Physics2D::kMaxExtent};
  r.Field("mass", &Rigidbody2D::mass, range)
      .Field("gravityScale", &Rigidbody2D::gravityScale, range)
      .Field("isKinematic", &Rigidbody2D::isKinematic)
      .Field("simulated", &Rigidbody2D::simulated)
      .Field("freezeRotation", &Rigidbody2D::freezeRotation)
      .Field("linearDamping", &Rigidbody2D::linearDamping, range);
}

namespace {
bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

void ReportBadValue(const Rigidbody2D& rb, const char* what) {
  Physics2D::ReportContentError(rb, std::string(what) + " is not a finite vector; ignored");
}

// Far beyond anything a fight does, and far from where Box2D's float arithmetic overflows.
Vec2 Bounded(Vec2 v, float limit) {
  return {std::clamp(v.x, -limit, limit), std::clamp(v.y, -limit, limit)};
}
// Leaves headroom in a float: divided by the smallest mass, 0.001, it gives 1e33, still below the
// limit of about 3.4e38.
constexpr float kMaxForce = 1e30f;
}  // namespace

void Rigidbody2D::OnCreate() {
  physics_ = world().findSystem<Physics2D>();
  if (physics_) physics_->AddBody(*this);
}

void Rigidbody2D::OnDestroy() {
  if (physics_) physics_->RemoveBody(*this);
  physics_ = nullptr;
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!Finite(v)) return ReportBadValue(*this, "velocity");
  v = Bounded(v, Physics2D::kMaxSpeed);
  // Box2D ignores a velocity set on a static body, so the value is kept in the field instead.
  if (body_ && body_->GetType() != b2_staticBody)
    body_->SetLinearVelocity({v.x, v.y});
  else
    velocity_ = v;
}

// Both sources hold radians per second; degrees exist only at this interface.
float Rigidbody2D::angularVelocity() const {
  return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * mathf::kRad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return ReportBadValue(*this, "angular velocity");
  degreesPerSecond = std::clamp(degreesPerSecond, -1e6f, 1e6f);
  if (body_)
    body_->SetAngularVelocity(degreesPerSecond * mathf::kDeg2Rad);
  else
    angularVelocity_ = degreesPerSecond * mathf::kDeg2Rad;
}

void Rigidbody2D::AddForce(Vec2 force) {
  if (!Finite(force)) return ReportBadValue(*this, "force");
  // Clamping the sum as well as each force keeps repeated calls from growing to infinity.
  pendingForce_ = Bounded(pendingForce_ + Bounded(force, kMaxForce), kMaxForce);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
  if (!Finite(impulse)) return ReportBadValue(*this, "impulse");
  if (isKinematic) return;  // nothing pushes a kinematic body
  // An unusable mass counts as 1: an impulse of 6 adds 3 to the speed at mass 2, but 6 at mass 0.
  const float m = std::isfinite(mass) && mass >= Physics2D::kMinMass ? mass : 1.f;
  impulse = Bounded(impulse, kMaxForce);
  if (!body_) {
    velocity_ = Bounded(velocity_ + impulse / m, Physics2D::kMaxSpeed);
    return;
  }
  if (physics_) physics_->ApplyKinematic(*this);  // the field may have been written directly
  // Also while not simulated: the velocity then waits in the body.
  const b2Vec2 v = body_->GetLinearVelocity();
  const b2Vec2 sum = v + (1.f / m) * b2Vec2(impulse.x, impulse.y);
  const Vec2 after = Bounded({sum.x, sum.y}, Physics2D::kMaxSpeed);
  body_->SetLinearVelocity({after.x, after.y});
  body_->SetAwake(true);
}

void Rigidbody2D::SetKinematic(bool kinematic) {
  // The field is set first because ApplyKinematic receives nothing but the body to read the new
  // state from.
  isKinematic = kinematic;
  if (physics_) physics_->ApplyKinematic(*this);
}

void Rigidbody2D::SetSimulated(bool on) {
  simulated = on;
  if (physics_) physics_->ApplySimulated(*this);
}

// With a body this is the Box2D pose, so a transform moved by a script shows here only after the
// next step has synced it.
Vec2 Rigidbody2D::position() const {
  if (!body_) return transform().position().xy();
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  if (!body_) return transform().rotation();
  return body_->GetAngle() * mathf::kRad2Deg;
}

bool Rigidbody2D::IsAwake() const {
  return body_ ? body_->IsAwake() : false;
}

}  // namespace cc
