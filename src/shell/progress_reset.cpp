#include "shell/progress_reset.h"

#include <string>
#include <utility>
#include <vector>

#include "common/pref_keys.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void ProgressReset::ResetProgress() {
  PrefStore& prefs = world().prefs();
  // Collected first: the store is not written while it is being walked.
  std::vector<std::pair<std::string, PrefKind>> keys;
  prefs.ForEach([&](const std::string& key, PrefKind kind, const std::string&) {
    // Floats are settings; so are the touch layouts, though they are text.
    if (kind != PrefKind::Float && !prefkeys::IsTouchLayoutKey(key)) keys.emplace_back(key, kind);
  });
  for (const auto& [key, kind] : keys) {
    if (kind == PrefKind::Int)
      prefs.SetInt(key, 0);
    else
      prefs.SetString(key, "");
  }
  prefs.Flush();
  Log::Info("Progress reset: " + std::to_string(keys.size()) + " keys zeroed");
}

CC_COMPONENT(ProgressReset) {
  r.Op("ResetProgress", &ProgressReset::ResetProgress);
}

}  // namespace cc
