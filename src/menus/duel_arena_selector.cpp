/*
 * Passes a tile's background index to its manager and recolours the tile's frame on request. A
 * press does not light the tile directly: the manager stores the index, then calls back to clear
 * the tiles and highlight the chosen one.
 */
#include "menus/duel_arena_selector.h"

#include "menus/duel_arena_selector_manager.h"
#include "platform/type_registry.h"
#include "platform/ui/image.h"

namespace cc {

void DuelArenaSelector::Select() {
  if (DuelArenaSelectorManager* m = manager.get()) m->SelectBackgrounds(bgID);
}

// Sets only the colour, so clearing the previously lit tile is left to the manager.
void DuelArenaSelector::Highlight() {
  if (Image* f = frame.get()) f->color = selectedColor;
}

void DuelArenaSelector::UnHighlight() {
  if (Image* f = frame.get()) f->color = originalColor;
}

CC_COMPONENT(DuelArenaSelector) {
  r.Field("manager", &DuelArenaSelector::manager)
      .Field("frame", &DuelArenaSelector::frame)
      .Field("bgID", &DuelArenaSelector::bgID)
      .Field("selectedColor", &DuelArenaSelector::selectedColor)
      .Field("originalColor", &DuelArenaSelector::originalColor)
      .Op("Select", &DuelArenaSelector::Select)
      .Op("Highlight", &DuelArenaSelector::Highlight)
      .Op("UnHighlight", &DuelArenaSelector::UnHighlight);
}

}  // namespace cc
