/*
 * Seeds the preference store when its scene starts. The default levels are written each time; the
 * extra keys are written only while the first-run marker is 0 or reset is set.
 */
#include "progression/initial_unlocker.h"

#include "common/pref_keys.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void InitialUnlocker::OnStart() {
  PrefStore& prefs = world().prefs();
  for (int v : defaultLevels) prefs.SetInt(prefkeys::LevelKey(v), 1);
  // Past this point stored values are overwritten, so progress counted in these keys goes back to
  // its starting value when reset is on.
  if (prefs.GetInt(prefkeys::kFirstTime) != 0 && !reset) return;
  if (additionalUnlockValue.size() < additionalUnlockKey.size())
    Log::Info("InitialUnlocker on " + gameObject().name + ": additionalUnlockValue has " +
              std::to_string(additionalUnlockValue.size()) + " values for " +
              std::to_string(additionalUnlockKey.size()) + " keys; keys without a value skipped");
  // The shorter list decides: three keys with two values write two pairs and leave the third key
  // untouched.
  const size_t n = std::min(additionalUnlockKey.size(), additionalUnlockValue.size());
  for (size_t k = 0; k < n; ++k) prefs.SetInt(additionalUnlockKey[k], additionalUnlockValue[k]);
  prefs.SetInt(prefkeys::kFirstTime, 1);
}

CC_COMPONENT(InitialUnlocker) {
  r.Field("defaultLevels", &InitialUnlocker::defaultLevels)
      .Field("additionalUnlockKey", &InitialUnlocker::additionalUnlockKey)
      .Field("additionalUnlockValue", &InitialUnlocker::additionalUnlockValue)
      .Field("reset", &InitialUnlocker::reset);
}

}  // namespace cc
