/*
 * Registers the input flag, the four navigation neighbours and the first-focus flag by name;
 * Slider's registration takes them over by naming Selectable as its base.
 */
#include "platform/ui/selectable.h"

#include "platform/game_object.h"
#include "platform/type_registry.h"

namespace cc {

CC_COMPONENT(Selectable) {
  r.Field("interactable", &Selectable::interactable)
      .Field("selectOnUp", &Selectable::selectOnUp)
      .Field("selectOnDown", &Selectable::selectOnDown)
      .Field("selectOnLeft", &Selectable::selectOnLeft)
      .Field("selectOnRight", &Selectable::selectOnRight)
      .Field("focusFirst", &Selectable::focusFirst);
}

}  // namespace cc
