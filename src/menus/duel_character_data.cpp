/*
 * Switches a character and its variants on and off and finds the fighter components on them. Show
 * records the variant it settled on, and the getters without an argument use that record, while
 * those with one look up the given index. The stats and controller lookups go through GetHero, so
 * its range check covers them too.
 */
#include "menus/duel_character_data.h"

#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/type_registry.h"

namespace cc {

// The other variants go off before the chosen one comes on, leaving one active whatever was shown
// before. With 3 variants, type 5 becomes 0, and that 0 is what gets recorded. An empty list only
// activates the root.
void DuelCharacterData::Show(int type) {
  if (GameObject* c = character.get()) c->SetActive(true);
  for (const Ref<GameObject>& v : charType)
    if (GameObject* g = v.get()) g->SetActive(false);
  if (type < 0 || type >= static_cast<int>(charType.size())) {
    Log::Info("DuelCharacterData " + charName + ": variant " + std::to_string(type) +
              " is not one of its " + std::to_string(charType.size()) + "; showing variant 0");
    type = 0;
  }
  if (GameObject* g = GetHero(type)) g->SetActive(true);
  activeCharacterType = type;
}

// Leaves the recorded variant as it was, so GetHero() still returns the one from the last Show.
void DuelCharacterData::ShowAll() {
  if (GameObject* c = character.get()) c->SetActive(true);
  for (const Ref<GameObject>& v : charType)
    if (GameObject* g = v.get()) g->SetActive(true);
}

// Only the root is switched off; the variants keep their own active flags.
void DuelCharacterData::UnShow() {
  if (GameObject* c = character.get()) c->SetActive(false);
}

GameObject* DuelCharacterData::GetHero() const {
  return GetHero(activeCharacterType);
}

GameObject* DuelCharacterData::GetHero(int type) const {
  if (type < 0 || type >= static_cast<int>(charType.size())) return nullptr;
  return charType[type].get();
}

DinoStats* DuelCharacterData::GetStats() const {
  return GetStats(activeCharacterType);
}

DinoStats* DuelCharacterData::GetStats(int type) const {
  GameObject* g = GetHero(type);
  return g ? g->GetComponent<DinoStats>() : nullptr;
}

DinoControl* DuelCharacterData::GetController() const {
  return GetController(activeCharacterType);
}

DinoControl* DuelCharacterData::GetController(int type) const {
  GameObject* g = GetHero(type);
  return g ? g->GetComponent<DinoControl>() : nullptr;
}

CC_STRUCT(DuelCharacterData) {
  r.Field("charName", &DuelCharacterData::charName)
      .Field("character", &DuelCharacterData::character)
      .Field("charType", &DuelCharacterData::charType);
}

}  // namespace cc
