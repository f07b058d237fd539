/*
 * Builds the duel in OnStart: it picks two roster indices, at random or from preferences, copies
 * those templates, decides who plays each copy and hands both to the components that run and show
 * the fight. SetPlayer and SetEnemy only store the choice OnStart reads, so a call after it
 * changes a later duel. Both sides may use the same template, since each gets its own copy.
 */
#include "fight/duel_registar.h"

#include <cmath>
#include <string>

#include "common/pref_keys.h"
#include "fight/camera_follow.h"
#include "fight/dino_game_manager.h"
#include "fight/hp_bar_manager.h"
#include "fight/joystick_controller.h"
#include "fighters/dino_ai.h"
#include "fighters/dino_control.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {
GameObject* SpawnAt(World& w, const GameObject& model, const Ref<Transform>& at) {
  const Vec3 p = at ? at->position() : Vec3{};
  const float rot = at ? at->rotation() : 0.f;
  return w.Instantiate(model, p, rot);
}

// The computer plays the fighter: its own DinoAI, or a new one, at full aggressiveness.
void GiveToComputer(GameObject& f) {
  auto* ai = f.GetComponent<DinoAI>();
  if (!ai) ai = f.AddComponent<DinoAI>();
  if (!ai) return;
  // Set in either case, because a DinoAI added just now has no authored controller.
  ai->controller = f.GetComponent<DinoControl>();
  ai->aggressiveness = 100;
}

void TakeFromComputer(GameObject& f) {
  if (auto* ai = f.GetComponent<DinoAI>()) ai->enabled = false;
}
}  // namespace

// With 4 fighters, a stored 4 or -1, or the index of a null entry, gives 0.
int DuelRegistar::RosterIndex(const char* key) const {
  const int n = static_cast<int>(fighters.size());
  const int id = world().prefs().GetInt(key);
  if (id >= 0 && id < n && fighters[id]) return id;
  Log::Error("DuelRegistar on '" + gameObject().name + "': key " + key + " holds " +
             std::to_string(id) + ", not a fighter of the roster of " + std::to_string(n) +
             "; fighter 0 is used");
  return 0;
}

void DuelRegistar::OnStart() {
  if (!isDuel) return;
  const int n = static_cast<int>(fighters.size());
  // Entry 0 is the fallback for both picks, so without it there is no duel even if other entries
  // are filled.
  if (n == 0 || !fighters[0]) {
    Log::Error("DuelRegistar on '" + gameObject().name + "': the roster is empty; no duel");
    return;
  }
  int i = 0, j = 0;
  if (randomizeFighter) {
    i = world().random().Range(0, n);
    j = world().random().Range(0, n);
    if (!fighters[i]) i = 0;
    if (!fighters[j]) j = 0;
  } else {
    i = RosterIndex(prefkeys::kDuelPlayer.data());
    j = RosterIndex(prefkeys::kDuelEnemy.data());
  }
  GameObject* f1 = SpawnAt(world(), *fighters[i], spawn1);
  GameObject* f2 = SpawnAt(world(), *fighters[j], spawn2);
  // Nothing is wired unless both copies exist.
  if (!f1 || !f2) return;
  fighter1 = f1;
  fighter2 = f2;

  Vec3& s1 = f1->transform().localScale;
  // Taking fabs first makes the result independent of the template's own sign: 1.2 and -1.2 both
  // become -1.2.
  s1.x = -std::fabs(s1.x);  // facing right
  Vec3& s2 = f2->transform().localScale;
  s2.x = std::fabs(s2.x);  // facing left

  auto* c1 = f1->GetComponent<DinoControl>();
  auto* c2 = f2->GetComponent<DinoControl>();
  if (AI1) {
    GiveToComputer(*f1);
  } else {
    TakeFromComputer(*f1);
    if (joystick) joystick->fighter = c1;
  }
  if (AI2)
    GiveToComputer(*f2);
  else
    TakeFromComputer(*f2);  // player 2's controls get their fighter elsewhere

  if (bar1) bar1->target = f1;
  if (bar2) bar2->target = f2;
  // Written straight from OnStart, ahead of the manager's delayed pairing, which needs both.
  if (gameManager) {
    gameManager->fighter1 = c1;
    gameManager->fighter2 = c2;
  }
  if (c1) {
    c1->target = f2;
    c1->SetContainers(container.get());
  }
  if (c2) {
    c2->target = f1;
    c2->SetContainers(container.get());
  }
  // With a target set, the camera follows fighter 1 instead of framing both.
  if (camFollow) camFollow->target = &f1->transform();
}

// The index is stored unchecked; RosterIndex replaces a bad one when the duel is built.
void DuelRegistar::SetPlayer(int index) {
  world().prefs().SetInt(prefkeys::kDuelPlayer, index);
}

void DuelRegistar::SetEnemy(int index) {
  world().prefs().SetInt(prefkeys::kDuelEnemy, index);
}

CC_COMPONENT(DuelRegistar) {
  r.Field("isDuel", &DuelRegistar::isDuel)
      .Field("AI1", &DuelRegistar::AI1)
      .Field("AI2", &DuelRegistar::AI2)
      .Field("fighters", &DuelRegistar::fighters)
      .Field("spawn1", &DuelRegistar::spawn1)
      .Field("spawn2", &DuelRegistar::spawn2)
      .Field("container", &DuelRegistar::container)
      .Field("bar1", &DuelRegistar::bar1)
      .Field("bar2", &DuelRegistar::bar2)
      .Field("gameManager", &DuelRegistar::gameManager)
      .Field("joystick", &DuelRegistar::joystick)
      .Field("camFollow", &DuelRegistar::camFollow)
      .Field("randomizeFighter", &DuelRegistar::randomizeFighter)
      .Op("SetPlayer", &DuelRegistar::SetPlayer)
      .Op("SetEnemy", &DuelRegistar::SetEnemy);
}

}  // namespace cc
