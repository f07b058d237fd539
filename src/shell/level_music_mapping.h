#pragma once
// One row of the level music table: the clip played in a campaign level's fight.
#include <string>

#include "platform/asset.h"
#include "platform/audio/audio_clip.h"

namespace cc {

struct LevelMusicMapping {
  std::string titleTheme;  // a label for the author only
  int level = 0;
  Asset<AudioClip> musicClip;
};

}  // namespace cc
