/*
 * Registers the effect base without fields and passes its row-band work on to RowWorkers.
 */
#include "platform/render/camera_effect.h"

#include "platform/render/internal/row_workers.h"
#include "platform/type_registry.h"

namespace cc {

CC_COMPONENT(CameraEffect) {}

void CameraEffect::ForEachRowBand(int rows, const std::function<void(int y0, int y1)>& fn) {
  RowWorkers::Run(rows, fn);
}

}  // namespace cc
