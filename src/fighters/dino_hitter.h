#pragma once
// One hitbox of a fighter: a trigger collider on a body part that, while armed by the attack
// clips, turns its first contact with an opponent into a landed hit (combo for the attacker,
// damage and pain for the victim, a sideways push, a shock wave).
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class DinoStats;
class TrailRenderer;
template <class T>
struct PrivateRegistration;

class DinoHitter : public Component {
 public:
  Ref<DinoStats> stats;                // the attacking fighter's statistics
  Ref<GameObject> self;                // the attacking fighter's root, with its DinoControl
  Ref<TrailRenderer> trail;            // optional: drawn while armed
  float damageMultiplier = 1;          // this body part's damage factor
  float forceMultiplier = 0;           // push and pain factor; 0: no push, no pain
  float painIndex = 1;                 // strength of the current strike, set by every Activate
  Ref<GameObject> shockwaveModel;      // optional template of the hit effect
  Ref<GameObject> shockwaveContainer;  // parent of spawned shock waves (the fighter's container)

  bool isActivated() const { return activated; }

  void OnStart() override;
  void OnTriggerEnter(Collider2D& other) override;

  void Activate(float pain);
  void Deactivate();

 private:
  friend struct PrivateRegistration<DinoHitter>;
  const char* PartName() const;
  bool activated = false;
};

}  // namespace cc
