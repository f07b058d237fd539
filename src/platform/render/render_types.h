#pragma once
// Registers the reflected types of this library (sprites, trails, cameras and camera effects) and
// of the libraries it builds on. The game and each test program call it once at start, before any
// content loads.
namespace cc {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace cc
