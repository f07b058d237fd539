#pragma once
// What a player sees of a landed hit besides the shock wave: sparks coloured by the kind of hit
// (plain, on the shield, from a skill), a short tint of the struck fighter, a shake of the view
// on heavy hits and knock-outs, and dust where a fighter lands. One per fight scene; the hits
// and landings report to it. Presentation only: it draws from its own sequence, never from the
// fight's random, touches neither game time nor any body, and shakes the picture through the
// camera's view offset, not the camera's transform that the followers read.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class Camera;
class DinoStats;
class SpriteRenderer;
class World;

class HitFeedback : public Component {
 public:
  enum class Kind { Normal, Shielded, Skill };
  // The animator state in which a fighter's blows are its skill's (every fighter controller
  // has one by this name).
  static constexpr const char* kSkillState = "Skill";

  Ref<GameObject> spark;  // template: a white streak with a Spark, tinted by the kind
  Ref<GameObject> burst;  // optional template: a white glow at the point of the hit
  Ref<GameObject> dust;   // optional template: one puff of landing dust
  Color normalColor{1, 0.78f, 0.3f, 1};  // sparks of a plain hit
  Color shieldColor{0.5f, 0.85f, 1, 1};  // sparks of a hit taken on the shield
  Color skillColor{1, 0.4f, 0.9f, 1};    // sparks of a skill's blow
  int sparks = 7;                        // streaks of a plain hit
  int heavySparks = 13;                  // streaks of a heavy hit or a knock-out
  float sparkSpeed = 7;                  // units/s, the fastest streak's start
  float heavyDamage = 45;                // health lost from which a blow is heavy
  Color hitTint{1, 0.45f, 0.4f, 1};      // the struck fighter's tint at the flash's start
  Color shieldTint{0.6f, 0.8f, 1, 1};    // the same for a blow on the shield
  float flashTime = 0.14f;               // seconds the tint takes to fade
  float heavyShake = 0.12f;              // units the view moves at most on a heavy hit
  float heavyShakeTime = 0.22f;          // seconds of it
  float knockOutShake = 0.3f;            // the same for a knock-out
  float knockOutShakeTime = 0.55f;
  int dustPuffs = 4;   // puffs of one landing
  Ref<Camera> camera;  // the shaken view; the main camera when unset
  // Copies of each particle template made as the fight opens and shown again and again; when
  // all of one template's are flying, the one shown longest ago starts over. So a fight's hits
  // create no objects at all. 0: none made ahead, as many as ever fly at once are made as
  // needed (and kept). At most kMostCopies.
  int particlesPerTemplate = 48;
  static constexpr int kMostCopies = 256;

  // What the latest reported hit was judged, for tests and diagnostics.
  struct Judged {
    Kind kind = Kind::Normal;
    bool heavy = false;
    bool knockOut = false;
  };
  const Judged& lastHit() const { return last_; }
  int hitsSeen() const { return hits_; }
  int landingsSeen() const { return landings_; }

  // A blow at `at` took effect on `victim` (its lastHit() says how), struck by `attacker` (the
  // fighter or a projectile's thrower; may be null). Nothing happens without a HitFeedback in
  // the scene.
  static void HitLanded(World& world, Vec3 at, DinoStats& victim, const GameObject* attacker);
  // A fighter's feet came down on the ground at `feet`.
  static void Landed(World& world, Vec3 feet);

  void OnStart() override;
  void OnLateUpdate() override;

 private:
  struct Flash {
    Ref<GameObject> fighter;
    std::vector<Ref<SpriteRenderer>> parts;
    std::vector<Color> base;     // each part's own colour, as the animation last set it
    std::vector<Color> written;  // what the flash last wrote, to tell the animation's changes
    Color tint;
    float left = 0;
  };

  // A copy of model at `at`, turned by degrees: one of the particles that finished, shown
  // again, a new one while fewer than particlesPerTemplate exist (kept for later in turn), or
  // else the one of them shown longest ago, started over.
  GameObject* Show(const GameObject& model, Vec3 at, float degrees);
  void KeepCopies(const GameObject* model);
  void OnHit(Vec3 at, DinoStats& victim, const GameObject* attacker);
  void OnLanding(Vec3 feet);
  void StartFlash(GameObject& fighter, Color tint);
  void StepFlash(Flash& f, float dt);
  void StepShake(float dt);
  float Next();  // the effects' own sequence, 0 … 1

  static constexpr double kSettleTime = 0.5;  // seconds after the start without dust
  double startTime_ = 0;
  Judged last_;
  int hits_ = 0, landings_ = 0;
  uint32_t sequence_ = 0x2545f491u;
  std::array<Flash, 4> flashes_;
  struct Kept {
    ObjectId model;
    Ref<GameObject> object;
    double shownAt = 0;
  };
  // Room for the biggest fighter's drawings in every flash, so a flash never grows a list.
  static constexpr size_t kFlashParts = 64;
  std::vector<Kept> kept_;  // every particle shown, by its template
  float shakeAmp_ = 0, shakeLeft_ = 0, shakeTime_ = 0, shakeAge_ = 0;
};

}  // namespace cc
