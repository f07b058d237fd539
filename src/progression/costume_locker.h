#pragma once
// The lock of one costume on the costume page: open once an int key reaches `minimum`, else
// shown with the current and the needed value. Driven entirely by its picker.
#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class CharacterPicker;
class GameObject;
class Text;

class CostumeLocker : public Component {
 public:
  std::string targetData;  // int key measuring progress; empty reads 0
  int minimum = 1;         // open when the key's value is at least this
  int index = 0;           // the costume's position in the picker's unlockedCharacters
  Ref<Text> currentTxt;    // optional: the current value while locked
  Ref<Text> targetTxt;     // optional: `minimum` while locked
  Ref<GameObject> locker;  // optional: the lock overlay
  Ref<CharacterPicker> picker;

  void Refresh();
  void Hide();
};

}  // namespace cc
