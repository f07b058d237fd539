/*
 * Drives the training dummy by its mode: OnUpdate turns the mode into commands for the fighter
 * each frame, or leaves the fighter to its DinoAI. Recording lends the player's controls to the
 * dummy and listens to it as its command observer; the commands go into sequence_, and
 * OnLateUpdate closes each frame. Label changes only set labelsDirty_, and Refresh writes the
 * texts late in the frame. Until Attach supplies the fighters, a mode can be chosen but moves
 * nobody.
 */
#include "lab/lab_dummy.h"

#include <algorithm>
#include <cmath>

#include "fight/joystick_controller.h"
#include "fighters/dino_ai.h"
#include "fighters/dino_control.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace cc {

namespace {
const char* ModeName(LabDummy::Mode m) {
  switch (m) {
    case LabDummy::Mode::Stand:
      return "stand";
    case LabDummy::Mode::Shield:
      return "shield";
    case LabDummy::Mode::Jump:
      return "jump";
    case LabDummy::Mode::Computer:
      return "computer";
    case LabDummy::Mode::Playback:
      return "playback";
  }
  // Reached only by a value outside the enum.
  return "stand";
}
}  // namespace

// A stored name that isn't in difficulties leaves the index as it was. SetMode runs again at the
// end because a mode chosen earlier had no fighter to act on.
void LabDummy::Attach(DinoControl& dummy, DinoControl& player) {
  dummy_ = &dummy;
  player_ = &player;
  attached_ = true;
  const std::string stored = world().prefs().GetString(difficultyKey);
  for (size_t i = 0; i < difficulties.size(); ++i)
    if (difficulties[i] == stored) difficulty_ = static_cast<int>(i);
  // Guards against a list shorter than the index. With an empty list, difficulty() still answers
  // with an empty string.
  if (difficulty_ >= static_cast<int>(difficulties.size())) difficulty_ = 0;
  SetMode(mode_);
}

DinoControl* LabDummy::dummy() const {
  return dummy_.get();
}

// Returns a reference, so the fallback for a bad index is static and outlives the call.
const std::string& LabDummy::difficulty() const {
  static const std::string kNone;
  return difficulty_ >= 0 && difficulty_ < static_cast<int>(difficulties.size())
             ? difficulties[static_cast<size_t>(difficulty_)]
             : kNone;
}

void LabDummy::SetMode(Mode mode) {
  // Playback needs something recorded; without it the dummy stands.
  if (mode == Mode::Playback && !sequence_.playable()) mode = Mode::Stand;
  // Must come before mode_ is set: StopRecording may switch to Playback itself, and the mode asked
  // for has to win.
  if (sequence_.recording()) StopRecording();
  mode_ = mode;
  labelsDirty_ = true;
  DinoControl* d = dummy();
  if (!d) return;
  if (auto* ai = d->GetComponent<DinoAI>()) {
    // In the other modes the AI must be off, or its commands would mix with those given here.
    ai->enabled = mode_ == Mode::Computer;
    if (ai->enabled) ApplyComputer();
  }
  // Releases what the previous mode left held, such as the duck of Shield.
  d->Stop();
  d->UnDuck();
  if (mode_ == Mode::Playback) Restart();
  Trace("mode");
}

// The order matters: the name is set before ApplyPresets is called, and aggressiveness after it so
// that a preset can't replace it.
void LabDummy::ApplyComputer() {
  DinoControl* d = dummy();
  auto* ai = d ? d->GetComponent<DinoAI>() : nullptr;
  if (!ai) return;
  ai->difficulty = difficulty();
  ai->ApplyPresets();
  // As in a duel against the computer: it always comes for the player.
  ai->aggressiveness = 100;
}

// Wraps round: Playback is 4, and (4 + 1) % 5 is 0, Stand.
void LabDummy::NextMode() {
  SetMode(static_cast<Mode>((static_cast<int>(mode_) + 1) % kModes));
}

// Adding kModes first keeps the value from going negative: Stand gives (0 + 5 - 1) % 5 = 4,
// Playback.
void LabDummy::PreviousMode() {
  SetMode(static_cast<Mode>((static_cast<int>(mode_) + kModes - 1) % kModes));
}

void LabDummy::NextDifficulty() {
  const int n = static_cast<int>(difficulties.size());
  // An empty list would make the remainder below a division by zero.
  if (n == 0) return;
  difficulty_ = (difficulty_ + 1) % n;
  labelsDirty_ = true;
  // In other modes the choice just waits, since SetMode applies it on entering Computer.
  if (mode_ == Mode::Computer) ApplyComputer();
  Trace("difficulty");
}

void LabDummy::PreviousDifficulty() {
  const int n = static_cast<int>(difficulties.size());
  if (n == 0) return;
  difficulty_ = (difficulty_ + n - 1) % n;
  labelsDirty_ = true;
  if (mode_ == Mode::Computer) ApplyComputer();
  Trace("difficulty");
}

void LabDummy::Record() {
  if (sequence_.recording()) {
    StopRecording();
    return;
  }
  DinoControl* d = dummy();
  if (!d || !player_) return;
  // Done before StartRecording, since SetMode ends a running recording. Stand also switches the AI
  // off, leaving the dummy to the player's commands.
  SetMode(Mode::Stand);
  sequence_.StartRecording();
  recordStart_ = world().time();
  // The player's controls steer the dummy now; the player's own fighter stands.
  player_->Stop();
  player_->UnDuck();
  if (JoystickController* j = playerControls.get()) j->fighter = d;
  // Attached after SetMode has released the dummy, so that Stop and UnDuck stay out of the
  // recording.
  d->SetCommandObserver(this);
  labelsDirty_ = true;
  Trace("record");
}

void LabDummy::StopRecording() {
  if (!sequence_.recording()) return;
  // The last frame can run past the limit, so 10.01 seconds is passed on as 10.
  sequence_.StopRecording(std::min(world().time() - recordStart_, DummySequence::kMaxSeconds));
  if (DinoControl* d = dummy()) {
    d->SetCommandObserver(nullptr);
    d->Stop();
    d->UnDuck();
  }
  if (JoystickController* j = playerControls.get()) j->fighter = player_;
  labelsDirty_ = true;
  world().trace().Emit("lab recorded",
                       {{"seconds", sequence_.length()}, {"frames", sequence_.frames()}});
  // What was recorded plays at once.
  if (sequence_.playable()) {
    // Set directly because SetMode is itself a caller and puts its own mode over this one
    // afterwards. The AI is already off, as Record started from Stand.
    mode_ = Mode::Playback;
    Restart();
    Trace("mode");
  }
}

// PlayTo counts from the start of playback, so the rewind and the new start time belong together.
void LabDummy::Restart() {
  sequence_.Rewind();
  playStart_ = world().time();
}

void LabDummy::OnFighterCommand(FighterCommand command) {
  sequence_.Hear(command);
}

void LabDummy::OnUpdate() {
  DinoControl* d = dummy();
  if (!d || d->isDead) return;
  switch (mode_) {
    case Mode::Stand:
    case Mode::Computer:
      break;
    case Mode::Shield:
      d->Duck();
      break;
    case Mode::Jump: {
      // Pressed for a moment once a period, as a player taps the stick up: a fighter holding
      // the jump lands into its jump clip's end and stays down, and a flier climbs for the
      // moment and sinks again.
      const double phase = std::fmod(world().time(), static_cast<double>(jumpPeriod));
      // With the defaults, time 12.1 gives a phase of about 0.1 and jumps; 12.5 gives about 0.5,
      // past the burst of 0.35, and doesn't.
      if (phase < jumpBurst) d->Jump();
      break;
    }
    case Mode::Playback:
      if (!sequence_.recording()) sequence_.PlayTo(world().time() - playStart_, *d);
      break;
  }
}

void LabDummy::OnLateUpdate() {
  // The frame's commands are in: close it; a full recording ends here.
  if (sequence_.recording() && !sequence_.EndFrame(world().time() - recordStart_)) StopRecording();
  // Comes after the recording check, so a recording that ends here changes its captions in the
  // same frame.
  Refresh();
}

// The fighter was handed a pointer to this component and must not keep it once the component is
// gone.
void LabDummy::OnDestroy() {
  if (DinoControl* d = dummy()) d->SetCommandObserver(nullptr);
}

void LabDummy::Refresh() {
  if (!labelsDirty_) return;
  labelsDirty_ = false;
  const int m = static_cast<int>(mode_);
  // Each index is checked against its own caption list; a list that is too short leaves the old
  // text standing.
  if (m < static_cast<int>(modeLabels.size()))
    for (const Ref<Text>& r : modeTexts)
      if (Text* t = r.get()) t->text = modeLabels[static_cast<size_t>(m)];
  if (Text* t = difficultyText.get())
    if (difficulty_ < static_cast<int>(difficultyLabels.size()))
      t->text = difficultyLabels[static_cast<size_t>(difficulty_)];
  if (Text* t = recordText.get()) t->text = sequence_.recording() ? stopCaption : recordCaption;
}

void LabDummy::Trace(const char* what) {
  world().trace().Emit("lab dummy",
                       {{"change", what}, {"mode", ModeName(mode_)}, {"difficulty", difficulty()}});
}

template <>
void PrivateRegistration<LabDummy>::Register(TypeBuilder<LabDummy>& r) {
  r.Field("modeLabels", &LabDummy::modeLabels)
      .Field("difficulties", &LabDummy::difficulties)
      .Field("difficultyLabels", &LabDummy::difficultyLabels)
      .Field("difficultyKey", &LabDummy::difficultyKey)
      .Field("playerControls", &LabDummy::playerControls)
      .Field("modeTexts", &LabDummy::modeTexts)
      .Field("difficultyText", &LabDummy::difficultyText)
      .Field("recordText", &LabDummy::recordText)
      .Field("recordCaption", &LabDummy::recordCaption)
      .Field("stopCaption", &LabDummy::stopCaption)
      .Field("jumpBurst", &LabDummy::jumpBurst)
      .Field("jumpPeriod", &LabDummy::jumpPeriod)
      .Op("NextMode", &LabDummy::NextMode)
      .Op("PreviousMode", &LabDummy::PreviousMode)
      .Op("NextDifficulty", &LabDummy::NextDifficulty)
      .Op("PreviousDifficulty", &LabDummy::PreviousDifficulty)
      .Op("Record", &LabDummy::Record);
}

CC_COMPONENT(LabDummy) {
  PrivateRegistration<LabDummy>::Register(r);
}

}  // namespace cc
