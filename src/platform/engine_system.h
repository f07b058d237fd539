#pragma once
// A service of the engine that takes part in the frame (physics, animation, input, rendering,
// audio). The world calls these at the points of its frame order; components reach a service
// with world().system<T>().
#include <string>

namespace cc {

class World;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnInput(World&) {}                      // first phase of a frame
  virtual void OnPhysicsStep(World&, float /*dt*/) {}  // after the physics ticks of one step
  virtual void OnAnimate(World&, float /*dt*/) {}      // after frame ticks and routines
  virtual void OnRender(World&) {}                     // last phase
  virtual void OnSceneUnloading(World&) {}             // before a scene's objects go
  // After the old scene's objects went and before the new one's are built: what the new
  // scene starts from (time, random, input, store) is settled here.
  virtual void OnSceneBuilding(World&, const std::string& /*name*/) {}
  virtual void OnSceneLoaded(World&) {}
};

}  // namespace cc
