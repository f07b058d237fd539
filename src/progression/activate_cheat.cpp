/*
 * Writes level flags straight into the world's preference store, 1 for unlocked and 0 for locked,
 * and can send the game to the menu scene. Each operation stands alone and keeps no state here.
 */
#include "progression/activate_cheat.h"

#include "common/pref_keys.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {
constexpr int kShortcutLevels = 50;
constexpr int kCampaignLength = 10;
}  // namespace

void ActivateCheat::FinishAllLevel() {
  for (int n = 0; n < kShortcutLevels; ++n) world().prefs().SetInt(prefkeys::LevelKey(n), 1);
  Log::Info("All level Unlocked, Use this for testing");
}

void ActivateCheat::ResetAllLevel() {
  for (int n = 0; n < kShortcutLevels; ++n) world().prefs().SetInt(prefkeys::LevelKey(n), 0);
  Log::Info("All level Locked, Use this for testing");
}

// The range is inclusive, hence the - 1: levelStart 10 sets levels 10 to 19 and leaves the flags
// of other levels as they were.
void ActivateCheat::ClearSpecificCampaign(int levelStart) {
  const int last = levelStart + kCampaignLength - 1;
  for (int n = levelStart; n <= last; ++n) world().prefs().SetInt(prefkeys::LevelKey(n), 1);
  Log::Info("Campaign " + std::to_string(levelStart) +
            " Completed, last level = " + std::to_string(last));
}

void ActivateCheat::GoToMenu() {
  world().trace().Emit("scene_change", {{"target", "Menu"}});
  // The scene changes only at the end of the frame, so the current one stays loaded when this
  // returns.
  world().LoadScene("Menu");
}

CC_COMPONENT(ActivateCheat) {
  r.Op("FinishAllLevel", &ActivateCheat::FinishAllLevel)
      .Op("ResetAllLevel", &ActivateCheat::ResetAllLevel)
      .Op("ClearSpecificCampaign", &ActivateCheat::ClearSpecificCampaign)
      .Op("GoToMenu", &ActivateCheat::GoToMenu);
}

}  // namespace cc
