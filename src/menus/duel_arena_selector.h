#pragma once
// One tile of the duel arena menu.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class DuelArenaSelectorManager;
class Image;

class DuelArenaSelector : public Component {
 public:
  Ref<DuelArenaSelectorManager> manager;
  Ref<Image> frame;  // its colour shows the highlight
  int bgID = 0;      // index of its background in the BackgroundPreparer lists
  Color selectedColor = Color::White();
  Color originalColor = Color::White();

  void Select();
  void Highlight();
  void UnHighlight();
};

}  // namespace cc
