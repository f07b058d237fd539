#pragma once
// The training lab's dummy: the fighter opposite the player, and what it does. Stand: nothing.
// Shield: ducks behind its shield all the time. Jump: jumps once every jumpPeriod, as a
// player taps the stick up (a flier climbs for jumpBurst of it and sinks again). Computer: the
// computer opponent plays it at the chosen difficulty. Playback: the commands recorded for it play
// in a loop.
//
// Recording: while it runs the player's own controls (touch, keys, pad) steer the dummy instead
// of the player's fighter, for at most DummySequence::kMaxSeconds; then the controls go back
// and the dummy plays the recording.
#include <string>
#include <vector>

#include "fighters/fighter_command_observer.h"
#include "lab/dummy_sequence.h"
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class DinoControl;
class JoystickController;
class Text;
template <class T>
struct PrivateRegistration;

class LabDummy : public Component, public FighterCommandObserver {
 public:
  enum class Mode { Stand, Shield, Jump, Computer, Playback };
  static constexpr int kModes = 5;

  // Captions of the modes in the order above, and the computer's difficulties (names of the
  // AI presets) with their captions.
  std::vector<std::string> modeLabels{"STAND", "SHIELD", "JUMP", "COMPUTER", "PLAYBACK"};
  std::vector<std::string> difficulties{"easy", "normal", "hard", "boss"};
  std::vector<std::string> difficultyLabels{"EASY", "NORMAL", "HARD", "BOSS"};
  std::string difficultyKey = "DuelDifficulty";  // stored difficulty the lab starts with
  Ref<JoystickController> playerControls;        // the player's touch controls (keys follow them)
  std::vector<Ref<Text>> modeTexts;  // where the mode's caption shows (the HUD, the panel)
  Ref<Text> difficultyText;
  Ref<Text> recordText;  // the record button's caption
  std::string recordCaption = "RECORD DUMMY";
  std::string stopCaption = "STOP RECORDING";
  float jumpBurst = 0.35f;  // seconds a flier climbs in each jump
  float jumpPeriod = 1.2f;  // seconds from one of its climbs to the next

  // The fighters, once the lab has them on stage.
  void Attach(DinoControl& dummy, DinoControl& player);

  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

  Mode mode() const { return mode_; }
  void SetMode(Mode mode);
  void NextMode();
  void PreviousMode();
  const std::string& difficulty() const;
  void NextDifficulty();
  void PreviousDifficulty();
  // Starts a recording, or ends the one running.
  void Record();
  bool recording() const { return sequence_.recording(); }
  const DummySequence& sequence() const { return sequence_; }
  // From the start of the loop again (the lab's reset).
  void Restart();

  void OnFighterCommand(FighterCommand command) override;

 private:
  friend struct PrivateRegistration<LabDummy>;
  DinoControl* dummy() const;
  void StopRecording();
  void ApplyComputer();
  void Refresh();
  void Trace(const char* what);

  DummySequence sequence_;
  Mode mode_ = Mode::Stand;
  int difficulty_ = 1;
  bool attached_ = false;
  Ref<DinoControl> dummy_, player_;
  double recordStart_ = 0, playStart_ = 0;
  bool labelsDirty_ = true;
};

}  // namespace cc
