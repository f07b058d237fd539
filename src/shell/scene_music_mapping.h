#pragma once
// One row of the music table: the clip played in a scene.
#include <string>

#include "platform/asset.h"
#include "platform/audio/audio_clip.h"

namespace cc {

struct SceneMusicMapping {
  std::string sceneName;  // matched exactly, case-sensitive
  Asset<AudioClip> musicClip;
};

}  // namespace cc
