#pragma once
// The costume browser of one campaign character: shows one costume at a time, refreshes the
// costume locks and stores the choice under charname + "Selected" only for an open costume.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class CostumeLocker;
class GameObject;
class Text;

class CharacterPicker : public Component {
 public:
  std::string charname;                     // the choice is stored under charname + "Selected"
  Ref<Text> charText;                       // shows the costume's fighter name
  bool display = true;                      // false: neither shows costumes nor refreshes locks
  std::vector<Ref<GameObject>> characters;  // one per costume, each with DinoStats
  // Whether each costume may be chosen; authored for costumes without a lock, the others are
  // recomputed by their locks.
  std::vector<bool> unlockedCharacters;
  int selected = 0;                                // index of the costume on show
  std::vector<Ref<CostumeLocker>> costumeLockers;  // one slot per costume; may be empty

  void OnStart() override;

  void Select(int num);
  void Next();
  void Prev();
  void Pick();

 private:
  void Refresh();
  bool IsCostume(int i) const { return i >= 0 && i < static_cast<int>(characters.size()); }
};

}  // namespace cc
