#pragma once
// The settings of the underwater full-screen pass: a JSON file under content/, for instance
//   {"waveAmplitude": 6, "waveLength": 140, "waveSpeed": 1.6, "tint": [0.1, 0.55, 0.6],
//    "tintStrength": 0.25, "causticStrength": 0.16, "causticScale": 90, "causticSpeed": 0.7}
// Every key is optional; an unknown key or a value of the wrong kind is a content error. The
// fields are registered, so the file is read through the registry like a component's.
#include <memory>
#include <string>

#include "platform/asset.h"
#include "platform/math.h"

namespace cc {

class World;

class WaterMaterial {
 public:
  float waveAmplitude = 6;           // horizontal shift of a row at the wave's crest, screen pixels
  float waveLength = 140;            // screen pixels from one crest to the next, down the screen
  float waveSpeed = 1.6f;            // radians per second the wave travels
  Color tint{0.1f, 0.55f, 0.6f, 1};  // blue-green the image is pulled toward
  float tintStrength = 0.25f;        // 0 keeps the colours, 1 paints everything the tint
  float causticStrength = 0.16f;     // brightness the light ripples add at their peaks
  float causticScale = 90;           // screen pixels across one ripple cell
  float causticSpeed = 0.7f;         // how fast the ripples drift, cells per second

  // The loader of the material asset kind: a material file, or nullptr after a content error
  // of `world` when it is not a JSON object.
  static std::unique_ptr<WaterMaterial> Read(World& world, const std::string& path);
};

}  // namespace cc
