#pragma once
// A bare Box2D world holding copies of another world's bodies and fixtures: same types, poses,
// velocities, shapes, materials, sensors and masses. Layers become Box2D's own category and
// mask bits, from the project's collision matrix, so no game code runs while it steps.
#include <box2d/box2d.h>

#include <memory>

namespace cc {
class ProjectSettings;
}

namespace cc::bench {

std::unique_ptr<b2World> CopyBox2DWorld(const b2World& source, const ProjectSettings& project);

}  // namespace cc::bench
