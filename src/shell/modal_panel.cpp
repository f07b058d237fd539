#include "shell/modal_panel.h"

#include <vector>

#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/world.h"

namespace cc {

ModalPanel* ModalPanel::Open(const World& world) {
  // Only looked for when the back key goes down or the game is left, never every frame. With
  // two up (a reward notice over the win panel) the key belongs to the one on top: the later
  // in the scene, which draws over the earlier.
  const std::vector<ModalPanel*> open = world.FindObjectsOfType<ModalPanel>();
  return open.empty() ? nullptr : open.back();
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
