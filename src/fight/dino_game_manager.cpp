/*
 * Carries a fight from locked fighters to the end panels, with a way back through a revive.
 * StartFight unlocks what DelayedInitialization locked; OnUpdate then looks for a decision and
 * calls EndFight, which gameEnd limits to one run until Revive clears it. EndFight schedules
 * ShowThings, which chooses the panel by whether fighter1 is dead, not by winner_. A revive offer
 * either leads to Revive or runs out in ReviveCountdown, which calls ShowThings again for the
 * loss.
 */
#include "fight/dino_game_manager.h"

#include "fight/fight_outcome_listener.h"

#include <string>

#include "common/pref_keys.h"
#include "fight/camera_follow.h"
#include "fight/duel_shower_link.h"
#include "fight/mob_spawner.h"
#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "platform/anim/animator.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace cc {

namespace {
constexpr float kSlowMotion = 0.25f;

void Show(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// The campaign component wired into a field, as the listener it implements; nullptr (after a
// log line) when the field names some other component. Read only at the end of a fight.
FightOutcomeListener* Listener(Component& c, const char* field) {
  auto* l = ComponentAs<FightOutcomeListener>(&c);
  if (!l)
    Log::Error("DinoGameManager: " + c.type().name() + " on '" + c.gameObject().name + "' in " +
               field + " hears no fight outcome; skipped");
  return l;
}

void Rebind(DinoControl& f) {
  Animator* a = f.anim.get();
  if (!a) return;
  a->Rebind();
  a->Update(0);  // the reset shows at once
}
}  // namespace

void DinoGameManager::OnStart() {
  Invoke("DelayedInitialization", 0.1f);
  Show(controls, false);
  Show(controlsP2Duel, false);
}

void DinoGameManager::DelayedInitialization() {
  // A shower replaces a fighter only when it yields a controller; otherwise the reference already
  // set stands. Both are settled first because the blocks below point each fighter at the other.
  if (playerShower)
    if (DinoControl* c = DuelShowerLink::Controller(playerShower.get())) fighter1 = c;
  if (enemyShower)
    if (DinoControl* c = DuelShowerLink::Controller(enemyShower.get())) fighter2 = c;
  if (DinoControl* f1 = fighter1.get()) {
    f1->direction = 0;
    f1->isLocked = true;
    if (cam && f1->stats) cam->fighter1Y = f1->stats->yHeight;
    // Without a fighter2, as in an army fight, the target stays as it was.
    if (fighter2) f1->target = &fighter2->gameObject();
  }
  if (DinoControl* f2 = fighter2.get()) {
    f2->direction = 0;
    f2->isLocked = true;
    if (cam && f2->stats) cam->fighter2Y = f2->stats->yHeight;
    if (fighter1) f2->target = &fighter1->gameObject();
  }
}

void DinoGameManager::StartFight() {
  if (fighter1) fighter1->isLocked = false;
  if (fighter2) fighter2->isLocked = false;
  Show(controls, true);
  Show(controlsP2Duel, true);
  world().trace().Emit("fight_start");
}

void DinoGameManager::OnUpdate() {
  // Repeated every frame, also after the end: the winner's Victory and the camera are re-set
  // while the condition holds; EndFight acts only once.
  if (DinoControl* f1 = fighter1.get()) {
    if (f1->isDead) {
      if (DinoControl* f2 = fighter2.get()) {
        f2->Victory();
        if (cam) cam->target = &f2->transform();
        winner_ = f2;
      } else {
        winner_ = nullptr;
      }
      EndFight();
    }
    // Army fights are won here without a fighter2 dying, so the stored kill count does not grow.
    if (spawner && spawner->finished) {
      f1->Victory();
      winner_ = f1;
      EndFight();
    }
  }
  if (DinoControl* f2 = fighter2.get(); f2 && f2->isDead) {
    if (DinoControl* f1 = fighter1.get()) {
      f1->Victory();
      if (cam) cam->target = &f1->transform();
    }
    // This block repeats while fighter2 is dead, so the kill is counted only before gameEnd is
    // set. If both are dead in one frame, the block above has already ended the fight: winner_
    // stays fighter2 and no kill is added.
    if (!gameEnd) {
      if (playerPlays()) {
        PrefStore& prefs = world().prefs();
        prefs.SetInt(prefkeys::kSuperheroKills, prefs.GetInt(prefkeys::kSuperheroKills) + 1);
      }
      winner_ = fighter1;
    }
    EndFight();
  }
}

void DinoGameManager::EndFight() {
  if (gameEnd) return;
  gameEnd = true;
  if (fighter1) fighter1->isLocked = true;
  if (fighter2) fighter2->isLocked = true;
  Show(controls, false);
  Show(controlsP2Duel, false);
  Invoke("ShowThings", 1.f);
  world().SetTimeScale(kSlowMotion);
  if (DinoControl* w = winner_.get()) {
    const DinoStats* s = w->stats.get();
    const std::string& name = s && !s->fighterName.empty() ? s->fighterName : w->gameObject().name;
    // The object's name too, to match the fighters' own events (death, hit).
    world().trace().Emit("fight_end", {{"winner", name}, {"object", w->gameObject().name}});
  } else {
    world().trace().Emit("fight_end", {{"winner", nullptr}});
  }
}

void DinoGameManager::ShowThings() {
  const bool lost = fighter1 && fighter1->isDead;
  if (!fighter1)
    Log::Error("DinoGameManager on '" + gameObject().name +
               "': no fighter1 when the end panels come up; counted as a win");
  if (!lost) {
    Show(winGame, true);
    world().trace().Emit("panel", {{"name", "win"}});
    if (levelManager && playerPlays())
      if (FightOutcomeListener* l = Listener(*levelManager, "levelManager")) l->OnFightWon();
  } else {
    if (wantRevive && canRevive) {
      Show(revivePanel, true);
      world().trace().Emit("panel", {{"name", "revive"}});
      reviveCounter = 3;
      ReviveCountdown();
      // The early return skips the reset below, so normal speed is restored here.
      world().SetTimeScale(1);
      return;  // no loss panel and no unlock check yet
    }
    Show(revivePanel, false);
    Show(loseGame, true);
    world().trace().Emit("panel", {{"name", "lose"}});
  }
  world().SetTimeScale(1);
  if (unlockSystem && playerPlays())
    if (FightOutcomeListener* l = Listener(*unlockSystem, "unlockSystem")) l->OnFightDecided();
}

// An unset fighter1 counts as not played by the player, so such a fight shows the win panel but
// reports no win.
bool DinoGameManager::playerPlays() const {
  const DinoControl* f1 = fighter1.get();
  return f1 && f1->playedByPlayer();
}

// Shows the number, then lowers it. From 3 it shows 3, 2 and 1 with a second after each, then 0,
// drops to -1 and calls ShowThings at once, 3 s after the offer opened.
void DinoGameManager::ReviveCountdown() {
  if (reviveCounterText) reviveCounterText->text = std::to_string(reviveCounter);
  --reviveCounter;
  if (reviveCounter >= 0) {
    Invoke("ReviveCountdown", 1.f);
  } else {
    // Nothing in this class sets it back to true, so a loss from now on brings no new offer.
    wantRevive = false;
    ShowThings();
  }
}

void DinoGameManager::Revive() {
  // A countdown left running would end in ShowThings, which, finding fighter1 alive, would show
  // the win panel.
  CancelInvoke("ReviveCountdown");
  if (DinoControl* f1 = fighter1.get()) {
    if (DinoStats* s = f1->stats.get()) s->curHp = s->maxHp;
    // Left set, it would make the next OnUpdate end the fight again.
    f1->isDead = false;
    Rebind(*f1);
  }
  // Only the animation of fighter2 is reset; its health stays as the fight left it.
  if (DinoControl* f2 = fighter2.get()) Rebind(*f2);
  if (cam && fighter1) cam->target = &fighter1->transform();
  if (fighter1) fighter1->isLocked = false;
  if (fighter2) fighter2->isLocked = false;
  Show(controls, true);
  Show(controlsP2Duel, true);
  Show(revivePanel, false);
  // wantRevive is not touched, so after a revive in time another loss can bring a new offer, again
  // from 3.
  gameEnd = false;
  world().trace().Emit("revive");
}

// DelayedInitialization, ShowThings and ReviveCountdown are also named as strings in the Invoke
// calls above; rename them together.
CC_COMPONENT(DinoGameManager) {
  r.Field("unlockSystem", &DinoGameManager::unlockSystem)
      .Field("winGame", &DinoGameManager::winGame)
      .Field("loseGame", &DinoGameManager::loseGame)
      .Field("fighter1", &DinoGameManager::fighter1)
      .Field("fighter2", &DinoGameManager::fighter2)
      .Field("levelManager", &DinoGameManager::levelManager)
      .Field("spawner", &DinoGameManager::spawner)
      .Field("controls", &DinoGameManager::controls)
      .Field("controlsP2Duel", &DinoGameManager::controlsP2Duel)
      .Field("cam", &DinoGameManager::cam)
      .Field("playerShower", &DinoGameManager::playerShower)
      .Field("enemyShower", &DinoGameManager::enemyShower)
      .Field("canRevive", &DinoGameManager::canRevive)
      .Field("revivePanel", &DinoGameManager::revivePanel)
      .Field("reviveCounterText", &DinoGameManager::reviveCounterText)
      .Op("DelayedInitialization", &DinoGameManager::DelayedInitialization)
      .Op("StartFight", &DinoGameManager::StartFight)
      .Op("EndFight", &DinoGameManager::EndFight)
      .Op("ShowThings", &DinoGameManager::ShowThings)
      .Op("ReviveCountdown", &DinoGameManager::ReviveCountdown)
      .Op("Revive", &DinoGameManager::Revive);
}

}  // namespace cc
