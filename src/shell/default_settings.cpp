/*
 * Registers the key and default value that InitialSettings writes for absent settings.
 */
#include "shell/default_settings.h"

#include "platform/type_registry.h"

namespace cc {

CC_STRUCT(DefaultSettings) {
  r.Field("settingKey", &DefaultSettings::settingKey)
      .Field("settingDefaultValue", &DefaultSettings::settingDefaultValue);
}

}  // namespace cc
