#pragma once
// Decor generator: five buildings in a row at random heights with tent-shaped arcs of coins
// between each building's right anchor and the next one's left anchor (PointSaver). The copies
// are placed at world positions under the spawner's parent, so they hide with the scenery
// around the spawner.
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class Spawner : public Component {
 public:
  Ref<GameObject> modelBuilding;           // template carrying a PointSaver
  Ref<GameObject> modelCoin;               // template of one coin
  std::vector<Ref<GameObject>> buildings;  // spawned buildings, in spawn order

  void OnStart() override;
};

}  // namespace cc
