/*
 * Lets a menu tile choose its character and step through that character's variants, with the
 * preview following. Stepping wraps the index, asks the unlockable, gives the variant to the
 * manager to save and only then redraws. Pick sets the variant without the asking and saving, for
 * a choice that is already made. The displayer supplies the number of variants and the name to
 * show.
 */
#include "menus/duel_character_selector.h"

#include "fighters/dino_stats.h"
#include "menus/duel_character_displayer.h"
#include "menus/duel_character_selector_manager.h"
#include "platform/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "progression/unlockable.h"

namespace cc {

void DuelCharacterSelector::Select() {
  if (Unlockable* u = unlockable.get()) u->Check(charType);
  if (DuelCharacterSelectorManager* m = manager.get()) m->SelectCharacter(charID);
}

// With 3 variants, stepping on from 2 gives 3, which wraps to 0. Without a displayer the total
// counts as 1, so the tile stays on variant 0.
void DuelCharacterSelector::NextCharacterType() {
  const DuelCharacterDisplayer* d = displayer.get();
  const int total = d ? d->GetTotalType(charID) : 1;
  ++charType;
  if (charType > total - 1) charType = 0;
  CheckType();
  Refresh();
}

void DuelCharacterSelector::PrevCharacterType() {
  const DuelCharacterDisplayer* d = displayer.get();
  const int total = d ? d->GetTotalType(charID) : 1;
  --charType;
  // With 3 variants, stepping back from 0 gives 2. The max keeps a character without variants at 0
  // instead of -1.
  if (charType < 0) charType = std::max(0, total - 1);
  CheckType();
  Refresh();
}

void DuelCharacterSelector::Pick(int type) {
  Highlight();
  charType = type;
  Refresh();
}

// Takes only the highlight away; the tile keeps its variant, and the preview is left to whichever
// tile is picked.
void DuelCharacterSelector::UnPick() {
  UnHighlight();
}

void DuelCharacterSelector::Highlight() {
  if (Image* f = frame.get()) f->color = selectedColor;
}

void DuelCharacterSelector::UnHighlight() {
  if (Image* f = frame.get()) f->color = originalColor;
}

// The preview's name label is shared, so the tile lends it its own text and outline colours along
// with the fighter's name. Without a displayer nothing is redrawn, the label included.
void DuelCharacterSelector::Refresh() {
  DuelCharacterDisplayer* d = displayer.get();
  if (!d) return;
  d->Display(charID, charType);
  if (Text* label = displayCharacterNameText.get()) {
    if (const DinoStats* s = d->GetStats(charID, charType)) label->text = s->fighterName;
    if (const Text* own = nameText.get()) label->color = own->color;
  }
  if (Outline* o = displayCharacterNameOutline.get())
    if (const Outline* own = nameOutline.get()) o->effectColor = own->effectColor;
}

// Runs after the index has wrapped, so the unlockable and the manager receive the final variant,
// not a passing 3 or -1.
void DuelCharacterSelector::CheckType() {
  if (Unlockable* u = unlockable.get()) u->Check(charType);
  if (DuelCharacterSelectorManager* m = manager.get()) m->SaveType(charType);
}

CC_COMPONENT(DuelCharacterSelector) {
  r.Field("manager", &DuelCharacterSelector::manager)
      .Field("displayer", &DuelCharacterSelector::displayer)
      .Field("frame", &DuelCharacterSelector::frame)
      .Field("nameText", &DuelCharacterSelector::nameText)
      .Field("nameOutline", &DuelCharacterSelector::nameOutline)
      .Field("charID", &DuelCharacterSelector::charID)
      .Field("selectedColor", &DuelCharacterSelector::selectedColor)
      .Field("originalColor", &DuelCharacterSelector::originalColor)
      .Field("displayCharacterNameText", &DuelCharacterSelector::displayCharacterNameText)
      .Field("displayCharacterNameOutline", &DuelCharacterSelector::displayCharacterNameOutline)
      .Field("unlockable", &DuelCharacterSelector::unlockable)
      .Op("Select", &DuelCharacterSelector::Select)
      .Op("NextCharacterType", &DuelCharacterSelector::NextCharacterType)
      .Op("PrevCharacterType", &DuelCharacterSelector::PrevCharacterType)
      .Op("Pick", &DuelCharacterSelector::Pick)
      .Op("UnPick", &DuelCharacterSelector::UnPick);
}

}  // namespace cc
