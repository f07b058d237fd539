#include "shell/modal_panel.h"

#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/world.h"

namespace cc {

ModalPanel* ModalPanel::Open(const World& world) {
  // Only looked for when the back key goes down or the game is left, never every frame.
  return world.FindObjectOfType<ModalPanel>();
}

void ModalPanel::Back() {
  if (Button* b = exitButton.get()) b->Click();  // it checks that it can be pressed
}

CC_COMPONENT(ModalPanel) {
  r.Field("exitButton", &ModalPanel::exitButton)
      .Field("pauseWhenLeft", &ModalPanel::pauseWhenLeft)
      .Op("Back", &ModalPanel::Back);
}

}  // namespace cc
