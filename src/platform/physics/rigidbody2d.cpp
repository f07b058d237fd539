#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/log.h"
#include "platform/physics/physics2d.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

CC_COMPONENT(Rigidbody2D) {
  r.Field("mass", &Rigidbody2D::mass)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("isKinematic", &Rigidbody2D::isKinematic)
      .Field("simulated", &Rigidbody2D::simulated)
      .Field("freezeRotation", &Rigidbody2D::freezeRotation)
      .Field("linearDamping", &Rigidbody2D::linearDamping);
}

namespace {
bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

void ReportBadValue(const Rigidbody2D& rb, const char* what) {
  Physics2D::ReportContentError(rb, std::string(what) + " is not a finite vector; ignored");
}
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
  if (body_ && body_->GetType() != b2_staticBody)
    body_->SetLinearVelocity({v.x, v.y});
  else
    velocity_ = v;
}

float Rigidbody2D::angularVelocity() const {
  return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * mathf::kRad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return ReportBadValue(*this, "angular velocity");
  if (body_)
    body_->SetAngularVelocity(degreesPerSecond * mathf::kDeg2Rad);
  else
    angularVelocity_ = degreesPerSecond * mathf::kDeg2Rad;
}

void Rigidbody2D::AddForce(Vec2 force) {
  if (!Finite(force)) return ReportBadValue(*this, "force");
  pendingForce_ += force;
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
  if (!Finite(impulse)) return ReportBadValue(*this, "impulse");
  if (isKinematic) return;  // nothing pushes a kinematic body
  const float m = std::isfinite(mass) && mass > 0 ? mass : 1.f;
  if (!body_) {
    velocity_ += impulse / m;
    return;
  }
  if (physics_) physics_->ApplyKinematic(*this);  // the field may have been written directly
  // Also while not simulated: the velocity then waits in the body.
  const b2Vec2 v = body_->GetLinearVelocity();
  body_->SetLinearVelocity(v + (1.f / m) * b2Vec2(impulse.x, impulse.y));
  body_->SetAwake(true);
}

void Rigidbody2D::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (physics_) physics_->ApplyKinematic(*this);
}

void Rigidbody2D::SetSimulated(bool on) {
  simulated = on;
  if (physics_) physics_->ApplySimulated(*this);
}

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
