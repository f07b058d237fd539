/*
 * Keeps one character tile highlighted and gives it the variant to show, working from the
 * preference store or from a preview id held in memory. Selecting a character only changes which
 * id GetID returns; Refresh then rebuilds the highlight from that id, so the two selection methods
 * end with it. The variant steps and Reselect are handed on to the tile on show.
 */
#include "menus/duel_character_selector_manager.h"

#include "common/pref_keys.h"
#include "menus/duel_character_displayer.h"
#include "menus/duel_character_selector.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void DuelCharacterSelectorManager::OnStart() {
  Refresh();
}

int DuelCharacterSelectorManager::GetID() const {
  // A preview takes precedence over the stored id. The fallback to 0 is only returned, not written
  // back, so the store keeps its value.
  const int id =
      lockedselection ? lockedSelectionID : world().prefs().GetInt(prefkeys::IdKey(selectionTitle));
  if (id >= 0 && id < static_cast<int>(characterSelectors.size())) return id;
  Log::Info("DuelCharacterSelectorManager " + selectionTitle + ": character " + std::to_string(id) +
            " has no tile among " + std::to_string(characterSelectors.size()) +
            "; using character 0");
  return 0;
}

// Null also covers the 0 that GetID returns when there are no tiles at all.
DuelCharacterSelector* DuelCharacterSelectorManager::Tile(int id) const {
  if (id < 0 || id >= static_cast<int>(characterSelectors.size())) return nullptr;
  return characterSelectors[id].get();
}

void DuelCharacterSelectorManager::Refresh() {
  // Every highlight is cleared first, because the tile that was on show before is not remembered.
  for (const Ref<DuelCharacterSelector>& t : characterSelectors)
    if (DuelCharacterSelector* s = t.get()) s->UnHighlight();
  const int id = GetID();
  int type = world().prefs().GetInt(prefkeys::TypeKey(selectionTitle, id));
  DuelCharacterSelector* tile = Tile(id);
  if (!tile) return;
  // Without a displayer the number of variants is unknown, and the stored one is passed on
  // unchecked. With 3 variants, 0 to 2 are kept and 3 becomes 0.
  if (const DuelCharacterDisplayer* d = tile->displayer.get()) {
    const int total = d->GetTotalType(id);
    if (type < 0 || type >= total) {
      Log::Info("DuelCharacterSelectorManager " + selectionTitle + ": stored variant " +
                std::to_string(type) + " of character " + std::to_string(id) +
                " is not one of its " + std::to_string(total) + "; using variant 0");
      type = 0;
    }
  }
  tile->Highlight();
  tile->charType = type;
  tile->Refresh();
}

void DuelCharacterSelectorManager::SelectCharacter(int id) {
  // The preview has to end before Refresh, or GetID would still return the previewed id.
  lockedselection = false;
  world().prefs().SetInt(prefkeys::IdKey(selectionTitle), id);
  Refresh();
}

void DuelCharacterSelectorManager::SelectCharacterLocked(int id) {
  lockedselection = true;
  lockedSelectionID = id;
  Refresh();
}

void DuelCharacterSelectorManager::Reselect() {
  if (DuelCharacterSelector* t = Tile(GetID())) t->Select();
}

void DuelCharacterSelectorManager::SaveType(int type) {
  // During a preview this stores the variant under the previewed character's key, though the
  // character itself is not stored.
  world().prefs().SetInt(prefkeys::TypeKey(selectionTitle, GetID()), type);
}

void DuelCharacterSelectorManager::NextCharacterType() {
  if (DuelCharacterSelector* t = Tile(GetID())) t->NextCharacterType();
}

void DuelCharacterSelectorManager::PrevCharacterType() {
  if (DuelCharacterSelector* t = Tile(GetID())) t->PrevCharacterType();
}

CC_COMPONENT(DuelCharacterSelectorManager) {
  r.Field("characterSelectors", &DuelCharacterSelectorManager::characterSelectors)
      .Field("selectionTitle", &DuelCharacterSelectorManager::selectionTitle)
      .Op("Refresh", &DuelCharacterSelectorManager::Refresh)
      .Op("SelectCharacter", &DuelCharacterSelectorManager::SelectCharacter)
      .Op("SelectCharacterLocked", &DuelCharacterSelectorManager::SelectCharacterLocked)
      .Op("Reselect", &DuelCharacterSelectorManager::Reselect)
      .Op("SaveType", &DuelCharacterSelectorManager::SaveType)
      .Op("NextCharacterType", &DuelCharacterSelectorManager::NextCharacterType)
      .Op("PrevCharacterType", &DuelCharacterSelectorManager::PrevCharacterType);
}

}  // namespace cc
