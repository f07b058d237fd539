#include "platform/ui/ui_types.h"

#include "platform/render/render_types.h"
#include "platform/type_registry.h"

namespace cc {

// Every type a source of this library declares with CC_COMPONENT or CC_STRUCT (a test checks
// that none is missing).
void RegisterUiTypes(TypeRegistry& registry) {
  RegisterRenderTypes(registry);
  CC_REGISTER(registry, Button);
  CC_REGISTER(registry, Canvas);
  CC_REGISTER(registry, Graphic);
  CC_REGISTER(registry, Image);
  CC_REGISTER(registry, Outline);
  CC_REGISTER(registry, Overlay);
  CC_REGISTER(registry, RectTransform);
  CC_REGISTER(registry, ScrollView);
  CC_REGISTER(registry, Shadow);
  CC_REGISTER(registry, Selectable);
  CC_REGISTER(registry, Slider);
  CC_REGISTER(registry, Text);
  CC_REGISTER(registry, UiBinding);
}

}  // namespace cc
