#pragma once
// A fighter's statistics: authored combat numbers, health, pain, skill meter and combo, and the
// measurements of its drawn size that the cameras read. It turns a landed hit into lost health
// and pain, builds combos and the skill meter, and cools the skill down. Death is the
// controller's decision (curHp <= 0).
#include <string>

#include "platform/asset.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render/sprite.h"

namespace cc {

class DinoSound;
template <class T>
struct PrivateRegistration;

class DinoStats : public Component {
 public:
  // Identity and presentation.
  std::string fighterName;       // shown on the health bar and in menus
  Asset<Sprite> dinoHead;        // portrait
  Color colorTheme{0, 0, 0, 0};  // colour of the name text

  // Combat settings.
  float maxHp = 1000;                 // full health
  float hpRegen = 0;                  // health added once a second
  float attack = 50;                  // base damage of a strike, scaled per hitbox
  float defense = 10;                 // subtracted from every incoming damage
  float speed = 8;                    // top walking speed, units/s; a floater's vertical cap too
  float animSpeed = 1;                // playback speed of the animation controller
  float acceleration = 0.5f;          // walking force factor; derived from mass at creation
  float jumpForce = 5;                // a floater's thrust factor; derived from mass at creation
  float shieldBonus = 10;             // extra defence while shielding
  float shieldEnduranceBonus = 1.5f;  // extra pain endurance while shielding
  float stunEndurance = 0;            // percent by which stun times are shortened
  float painEndurance = 0;            // subtracted from every incoming pain
  float skill = 100;                  // skill meter capacity
  float skillCooldown = 3;            // seconds after a skill before the next one
  float force = 1;                    // push strength of strikes
  Ref<DinoSound> soundManager;        // optional

  // In-fight state.
  bool isShielding = false;
  float pain = 0;      // accumulated pain, fed to the "painIndex" parameter
  float curHp = 1;     // maxHp from the first tick; may go below 0
  float curSkill = 0;  // 0 .. skill
  float curCombo = 0;  // hits in the current combo
  bool isSkillCool = true;

  // Drawn size at creation (world units), read by the cameras.
  float yHeight = 0;
  float rightmostXPosition = 0;
  float leftmostXPosition = 0;

  // What the latest TakeDamage did, for the hit trace of the attacker.
  struct HitOutcome {
    float damage = 0;  // health lost
    float pain = 0;    // pain added
    bool shielded = false;
    bool applied = false;   // false: the fighter was already at 0 health or less
    const char* part = "";  // what struck: "head", "tail", "hand1" … "foot2", "projectile"
  };
  const HitOutcome& lastHit() const { return lastHit_; }
  // Blows taken since the first tick, applied or not (a new lastHit() shows as a new count).
  int hitsTaken() const { return hitsTaken_; }

  void OnCreate() override;
  void OnStart() override;

  // `part`: what struck (a string literal; kept as the last hit's).
  void TakeDamage(float damage, float painIndex, const char* part = "");
  void AddCombo();
  void UseSkill();
  void CurePain();  // animation hook
  void ChangeBound();

 private:
  friend struct PrivateRegistration<DinoStats>;
  void CountSkill();
  void Regen();
  void StartCountdown();

  float comboCountdown = 0;  // whole seconds left before the combo resets
  float counterSkill = 0;    // cool-down counted so far, in steps of 0.1 s
  Bounds creationBox_;       // the drawn extent at creation
  HitOutcome lastHit_;
  int hitsTaken_ = 0;
};

}  // namespace cc
