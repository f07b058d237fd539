#pragma once
// Shows, in a duel fight scene, the arena stored under its selection title.
#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class BackgroundPreparer;

class DuelArenaShower : public Component {
 public:
  Ref<BackgroundPreparer> displayer;  // the fight scene's backgrounds
  std::string selectionTitle;

  void OnStart() override;
  void Show();
};

}  // namespace cc
