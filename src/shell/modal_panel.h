#pragma once
// A panel that takes the back key while it is up (the win, loss and revive panels of a fight):
// the key presses the panel's own way out, `exitButton`, or does nothing without one; and the
// back manager's pause panel never opens over it.
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class Button;
class World;

class ModalPanel : public Component {
 public:
  Ref<Button> exitButton;  // pressed by the back key; none: the key does nothing here
  // The panel runs on game time (the revive offer's countdown): leaving the game still pauses
  // over it, so the countdown waits for the player's return. Otherwise nothing pauses over it.
  bool pauseWhenLeft = false;

  // The panel up now, if any; of two, the one on top (the later in the scene).
  static ModalPanel* Open(const World& world);
  // What the back key does here: presses exitButton when there is one.
  void Back();
};

}  // namespace cc
