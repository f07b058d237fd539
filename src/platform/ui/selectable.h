#pragma once
// What buttons and sliders share: whether they take input, and how keyboard and gamepad
// navigation leaves them (see focus_navigator.h). Navigation finds the nearest widget in the
// pressed direction by itself; a scene author who wants another path names the neighbour for a
// direction here. A neighbour that cannot take the focus at that moment (hidden, covered by a
// panel, not interactable) is skipped and the nearest widget is taken instead.
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class GameObject;

class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<GameObject> selectOnUp;
  Ref<GameObject> selectOnDown;
  Ref<GameObject> selectOnLeft;
  Ref<GameObject> selectOnRight;
  // Takes the focus when its layer comes up (a menu opens, a panel shows) and a key is in use;
  // with none marked, the first widget in hierarchy order does.
  bool focusFirst = false;
};

}  // namespace cc
