/*
 * Switches on one of several fighters and hands it to the components that need it. A timer set in
 * OnStart leads to DelayedInitialization, which finds the fighter through a shower or a stored
 * index, then runs the wiring and the layer pass. EnemyLoad is the second way in: its caller gives
 * the index, and camera, joystick and DinoAI are left alone. Both share selected, which has to
 * pass ClampSelected before it indexes the list.
 */
#include "fight/character_loader.h"

#include <functional>

#include "common/pref_keys.h"
#include "fight/camera_follow.h"
#include "fight/dino_game_manager.h"
#include "fight/duel_shower_link.h"
#include "fight/hp_bar_manager.h"
#include "fight/joystick_controller.h"
#include "fighters/dino_ai.h"
#include "fighters/dino_control.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/trace.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}
}  // namespace

void CharacterLoader::OnStart() {
  // Half the 0.1 s that DinoGameManager waits, so its fighter references are filled before it
  // pairs and locks the fighters.
  Invoke("DelayedInitialization", 0.05f);
}

// Index of the lowest set bit: bits 0b1100 give 2. An empty mask gives 0, just like a mask with
// layer 0, so a caller that must tell them apart tests bits first.
int CharacterLoader::GetFirstLayerID(LayerMask mask) {
  if (mask.bits == 0) return 0;
  for (int i = 0; i < 32; ++i)
    if (mask.bits & (1u << i)) return i;
  return 0;
}

// False only for an empty list. With 5 characters, a selected of 7 is logged, set to 0 and
// accepted. A null entry passes, so callers still check the pointer.
bool CharacterLoader::ClampSelected(const char* source) {
  const int n = static_cast<int>(characters.size());
  if (n == 0) {
    Log::Error("CharacterLoader on '" + gameObject().name + "': no characters to activate (" +
               source + ")");
    return false;
  }
  if (selected < 0 || selected >= n) {
    Log::Error("CharacterLoader on '" + gameObject().name + "': " + source + " " +
               std::to_string(selected) + " is outside the " + std::to_string(n) +
               " characters; character 0 is used");
    selected = 0;
  }
  return true;
}

// Needs selected in range. All go off before one goes on, so a fighter listed twice still ends up
// active.
void CharacterLoader::RefreshSelectedCharacter() {
  for (const auto& c : characters)
    if (c) c->SetActive(false);
  if (characters[selected]) characters[selected]->SetActive(true);
}

void CharacterLoader::DelayedInitialization() {
  GameObject* fighter = nullptr;
  // A shower comes before the stored choice: its hero is taken as it is, and neither selected nor
  // the active states change here.
  if (duelCharShower) {
    fighter = DuelShowerLink::Hero(duelCharShower.get());
  } else if (isMainCharacter) {
    selected = world().prefs().GetInt(prefkeys::SelectedKey(charname));
    if (!ClampSelected(("key " + prefkeys::SelectedKey(charname)).c_str())) return;
    RefreshSelectedCharacter();
    fighter = characters[selected].get();
  }
  if (!fighter) return;  // an opponent's loader gets its fighter through EnemyLoad
  SetUpGameManager(*fighter);
  SetUpLayers(*fighter);
}

void CharacterLoader::SetUpGameManager(GameObject& fighter) {
  auto* ctrl = fighter.GetComponent<DinoControl>();
  // The role flags are tested in order, so isMainCharacter wins when several are set, even for a
  // fighter that came from a shower.
  if (isMainCharacter) {
    if (camFollow) camFollow->target = &fighter.transform();
    if (gameManager) gameManager->fighter1 = ctrl;
    SetUpCharacter(fighter);
  } else if (isSecondaryCharacter) {
    if (gameManager) gameManager->fighter2 = ctrl;
    SetUpCharacter(fighter);
  } else if (duelCharShower) {
    if (gameManager) gameManager->fighter2 = ctrl;
    if (barManager) barManager->target = &fighter;
  }
}

void CharacterLoader::SetUpCharacter(GameObject& fighter) {
  if (joystickController) joystickController->fighter = fighter.GetComponent<DinoControl>();
  if (barManager) barManager->target = &fighter;
  if (auto* ai = fighter.GetComponent<DinoAI>()) {
    ai->enabled = enableAi;
    // The chosen difficulty first: what the switches below force must stay forced.
    if (!aiDifficultyKey.empty()) {
      ai->difficulty = world().prefs().GetString(aiDifficultyKey);
      ai->ApplyPresets();
    }
    if (!enableAiAttack) ai->attackRange = 0;
    if (enableAiFullAggressive) ai->aggressiveness = 100;
    // Sent only when the DinoAI is switched on and its difficulty came from the store rather than
    // from the authored value.
    if (enableAi && !aiDifficultyKey.empty())
      world().trace().Emit("computer", {{"fighter", fighter.name}, {"difficulty", ai->difficulty}});
  }
}

void CharacterLoader::SetUpLayers(GameObject& fighter) {
  // Tested here because GetFirstLayerID would turn an empty mask into layer 0 and move the whole
  // fighter there.
  if (characterLayer.bits != 0) {
    std::vector<GameObject*> objects;
    CollectSubtree(fighter, objects);  // inactive ones included
    SetUpLayers(objects, GetFirstLayerID(characterLayer));
  }
  if (characterTargetLayers.bits != 0)
    if (auto* ctrl = fighter.GetComponent<DinoControl>()) ctrl->targets = characterTargetLayers;
}

void CharacterLoader::SetUpLayers(const std::vector<GameObject*>& objects, int layerId) {
  // With an empty exception mask the comparison is against layer 0, so layer-0 parts stay.
  const int keep = GetFirstLayerID(layerException);
  // Each object is judged by itself: with keep 5 and layerId 9, a parent on 5 stays while its
  // child on 0 moves to 9.
  for (GameObject* g : objects)
    if (g && g->layer != keep) g->layer = layerId;
}

void CharacterLoader::EnemyLoad(int index) {
  selected = index;
  if (!ClampSelected("opponent index")) return;
  RefreshSelectedCharacter();
  GameObject* fighter = characters[selected].get();
  if (!fighter) return;
  if (gameManager) gameManager->fighter2 = fighter->GetComponent<DinoControl>();
  if (barManager) barManager->target = fighter;
  SetUpLayers(*fighter);
}

CC_COMPONENT(CharacterLoader) {
  r.Field("characters", &CharacterLoader::characters)
      .Field("charname", &CharacterLoader::charname)
      .Field("selected", &CharacterLoader::selected)
      .Field("isMainCharacter", &CharacterLoader::isMainCharacter)
      .Field("isSecondaryCharacter", &CharacterLoader::isSecondaryCharacter)
      .Field("enableAi", &CharacterLoader::enableAi)
      .Field("enableAiAttack", &CharacterLoader::enableAiAttack)
      .Field("enableAiFullAggressive", &CharacterLoader::enableAiFullAggressive)
      .Field("aiDifficultyKey", &CharacterLoader::aiDifficultyKey)
      .Field("camFollow", &CharacterLoader::camFollow)
      .Field("gameManager", &CharacterLoader::gameManager)
      .Field("joystickController", &CharacterLoader::joystickController)
      .Field("barManager", &CharacterLoader::barManager)
      .Field("duelCharShower", &CharacterLoader::duelCharShower)
      .Field("characterLayer", &CharacterLoader::characterLayer)
      .Field("characterTargetLayers", &CharacterLoader::characterTargetLayers)
      .Field("layerException", &CharacterLoader::layerException)
      .Op("DelayedInitialization", &CharacterLoader::DelayedInitialization)
      .Op("EnemyLoad", &CharacterLoader::EnemyLoad);
}

}  // namespace cc
