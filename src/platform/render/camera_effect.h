#pragma once
// Base of full-screen passes: effects on the main camera's object run, in component order,
// over the frame's pixels after the world is drawn and before the interface.
#include <functional>

#include "platform/component.h"
#include "platform/render/effect_mesh.h"
#include "platform/render/pixel_buffer.h"

namespace cc {

class CameraEffect : public Component {
 public:
  // time: game time in seconds, for animated passes.
  virtual void Apply(PixelBuffer& image, double time) = 0;
  // The same pass as a mesh over a width × height frame, for the GPU backend; false when the
  // effect has none (the backend then reads the frame back and runs Apply on it) or would
  // leave the frame unchanged (`unchanged` set).
  virtual bool BuildMesh(EffectMesh& mesh, int width, int height, double time, bool& unchanged) {
    (void)mesh, (void)width, (void)height, (void)time;
    unchanged = false;
    return false;
  }

 protected:
  // Calls fn(y0, y1) for bands of rows covering [0, rows) on the renderer's threads, each row
  // once; returns when all are done. A full-screen pass over 1920×1080 is ~2 million pixels,
  // too many for one core at 60 frames a second. fn must only write rows of its own band.
  static void ForEachRowBand(int rows, const std::function<void(int y0, int y1)>& fn);
};

}  // namespace cc
