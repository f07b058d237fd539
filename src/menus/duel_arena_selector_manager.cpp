/*
 * Keeps the arena menu in step with the store. Both the start of the scene and a choice end in the
 * same redraw, which reads the stored index back and applies it to the tiles and the preview.
 */
#include "menus/duel_arena_selector_manager.h"

#include "common/pref_keys.h"
#include "fight/background_preparer.h"
#include "menus/duel_arena_selector.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void DuelArenaSelectorManager::OnStart() {
  Refresh();
}

void DuelArenaSelectorManager::SelectBackgrounds(int id) {
  world().prefs().SetInt(prefkeys::IdKey(selectionTitle), id);
  Refresh();
}

void DuelArenaSelectorManager::Refresh() {
  // Which tile was lit before is not remembered, so each one is cleared before the chosen one
  // lights up.
  for (const Ref<DuelArenaSelector>& t : bgSelectors)
    if (DuelArenaSelector* s = t.get()) s->UnHighlight();
  int id = world().prefs().GetInt(prefkeys::IdKey(selectionTitle));
  if (!bgSelectors.empty() && (id < 0 || id >= static_cast<int>(bgSelectors.size()))) {
    Log::Info("DuelArenaSelectorManager " + selectionTitle + ": arena " + std::to_string(id) +
              " has no tile among " + std::to_string(bgSelectors.size()) + "; using arena 0");
    // Only the local index changes, the stored one stays: with 5 tiles, a stored 7 lights tile 0
    // and previews arena 0.
    id = 0;
  }
  if (id < static_cast<int>(bgSelectors.size()))
    if (DuelArenaSelector* s = bgSelectors[id].get()) s->Highlight();
  if (BackgroundPreparer* p = bgPreparer.get()) p->ChangeBackground(id);
}

CC_COMPONENT(DuelArenaSelectorManager) {
  r.Field("bgSelectors", &DuelArenaSelectorManager::bgSelectors)
      .Field("bgPreparer", &DuelArenaSelectorManager::bgPreparer)
      .Field("selectionTitle", &DuelArenaSelectorManager::selectionTitle)
      .Op("SelectBackgrounds", &DuelArenaSelectorManager::SelectBackgrounds);
}

}  // namespace cc
