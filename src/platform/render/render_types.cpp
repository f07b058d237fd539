#include "platform/render/render_types.h"

#include "platform/core_types.h"
#include "platform/render/sprite.h"
#include "platform/type_registry.h"

namespace cc {

// Every type a source of this library declares with CC_COMPONENT or CC_STRUCT (a test checks
// that none is missing).
void RegisterRenderTypes(TypeRegistry& registry) {
  RegisterCoreTypes(registry);
  CC_REGISTER(registry, Camera);
  CC_REGISTER(registry, CameraEffect);
  CC_REGISTER(registry, SpriteRenderer);
  CC_REGISTER(registry, TrailRenderer);
  registry.RegisterAsset<Sprite>(&Sprite::Read);
}

}  // namespace cc
