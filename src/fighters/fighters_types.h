#pragma once
// Registers the reflected types of this library (the fighter components) and of the libraries it
// builds on. The game and each test program call it once at start, before any content loads.
namespace cc {

class TypeRegistry;

void RegisterFightersTypes(TypeRegistry& registry);

}  // namespace cc
