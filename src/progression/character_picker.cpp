/*
 * Steps through a character's costumes and remembers the choice in the preference store. OnStart
 * restores the stored index, and Select, Next and Prev move it. Each move calls Refresh before
 * Pick, so the locks have been refreshed by the time Pick tests the unlocked flag. The index on
 * show may therefore be a locked costume, while the stored one stays at the last open choice.
 */
#include "progression/character_picker.h"

#include "common/pref_keys.h"
#include "fighters/dino_stats.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "progression/costume_locker.h"

namespace cc {

void CharacterPicker::OnStart() {
  const std::string key = prefkeys::SelectedKey(charname);
  selected = world().prefs().GetInt(key);
  // Refresh does nothing for an index outside characters, so a bad stored value falls back to 0
  // first.
  if (!IsCostume(selected)) {
    Log::Info("CharacterPicker " + charname + ": stored " + key + " = " + std::to_string(selected) +
              " is not one of its " + std::to_string(characters.size()) +
              " costumes; showing costume 0");
    selected = 0;
  }
  // Only grows the list: 2 flags for 5 costumes keep their values and gain three false ones.
  if (unlockedCharacters.size() < characters.size()) {
    Log::Info("CharacterPicker " + charname + ": unlockedCharacters lists " +
              std::to_string(unlockedCharacters.size()) + " of " +
              std::to_string(characters.size()) + " costumes; the rest start locked");
    unlockedCharacters.resize(characters.size(), false);
  }
  Refresh();
}

void CharacterPicker::Select(int num) {
  if (!IsCostume(num)) {
    Log::Info("CharacterPicker " + charname + ": Select(" + std::to_string(num) +
              ") is not one of its " + std::to_string(characters.size()) + " costumes; ignored");
    return;
  }
  selected = num;
  Refresh();
  Pick();
}

void CharacterPicker::Next() {
  ++selected;
  if (selected >= static_cast<int>(characters.size())) selected = 0;
  Refresh();
  Pick();
}

void CharacterPicker::Prev() {
  --selected;
  // With 3 costumes, 0 wraps to 2; with none, max turns -1 into 0.
  if (selected < 0) selected = std::max(0, static_cast<int>(characters.size()) - 1);
  Refresh();
  Pick();
}

void CharacterPicker::Pick() {
  // The bound is the flag list, which is indexed next and may differ in length from characters.
  if (selected < 0 || selected >= static_cast<int>(unlockedCharacters.size())) return;
  if (!unlockedCharacters[selected]) return;
  world().prefs().SetInt(prefkeys::SelectedKey(charname), selected);
  world().trace().Emit("costume", {{"character", charname}, {"index", selected}});
}

// With display false this changes nothing on screen, yet Next and Prev still move the index and
// Pick can still store it.
void CharacterPicker::Refresh() {
  if (!display || !IsCostume(selected)) return;
  for (const Ref<GameObject>& c : characters)
    if (GameObject* g = c.get()) g->SetActive(false);
  GameObject* shown = characters[selected].get();
  if (shown) shown->SetActive(true);
  if (Text* t = charText.get())
    if (const DinoStats* stats = shown ? shown->GetComponent<DinoStats>() : nullptr)
      t->text = stats->fighterName;
  // Hide follows Refresh on every slot, so the shown slot needs a second Refresh after the loop.
  for (const Ref<CostumeLocker>& slot : costumeLockers)
    if (CostumeLocker* l = slot.get()) {
      l->Refresh();
      l->Hide();
    }
  // Only the costume on show keeps its overlay and progress texts.
  if (selected < static_cast<int>(costumeLockers.size()))
    if (CostumeLocker* l = costumeLockers[selected].get()) l->Refresh();
}

CC_COMPONENT(CharacterPicker) {
  r.Field("charname", &CharacterPicker::charname)
      .Field("charText", &CharacterPicker::charText)
      .Field("display", &CharacterPicker::display)
      .Field("characters", &CharacterPicker::characters)
      .Field("unlockedCharacters", &CharacterPicker::unlockedCharacters)
      .Field("selected", &CharacterPicker::selected)
      .Field("costumeLockers", &CharacterPicker::costumeLockers)
      .Op("Select", &CharacterPicker::Select)
      .Op("Next", &CharacterPicker::Next)
      .Op("Prev", &CharacterPicker::Prev)
      .Op("Pick", &CharacterPicker::Pick);
}

}  // namespace cc
