/*
 * Exposes both anchors to the type registry under their field names.
 */
#include "fight/point_saver.h"

#include "platform/transform.h"
#include "platform/type_registry.h"

namespace cc {

CC_COMPONENT(PointSaver) {
  r.Field("point1", &PointSaver::point1).Field("point2", &PointSaver::point2);
}

}  // namespace cc
