#pragma once
// The preparation scene's one job: copy the chosen level's record into the prepared-fight keys
// and load that level's fight scene at once.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class LevelData;

class LevelPreparer : public Component {
 public:
  std::vector<Ref<LevelData>> levelData;  // position N is level N
  // Where a "targetLevel" without a record (say after the last level) leads instead of a fight.
  std::string levelPageScene = "Menu";

  void OnStart() override;
};

}  // namespace cc
