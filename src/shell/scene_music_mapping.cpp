/*
 * Names the scene and clip fields of a music row for the registry.
 */
#include "shell/scene_music_mapping.h"

#include "platform/type_registry.h"

namespace cc {

CC_STRUCT(SceneMusicMapping) {
  r.Field("sceneName", &SceneMusicMapping::sceneName)
      .Field("musicClip", &SceneMusicMapping::musicClip);
}

}  // namespace cc
