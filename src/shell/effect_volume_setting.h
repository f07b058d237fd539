#pragma once
// Gives the audio sources of its object the saved sound-effect volume when the object comes
// alive, so stings and fight calls follow the sound slider like the fighters' own sounds do.
// Listed before a source that plays on awake, it sets the volume before that sound starts.
// Without a saved volume the authored volumes stay.
#include "platform/component.h"

namespace cc {

class EffectVolumeSetting : public Component {
 public:
  void OnCreate() override;
};

}  // namespace cc
