#include "platform/render/camera_effect.h"

#include "platform/type_registry.h"

namespace cc {

CC_COMPONENT(CameraEffect) {}

}  // namespace cc
