/*
 * Compares one stored progress value with a threshold and shows the result as an overlay, an entry
 * in the picker's list and two labels. Nothing runs by itself here: the picker, or a named
 * operation, calls Refresh or Hide.
 */
#include "progression/costume_locker.h"

#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "progression/character_picker.h"

namespace cc {

void CostumeLocker::Refresh() {
  const int v = world().prefs().GetInt(targetData);
  const bool open = v >= minimum;
  if (GameObject* l = locker.get()) l->SetActive(!open);
  if (CharacterPicker* p = picker.get()) {
    // The picker's list must already have its full size, as an index outside it is logged and the
    // list is not grown.
    if (index >= 0 && index < static_cast<int>(p->unlockedCharacters.size()))
      p->unlockedCharacters[index] = open;
    else
      Log::Info("CostumeLocker on " + gameObject().name + ": index " + std::to_string(index) +
                " outside the picker's " + std::to_string(p->unlockedCharacters.size()) +
                " costumes; lock not recorded");
  }
  // The labels are written only while locked. With minimum 10, a value of 7 gives "7" and "10"; a
  // value of 10 is open and leaves both texts as they were.
  if (open) return;
  if (Text* t = currentTxt.get()) t->text = std::to_string(v);
  if (Text* t = targetTxt.get()) t->text = std::to_string(minimum);
}

void CostumeLocker::Hide() {
  if (GameObject* l = locker.get()) l->SetActive(false);
}

CC_COMPONENT(CostumeLocker) {
  r.Field("targetData", &CostumeLocker::targetData)
      .Field("minimum", &CostumeLocker::minimum)
      .Field("index", &CostumeLocker::index)
      .Field("currentTxt", &CostumeLocker::currentTxt)
      .Field("targetTxt", &CostumeLocker::targetTxt)
      .Field("locker", &CostumeLocker::locker)
      .Field("picker", &CostumeLocker::picker)
      .Op("Refresh", &CostumeLocker::Refresh)
      .Op("Hide", &CostumeLocker::Hide);
}

}  // namespace cc
