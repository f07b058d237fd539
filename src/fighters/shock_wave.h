#pragma once
// The expanding, fading ring a landed hit leaves at the striking body part or projectile. The
// hit sets maxSize from the strike's strength, so a harder hit gives a larger, longer ring.
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class SpriteRenderer;
template <class T>
struct PrivateRegistration;

class ShockWave : public Component {
 public:
  float maxSize = 3;              // scale at which the ring is removed
  float enlargeSpeed = 0.1f;      // scale added per step (a step every 0.01 s)
  Ref<SpriteRenderer> spriteren;  // the ring's drawing

  void OnStart() override;
  void StartEffect();

  // A copy of model (a ring template with a ShockWave) at the pose of at, under parent, grown
  // up to maxSize. Shared by every kind of hit so the rings of strikes and projectiles match.
  // A ring of the same model that has finished under the same parent is shown again instead
  // of a new copy: a fight's hits then create no objects once the first rings exist.
  static void Spawn(const GameObject& model, const Transform& at, Transform* parent, float maxSize);

 private:
  friend struct PrivateRegistration<ShockWave>;
  void Effect();
  float fadeStep = 0;
  float fade = 1;
  bool started_ = false;
  ObjectId model_;  // the template this ring was spawned from; none: removed when done
};

}  // namespace cc
