#pragma once
// The settings page's "Reset progress": every int and string key of the store goes back to its
// zero, so the campaign, unlocks, counters and menu choices start afresh (the first-run values
// are written again at the next start). Floats are the player's settings and saved page
// positions and stay as they are. Keys are zeroed, never deleted.
#include "platform/component.h"

namespace cc {

class ProgressReset : public Component {
 public:
  void ResetProgress();
};

}  // namespace cc
