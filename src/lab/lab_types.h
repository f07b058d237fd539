#pragma once
// Registers the reflected types of this library (the training lab) and of the libraries it
// builds on. The game and each test program call it once at start, before any content loads.
namespace cc {

class TypeRegistry;

void RegisterLabTypes(TypeRegistry& registry);

}  // namespace cc
