#pragma once
// One tile of the duel character menu: its button chooses its character, and it cycles the
// variants of that character when it is the one on show.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class DuelCharacterDisplayer;
class DuelCharacterSelectorManager;
class Image;
class Outline;
class Text;
class Unlockable;

class DuelCharacterSelector : public Component {
 public:
  Ref<DuelCharacterSelectorManager> manager;
  Ref<DuelCharacterDisplayer> displayer;  // the menu's preview
  Ref<Image> frame;                       // its colour shows the highlight
  Ref<Text> nameText;                     // coloured in the character's menu colour
  Ref<Outline> nameOutline;
  int charID = 0;  // index in the roster and in the manager's tiles
  Color selectedColor = Color::White();
  Color originalColor = Color::White();
  Ref<Text> displayCharacterNameText;  // the preview's large name label
  Ref<Outline> displayCharacterNameOutline;
  Ref<Unlockable> unlockable;  // asked before a choice is stored

  void Select();
  void NextCharacterType();
  void PrevCharacterType();
  void Pick(int type);
  void UnPick();
  int shownType() const { return charType; }

 private:
  friend class DuelCharacterSelectorManager;
  void Highlight();
  void UnHighlight();
  void Refresh();
  void CheckType();
  int charType = 0;  // the variant this tile shows
};

}  // namespace cc
