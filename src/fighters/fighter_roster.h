#pragma once
// The fighters in a world and, gathered once a frame, which of them have colliders on each
// layer. A fighter's scan for an opponent takes the first collider the physics finds on its
// opponents' layers; where every such collider belongs to the opponent it already faces (an
// army's enemies all scanning for the one player), the scan can only confirm that opponent, and
// the roster answers without walking the physics world once per fighter.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine_system.h"
#include "platform/math.h"

namespace cc {

class DinoControl;
class GameObject;
class World;

class FighterRoster final : public EngineSystem {
 public:
  explicit FighterRoster(World& world);
  // The world's roster, made with the fighters it already holds. Not from inside one of the
  // engine's passes over its services (a fighter's first tick is fine).
  static FighterRoster& Install(World& world);

  void Add(DinoControl& fighter);  // from its creation hook; twice counts once
  void Remove(DinoControl& fighter);

  // True when no fighter other than the one on `only` (nullptr: none at all) has a collider,
  // shown or hidden, on a layer of `mask`. Gathered at the first question of a frame and again
  // when a fighter or any component comes or goes. That holds for the whole frame: a layer
  // changed meanwhile counts for the physics only from its next step, and parts get a parent
  // only as they are made.
  bool OnlyFighterOn(LayerMask mask, const GameObject* only);

  // Each frame starts with a new gathering to do (the frame count may be set back by a replay).
  void OnInput(World&) override { stale_ = true; }

 private:
  void CollectParts();
  void Gather();

  World& world_;
  std::vector<DinoControl*> fighters_;  // creation order
  // Each fighter's objects with colliders, one after the other: fighter i's end at partsEnd_[i].
  std::vector<const GameObject*> parts_;
  std::vector<size_t> partsEnd_;
  uint64_t partsVersion_ = 0;  // the world's components when they were collected
  bool partsKept_ = false;
  std::array<const GameObject*, 32> sole_{};  // by layer: the one fighter with colliders on it
  uint32_t shared_ = 0;                       // layers where more than one fighter has them
  bool stale_ = true;  // a new frame, or a fighter came or went, since the last gathering
};

}  // namespace cc
