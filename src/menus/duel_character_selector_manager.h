#pragma once
// The duel character menu of one selection slot: stores the chosen character under title + "ID"
// and each character's variant under title + its id, and can preview a character without
// storing it.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class DuelCharacterSelector;

class DuelCharacterSelectorManager : public Component {
 public:
  std::vector<Ref<DuelCharacterSelector>> characterSelectors;  // entry i has charID i
  std::string selectionTitle;

  void OnStart() override;

  void Refresh();
  void SelectCharacter(int id);
  void SelectCharacterLocked(int id);  // a preview: shown, not stored
  void Reselect();
  void SaveType(int type);  // for the character on show
  void NextCharacterType();
  void PrevCharacterType();
  bool isPreviewing() const { return lockedselection; }

 private:
  // The character on show; an id without a tile falls back to tile 0 (one log line).
  int GetID() const;
  DuelCharacterSelector* Tile(int id) const;
  bool lockedselection = false;
  int lockedSelectionID = 0;
};

}  // namespace cc
