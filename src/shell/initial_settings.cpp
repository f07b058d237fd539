/*
 * Fills in missing settings at creation. Each key is tested just before writing, so stored values
 * survive and the first of duplicate rows wins.
 */
#include "shell/initial_settings.h"

#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void InitialSettings::OnCreate() {
  PrefStore& prefs = world().prefs();
  for (const DefaultSettings& s : settings)
    if (!prefs.HasKey(s.settingKey)) prefs.SetFloat(s.settingKey, s.settingDefaultValue);
}

CC_COMPONENT(InitialSettings) {
  r.Field("settings", &InitialSettings::settings);
}

}  // namespace cc
