#pragma once
// Base of full-screen passes: effects on the main camera's object run, in component order,
// over the frame's pixels after the world is drawn and before the interface.
#include "platform/component.h"
#include "platform/render/pixel_buffer.h"

namespace cc {

class CameraEffect : public Component {
 public:
  // time: game time in seconds, for animated passes.
  virtual void Apply(PixelBuffer& image, double time) = 0;
};

}  // namespace cc
