#pragma once
// Registers the reflected types of this library (the replay page) and of the libraries it builds
// on. The game and each test program call it once at start, before any content loads.
namespace cc {

class TypeRegistry;

void RegisterReplayTypes(TypeRegistry& registry);

}  // namespace cc
