#pragma once
// One campaign panel of the level page: where the page scrolls to show it, and the key that
// tells whether the player has reached it.
#include <string>

namespace cc {

struct CampaignPageScrollValue {
  std::string campaignName;  // a label for the author only
  std::string lastLevelKey;  // int key ("level" + N), non-zero once the campaign is reached
  float scrollValue = 0;     // horizontal normalised position: 0 left end, 1 right end
};

}  // namespace cc
