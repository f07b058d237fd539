/*
 * Runs the training lab: waits until both showers have a fighter on stage, aims the two at each
 * other, hands them to the dummy and the hitbox view, then watches them each frame to report
 * blows, refill them and stand them up again. Keys, pad and registered ops lead to the same
 * control methods, and pause, speed and frame steps go through the LabSession installed in
 * OnCreate. Changes set labelsDirty_, and the late update rewrites the texts. In sides_, index 0
 * is the player and 1 the dummy, both empty until Attach succeeds.
 */
#include "lab/lab_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>

#include "fight/duel_shower_link.h"
#include "fight/fighter_showcase.h"
#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "lab/hitbox_overlay.h"
#include "lab/lab_dummy.h"
#include "lab/lab_session.h"
#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "shell/scene_changer.h"

namespace cc {

namespace {
// The steps NextSpeed goes through. The number keys in ReadKeys set the same three values, so
// change both together.
constexpr float kSpeeds[] = {0.25f, 0.5f, 1.f};
constexpr float kTriggerPressed = 0.5f;

int Pad(GamepadButton b) {
  return static_cast<int>(b);
}

// Restores health and pain only; skill, combo and isDead are left to the callers.
void Whole(DinoControl& f) {
  if (DinoStats* s = f.stats.get()) {
    s->curHp = s->maxHp;
    s->pain = 0;
  }
}
}  // namespace

void LabManager::OnCreate() {
  // Before any other part of the scene writes to the store.
  session_ = &LabSession::Install(world());
  session_->Begin();
}

void LabManager::OnStart() {
  // Starts closed, so the first ToggleOptions opens it.
  if (GameObject* p = optionsPanel.get()) p->SetActive(false);
  RefreshLabels();
}

DinoControl* LabManager::player() const {
  return sides_[0].fighter.get();
}

DinoControl* LabManager::dummyFighter() const {
  return sides_[1].fighter.get();
}

// Asked every frame until both fighters are on stage. A shower wired to the wrong kind of
// component never puts one there: the link says so once, and it is not asked again.
DinoControl* LabManager::ShownFighter(size_t side) {
  Component* shower = (side == 0 ? playerShower : dummyShower).get();
  if (!shower || showerRefused_[side]) return nullptr;
  // Marked before the call below, so the link still gets its one chance to report the wrong
  // component.
  if (!ComponentAs<FighterShowcase>(shower)) showerRefused_[side] = true;
  return DuelShowerLink::Controller(shower);
}

// All or nothing: while either fighter is missing no side is filled in, and OnUpdate tries again
// next frame.
void LabManager::Attach() {
  DinoControl* p = ShownFighter(0);
  DinoControl* d = ShownFighter(1);
  if (!p || !d) return;
  attached_ = true;
  DinoControl* both[2] = {p, d};
  for (int i = 0; i < 2; ++i) {
    Side& s = sides_[static_cast<size_t>(i)];
    s.fighter = both[i];
    // Where Reset puts the fighter back.
    s.start = both[i]->transform().position();
    // A lab fighter is never taken off the stage: it gets up again.
    both[i]->isDespawn = false;
    // Starts from the present count, so blows taken before this moment don't show up as new.
    if (DinoStats* st = both[i]->stats.get()) s.hitsSeen = st->hitsTaken();
  }
  p->target = &d->gameObject();
  d->target = &p->gameObject();
  if (LabDummy* dm = dummy.get()) dm->Attach(*d, *p);
  if (HitboxOverlay* o = overlay.get()) o->Watch(*p, *d);
  world().trace().Emit("lab fighters",
                       {{"player", p->gameObject().name}, {"dummy", d->gameObject().name}});
}

void LabManager::OnUpdate() {
  if (!attached_) Attach();
  // Read even while the stage is still empty, so pausing or leaving doesn't have to wait for the
  // fighters.
  ReadKeys();
  if (!attached_) return;
  for (Side& s : sides_) Watch(s);
}

// Follows one fighter through a frame: new blows first, then refilling, then getting up. A fighter
// without stats is passed over.
void LabManager::Watch(Side& side) {
  DinoControl* f = side.fighter.get();
  DinoStats* s = f ? f->stats.get() : nullptr;
  if (!s) return;
  const double now = world().time();
  // Only the change in the count matters, so several blows between two looks make one readout.
  if (s->hitsTaken() != side.hitsSeen) {
    side.hitsSeen = s->hitsTaken();
    side.lastHit = now;
    // A blow that wasn't applied still restarts the refill delay above but leaves the readout
    // alone.
    if (s->lastHit().applied) ShowHit(side);
  }
  if (autoRefill) {
    // Runs before the fighters' own frame ticks, so a blow that would knock out never does.
    if (s->curHp < 1) s->curHp = 1;
    // Counts from the latest blow: with a delay of 2, a hit at 10.0 holds the refill back until
    // 12.0, and another at 11.0 until 13.0. Skill, below, is topped up without waiting.
    if (now - side.lastHit >= refillDelay && s->curHp < s->maxHp) Whole(*f);
    if (s->curSkill < s->skill) s->curSkill = s->skill;
  }
  if (f->isDead) {
    // A negative downSince means the fighter is up. The first frame down notes the time, and later
    // frames measure from it: with a delay of 3, down at 20 gets up at 23.
    if (side.downSince < 0) side.downSince = now;
    if (now - side.downSince >= reviveDelay) Revive(side);
  } else {
    side.downSince = -1;
  }
}

// Used by Watch once the delay is over and by Reset at once. Clearing downSince makes the next
// knockout start its own count.
void LabManager::Revive(Side& side) {
  DinoControl* f = side.fighter.get();
  if (!f) return;
  Whole(*f);
  f->isDead = false;
  f->isLocked = false;
  side.downSince = -1;
  f->StartGravity();
  if (Animator* a = f->anim.get()) {
    a->Rebind();
    // An update of zero seconds lets no clip time pass after the rebind.
    a->Update(0);
  }
  // Aims the opponent at this fighter again. The other side is found by address, so the argument
  // must be an element of sides_, not a copy.
  if (DinoControl* o = (&side == &sides_[0] ? sides_[1] : sides_[0]).fighter.get())
    o->target = &f->gameObject();
  world().trace().Emit("lab revive", {{"fighter", f->gameObject().name}});
}

// Copies the blow's numbers, so the readout keeps them until the next applied blow.
void LabManager::ShowHit(const Side& victim) {
  const DinoStats* s = victim.fighter ? victim.fighter->stats.get() : nullptr;
  if (!s) return;
  anyHit_ = true;
  lastPart_ = s->lastHit().part;
  lastDamage_ = s->lastHit().damage;
  lastPain_ = s->lastHit().pain;
  labelsDirty_ = true;
  // OnLateUpdate's maximum starts at 0 and can't equal -1, so it is sure to store the combo
  // afresh.
  shownCombo_ = -1;
}

void LabManager::OnLateUpdate() {
  // The combo of whoever struck last runs on (and ends) between blows.
  float combo = 0;
  // The larger of the two counts: 3 for the player and 0 for the dummy shows 3.
  for (const Side& s : sides_)
    if (const DinoControl* f = s.fighter.get())
      if (const DinoStats* st = f->stats.get()) combo = std::max(combo, st->curCombo);
  if (combo != shownCombo_) {
    shownCombo_ = combo;
    labelsDirty_ = true;
  }
  RefreshLabels();
}

// Does nothing unless something changed. Without a session the captions read as running at full
// speed.
void LabManager::RefreshLabels() {
  if (!labelsDirty_) return;
  labelsDirty_ = false;
  const bool paused = session_ && session_->paused();
  if (Text* t = pauseText.get()) t->text = paused ? playCaption : pauseCaption;
  if (Text* t = speedText.get()) {
    char line[24];
    const float speed = session_ ? session_->speed() : 1.f;
    // %g drops trailing zeros: 0.25 reads "0.25x" and 1 reads "1x".
    std::snprintf(line, sizeof line, "%gx", static_cast<double>(speed));
    t->text = line;
  }
  if (Text* t = refillText.get()) t->text = autoRefill ? refillOnCaption : refillOffCaption;
  if (Text* t = readout.get()) {
    if (!anyHit_) {
      t->text = readoutEmpty;
    } else {
      char line[160];
      // A blow that names no part is shown as "body".
      std::string part = lastPart_.empty() ? "body" : lastPart_;
      // A fighter's limbs are numbered ("foot1", "hand2"); the player reads which kind of blow it
      // was, so the number stays out of the readout.
      while (part.size() > 1 && std::isdigit(static_cast<unsigned char>(part.back())))
        part.pop_back();
      // The cast to unsigned char is needed because toupper is undefined for negative char values.
      for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // snprintf cuts an overlong part name to fit the buffer, and the maximum keeps the -1 marker
      // off the screen.
      std::snprintf(line, sizeof line, "LAST HIT  %s   DAMAGE %.0f   PAIN %.1f   COMBO %.0f",
                    part.c_str(), static_cast<double>(lastDamage_), static_cast<double>(lastPain_),
                    static_cast<double>(std::max(shownCombo_, 0.f)));
      t->text = line;
    }
  }
}

void LabManager::ReadKeys() {
  Input* in = world().findSystem<Input>();
  if (!in) return;
  GameObject* panel = optionsPanel.get();
  // Back closes an open panel first and leaves the lab only when none is open. The return keeps
  // other keys of the same frame from acting as well.
  if (in->backDown()) {
    if (panel && panel->activeSelf())
      ToggleOptions();
    else
      Leave();
    return;
  }
  auto key = [&](Key k) { return in->GetKeyDown(k); };
  const bool pad = in->gamepadConnected(0);
  auto button = [&](GamepadButton b) { return pad && in->GetGamepadButtonDown(0, Pad(b)); };
  // Triggers are axes: a press is the moment one goes past half way.
  const bool right =
      pad && in->GetGamepadAxis(0, static_cast<int>(GamepadAxis::RightTrigger)) > kTriggerPressed;
  const bool left =
      pad && in->GetGamepadAxis(0, static_cast<int>(GamepadAxis::LeftTrigger)) > kTriggerPressed;
  // True only in the frame the trigger crosses the threshold: readings of 0.3, 0.7 and 0.9 give
  // one press, at 0.7. Without a pad both sides read as released.
  const bool rightDown = right && !rightTrigger_, leftDown = left && !leftTrigger_;
  rightTrigger_ = right;
  leftTrigger_ = left;

  if (key(Key::P) || rightDown) TogglePause();
  if (key(Key::N) || leftDown) StepFrame();
  if (key(Key::Alpha1)) SetSpeed(0.25f);
  if (key(Key::Alpha2)) SetSpeed(0.5f);
  if (key(Key::Alpha3)) SetSpeed(1.f);
  if (button(GamepadButton::RightStick)) NextSpeed();
  if (key(Key::H) || button(GamepadButton::LeftStick)) ToggleOverlay();
  if (key(Key::R)) Reset();
  if (key(Key::F)) Refill();
  if (key(Key::T)) ToggleAutoRefill();
  if (key(Key::O) || button(GamepadButton::Back)) ToggleOptions();
  if (LabDummy* d = dummy.get()) {
    if (key(Key::M)) d->NextMode();
    if (key(Key::C)) d->Record();
  }
}

void LabManager::TogglePause() {
  if (!session_) return;
  session_->SetPaused(!session_->paused());
  labelsDirty_ = true;
}

void LabManager::StepFrame() {
  if (!session_) return;
  session_->StepFrame();
  labelsDirty_ = true;
}

void LabManager::SetSpeed(float speed) {
  if (!session_) return;
  session_->SetSpeed(speed);
  labelsDirty_ = true;
}

// From 1 the index is 2 and wraps to 0.25. A speed not in the table ends the search at 3, and (3 +
// 1) % 3 picks 0.5.
void LabManager::NextSpeed() {
  if (!session_) return;
  size_t i = 0;
  while (i < std::size(kSpeeds) && kSpeeds[i] != session_->speed()) ++i;
  SetSpeed(kSpeeds[(i + 1) % std::size(kSpeeds)]);
}

void LabManager::ToggleOverlay() {
  if (HitboxOverlay* o = overlay.get()) o->Toggle();
}

// Puts both fighters back as they stood when attached. A dead one is revived first, without
// waiting for reviveDelay.
void LabManager::Reset() {
  for (Side& s : sides_) {
    DinoControl* f = s.fighter.get();
    if (!f) continue;
    if (f->isDead) Revive(s);
    Whole(*f);
    if (DinoStats* st = f->stats.get()) {
      st->curSkill = 0;
      st->curCombo = 0;
    }
    // Strikes are disarmed before the move, so none is still armed when the fighter appears at its
    // start.
    f->DeactivateAllAttack();
    f->transform().SetPosition(s.start);
    // Otherwise the speed from before the reset would carry the fighter off its mark.
    if (Rigidbody2D* b = f->body.get()) b->SetVelocity({0, 0});
    // A time far in the past, so the refill delay counts as over.
    s.lastHit = -1e9;
  }
  // Starts a playing recording from its beginning, in step with the fighters' places.
  if (LabDummy* d = dummy.get()) d->Restart();
  world().trace().Emit("lab control", {{"control", "reset"}});
}

// Fills health and skill without clearing isDead, so a fighter that is down still waits for Watch
// to revive it.
void LabManager::Refill() {
  for (Side& s : sides_)
    if (DinoControl* f = s.fighter.get()) {
      Whole(*f);
      if (DinoStats* st = f->stats.get()) st->curSkill = st->skill;
    }
  world().trace().Emit("lab control", {{"control", "refill"}});
}

void LabManager::ToggleAutoRefill() {
  // Takes effect the next time Watch runs.
  autoRefill = !autoRefill;
  labelsDirty_ = true;
  world().trace().Emit("lab control", {{"control", "auto refill"}, {"on", autoRefill}});
}

void LabManager::ToggleOptions() {
  GameObject* p = optionsPanel.get();
  if (!p) return;
  const bool open = !p->activeSelf();
  p->SetActive(open);
  if (session_) {
    // Remembers whether the lab was already paused when the panel opened. Closing resumes only if
    // it wasn't, so a pause made by the player outlasts the panel.
    if (open) pausedBeforeOptions_ = session_->paused();
    if (open || !pausedBeforeOptions_) session_->SetPaused(open);
  }
  labelsDirty_ = true;
  world().trace().Emit("panel", {{"name", open ? "lab options" : "lab options closed"}});
}

void LabManager::GoTo(std::string scene) {
  // The closing fade counts game time: the clock runs at full speed again first.
  if (session_) {
    session_->SetPaused(false);
    session_->SetSpeed(1);
  }
  // Without a scene changer the scene is loaded directly.
  if (SceneChanger* s = sceneChanger.get())
    s->ChangeScene(std::move(scene));
  else
    world().LoadScene(std::move(scene));
}

void LabManager::Leave() {
  // GoTo takes its string by value, so leaveScene itself is left intact by the moves there.
  GoTo(leaveScene);
}

// Among the ops only SetSpeed and GoTo take an argument, the speed and the scene's name.
template <>
void PrivateRegistration<LabManager>::Register(TypeBuilder<LabManager>& r) {
  r.Field("playerShower", &LabManager::playerShower)
      .Field("dummyShower", &LabManager::dummyShower)
      .Field("dummy", &LabManager::dummy)
      .Field("overlay", &LabManager::overlay)
      .Field("sceneChanger", &LabManager::sceneChanger)
      .Field("leaveScene", &LabManager::leaveScene)
      .Field("optionsPanel", &LabManager::optionsPanel)
      .Field("autoRefill", &LabManager::autoRefill)
      .Field("refillDelay", &LabManager::refillDelay)
      .Field("reviveDelay", &LabManager::reviveDelay)
      .Field("pauseText", &LabManager::pauseText)
      .Field("pauseCaption", &LabManager::pauseCaption)
      .Field("playCaption", &LabManager::playCaption)
      .Field("speedText", &LabManager::speedText)
      .Field("refillText", &LabManager::refillText)
      .Field("refillOnCaption", &LabManager::refillOnCaption)
      .Field("refillOffCaption", &LabManager::refillOffCaption)
      .Field("readout", &LabManager::readout)
      .Field("readoutEmpty", &LabManager::readoutEmpty)
      .Op("TogglePause", &LabManager::TogglePause)
      .Op("StepFrame", &LabManager::StepFrame)
      .Op("SetSpeed", &LabManager::SetSpeed)
      .Op("NextSpeed", &LabManager::NextSpeed)
      .Op("ToggleOverlay", &LabManager::ToggleOverlay)
      .Op("Reset", &LabManager::Reset)
      .Op("Refill", &LabManager::Refill)
      .Op("ToggleAutoRefill", &LabManager::ToggleAutoRefill)
      .Op("ToggleOptions", &LabManager::ToggleOptions)
      .Op("GoTo", &LabManager::GoTo)
      .Op("Leave", &LabManager::Leave);
}

CC_COMPONENT(LabManager) {
  PrivateRegistration<LabManager>::Register(r);
}

}  // namespace cc
