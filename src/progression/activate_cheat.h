#pragma once
// Developer shortcuts bound to hidden controls: unlock or lock the campaign levels 0..49.
#include "platform/component.h"

namespace cc {

class ActivateCheat : public Component {
 public:
  void FinishAllLevel();
  void ResetAllLevel();
  void ClearSpecificCampaign(int levelStart);  // levelStart .. levelStart + 9
  void GoToMenu();                             // no fade
};

}  // namespace cc
