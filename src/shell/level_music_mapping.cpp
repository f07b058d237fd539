/*
 * Registers the label, level number and clip of a level music row with the type registry.
 */
#include "shell/level_music_mapping.h"

#include "platform/type_registry.h"

namespace cc {

CC_STRUCT(LevelMusicMapping) {
  r.Field("titleTheme", &LevelMusicMapping::titleTheme)
      .Field("level", &LevelMusicMapping::level)
      .Field("musicClip", &LevelMusicMapping::musicClip);
}

}  // namespace cc
