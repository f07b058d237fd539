#pragma once
// The training lab's scene: its two fighters (the player's and the dummy, put on stage by the
// duel rosters' showers), the lab session that keeps the fight out of the player's records and
// runs its clock, and every control of the lab, on its buttons and on keys and a pad:
//
//   control                 keys   pad
//   pause / play            P      right trigger
//   one frame on            N      left trigger
//   0.25x, 0.5x, 1x         1 2 3  right stick press steps through them
//   hitboxes on / off       H      left stick press
//   reset the fighters      R      (options panel)
//   refill health, meters   F      (options panel)
//   auto refill on / off    T      (options panel)
//   dummy's mode            M      (options panel)
//   record the dummy        C      (options panel)
//   options panel           O      Back
//   leave (or close panel)  Esc    Start, B on the panel
//
// The options panel holds every control as a button, so a pad reaches them all through the
// interface's own navigation; the fight stands still while it is up.
//
// Rules of the lab: nobody is knocked out for long (a fighter down gets up after reviveDelay,
// whole); with auto refill on, health comes back once a fighter has taken no blow for
// refillDelay, the skill meters stay full and no blow knocks out. The readout shows the last
// blow landed (its part, health taken, pain added) and the running combo.
#include <array>
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class DinoControl;
class HitboxOverlay;
class LabDummy;
class LabSession;
class SceneChanger;
class Text;
template <class T>
struct PrivateRegistration;

class LabManager : public Component {
 public:
  Ref<Component> playerShower;  // DuelCharacterShower of the player's side
  Ref<Component> dummyShower;   // and of the dummy's
  Ref<LabDummy> dummy;
  Ref<HitboxOverlay> overlay;
  Ref<SceneChanger> sceneChanger;
  std::string leaveScene = "Menu";
  Ref<GameObject> optionsPanel;  // every control as a button; the back key closes it

  bool autoRefill = true;
  float refillDelay = 1;  // seconds of game time without a blow before health comes back
  float reviveDelay = 2;  // seconds a knocked-out fighter stays down

  Ref<Text> pauseText;  // the pause button's caption
  std::string pauseCaption = "PAUSE";
  std::string playCaption = "PLAY";
  Ref<Text> speedText;
  Ref<Text> refillText;
  std::string refillOnCaption = "AUTO REFILL ON";
  std::string refillOffCaption = "AUTO REFILL OFF";
  Ref<Text> readout;
  std::string readoutEmpty = "Land a blow to see it here";

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

  // --- the controls ---
  void TogglePause();
  void StepFrame();
  void SetSpeed(float speed);
  void NextSpeed();
  void ToggleOverlay();
  void Reset();
  void Refill();
  void ToggleAutoRefill();
  void ToggleOptions();
  // To another scene (the lab's fighter or arena page, the menu), the clock running again first.
  void GoTo(std::string scene);
  void Leave();

  DinoControl* player() const;
  DinoControl* dummyFighter() const;

 private:
  friend struct PrivateRegistration<LabManager>;
  struct Side {
    Ref<DinoControl> fighter;
    Vec3 start;
    int hitsSeen = 0;
    double lastHit = -1e9;  // game time of the last blow taken
    double downSince = -1;  // game time of the knock-out, or -1
  };
  DinoControl* ShownFighter(size_t side);
  void Attach();
  void ReadKeys();
  void Watch(Side& side);
  void Revive(Side& side);
  void ShowHit(const Side& victim);
  void RefreshLabels();

  LabSession* session_ = nullptr;
  std::array<Side, 2> sides_;            // 0 the player's, 1 the dummy
  std::array<bool, 2> showerRefused_{};  // its shower is not a roster shower
  bool attached_ = false;
  bool labelsDirty_ = true;
  float shownCombo_ = -1;
  std::string lastPart_;
  float lastDamage_ = 0, lastPain_ = 0;
  bool anyHit_ = false;
  bool rightTrigger_ = false, leftTrigger_ = false;
  bool pausedBeforeOptions_ = false;
};

}  // namespace cc
