#pragma once
// A 2D rigid body: the simulated part of an object. Colliders on this object and on its
// descendants (down to the next Rigidbody2D) become fixtures of the body; the body writes its
// pose back to the object's transform after every physics step, and a transform moved by a
// script or an animation carries the body along at the next step. Like `simulated` false, a
// disabled component or an inactive object takes the body and its colliders out.
#include "platform/component.h"
#include "platform/math.h"

class b2Body;

namespace cc {

class Physics2D;

class Rigidbody2D final : public Component {
 public:
  float mass = 1;          // kg; must be positive
  float gravityScale = 1;  // multiplies the world's gravity; 0 floats, negative rises
  // Moved by its transform and velocity only; pushes dynamic bodies, is never pushed, and
  // (as in Box2D) has no contacts with static colliders or other kinematic bodies.
  bool isKinematic = false;
  bool simulated = true;        // false: the body and its colliders leave the simulation
  bool freezeRotation = false;  // the body never turns
  float linearDamping = 0;      // 1/s; slows the body down like air drag

  Vec2 velocity() const;  // units per second
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  // Continuous: every call until the next physics step adds up, and the sum acts over that step.
  void AddForce(Vec2 force);
  // Instantaneous: changes the velocity at once by impulse / mass.
  void AddImpulse(Vec2 impulse);
  void SetKinematic(bool kinematic);
  void SetSimulated(bool on);
  Vec2 position() const;   // world, of the body's origin (its object's position)
  float rotation() const;  // world, degrees
  bool IsAwake() const;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  friend class Physics2D;
  Physics2D* physics_ = nullptr;
  b2Body* body_ = nullptr;
  // Stand-ins while no simulated body exists yet.
  Vec2 velocity_;
  float angularVelocity_ = 0;
  Vec2 pendingForce_;
  // Pose of the transform as it was after the last sync, to tell script moves from our own.
  Vec2 syncedPosition_;
  float syncedRotation_ = 0;
  // The Box2D pose as it was after the last sync, to write back only what the step moved.
  float bodyPose_[3] = {0, 0, 0};
  // Body-space matrix of the object's own scale (and mirroring), refreshed every step.
  float frame_[6] = {1, 0, 0, 1, 0, 0};
  bool massDirty_ = true;
  bool refixture_ = false;  // every fixture is rebuilt at the next step (after a type change)
  bool reported_ = false;   // a position beyond the range was logged
};

}  // namespace cc
