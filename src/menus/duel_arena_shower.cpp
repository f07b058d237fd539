/*
 * Reads the arena index stored under the selection title and has the scene's background preparer
 * show it, once at start and again whenever Show is called, which picks up a value stored since.
 */
#include "menus/duel_arena_shower.h"

#include "common/pref_keys.h"
#include "fight/background_preparer.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void DuelArenaShower::OnStart() {
  Show();
}

void DuelArenaShower::Show() {
  // The preparer checks the id against its own list.
  if (BackgroundPreparer* p = displayer.get())
    p->ChangeBackground(world().prefs().GetInt(prefkeys::IdKey(selectionTitle)));
}

CC_COMPONENT(DuelArenaShower) {
  r.Field("displayer", &DuelArenaShower::displayer)
      .Field("selectionTitle", &DuelArenaShower::selectionTitle)
      .Op("Show", &DuelArenaShower::Show);
}

}  // namespace cc
