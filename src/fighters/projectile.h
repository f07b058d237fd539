#pragma once
// A thrown weapon. The thrower's Throw copies its held model, mirrors the copy to its facing and
// calls Throw on the copy, which then flies under physics, hurts, pushes and stuns the first
// fighter it touches (every one, if everlasting), leaves a shock wave and vanishes: it fades
// out after a hit, or is put away 3 s after the throw. A copy put away waits, hidden, under
// its parent to be thrown again (Rearm), so a fight's throws create no objects after the first.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class Rigidbody2D;
class TrailRenderer;
class Transform;
template <class T>
struct PrivateRegistration;

class Projectile : public Component {
 public:
  Ref<TrailRenderer> trail;           // drawn only while active
  Ref<Rigidbody2D> body;              // added at the throw when missing
  Ref<GameObject> thrower;            // the fighter that owns the model
  bool activated = false;             // can hit
  float throwPower = 5;               // launch impulse per unit of the thrower's x scale
  float rotation = 0;                 // degrees of tilt applied once at the launch
  bool isThrownWeapon = false;        // marks a thrown copy
  Ref<GameObject> shockwaveModel;     // optional hit effect
  Ref<Transform> shockwaveContainer;  // parent of spawned shock waves
  float attack = 100;                 // damage handed to TakeDamage
  float force = 3;                    // horizontal knock-back impulse
  float painIndex = 1;                // pain handed to TakeDamage; also sizes the shock wave
  float lockTime = 3;                 // stun seconds handed to the victim's Lock
  bool everlasting = false;           // keeps flying and hitting after a hit
  float timeDespawn = 1;              // fade-out seconds after a hit

  void OnTriggerEnter(Collider2D& other) override;

  void Throw();
  void Activate();
  void Deactivate();

  // A copy of model put away under parent, ready to be thrown again; nullptr if there is none.
  // Copies whose model is gone (their thrower left the fight) are removed on the way.
  static Projectile* Spent(const GameObject& model, Transform& parent);
  // Marks this copy as thrown from model, so it is put away rather than removed when done.
  void ThrownFrom(const GameObject& model) { model_ = model.id(); }
  // Back to the state of a fresh copy of model at position and rotation (degrees), hidden.
  void Rearm(const GameObject& model, Vec3 position, float rotation);

 private:
  friend struct PrivateRegistration<Projectile>;
  void FadeOut();
  void SelfDestruct();
  void PutAway();
  ObjectId model_;  // the held model this copy was thrown from; none: removed when done
  Ref<GameObject> previousTarget;  // last fighter an everlasting projectile scored a combo on

  // A fighter is made of several colliders (body, soles, hitboxes), and an everlasting
  // projectile passing through it enters each of them in turn: the first one entered is the
  // hit, the others on the same pass are not. A pass lasts while entries into that fighter keep
  // coming less than kPassGap apart.
  struct Pass {
    Ref<GameObject> victim;
    ObjectId first;   // the collider the pass's hit came through
    double last = 0;  // time of the pass's latest entry
  };
  static constexpr double kPassGap = 0.25;
  bool ContinuesPass(GameObject& victim, const Collider2D& entered);
  Pass passes_[4];
};

}  // namespace cc
