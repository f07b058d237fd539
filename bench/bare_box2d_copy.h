#pragma once
// A bare Box2D world holding copies of another world's bodies and fixtures: same types, poses,
// velocities, shapes, materials, sensors and masses. Layers become Box2D's own category and
// mask bits, from the project's collision matrix, so no game code runs while it steps. The
// game's triggers, which it tests outside Box2D, are added as sensors of their bodies.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "platform/physics/physics2d.h"

namespace cc {
class ProjectSettings;
}

namespace cc::bench {

std::unique_ptr<b2World> CopyBox2DWorld(const b2World& source, const ProjectSettings& project,
                                        const std::vector<Physics2D::TriggerPiece>& triggers = {});

}  // namespace cc::bench
