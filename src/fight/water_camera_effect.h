#pragma once
// Underwater look for a camera: a gentle horizontal wave that shifts each row of the image, a
// blue-green tint and drifting light ripples (caustics), set by a WaterMaterial file. Without a
// material the image passes unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "fight/water_material.h"
#include "platform/asset.h"
#include "platform/object.h"
#include "platform/render/camera_effect.h"

namespace cc {

class WaterCameraEffect : public CameraEffect {
 public:
  Asset<WaterMaterial> waterEffectMaterial;  // e.g. "fx/water.material.json"; may be absent
  // Optional: the pass runs only while this object is active in the hierarchy, so a scene
  // holding every arena shows the water over its own arena only.
  Ref<GameObject> onlyWhileActive;

  void OnCreate() override;
  void Apply(PixelBuffer& image, double time) override;
  bool BuildMesh(EffectMesh& mesh, int width, int height, double time, bool& unchanged) override;
  // The material in use, nullptr when none is set or it failed to load.
  const WaterMaterial* material() const;
  // The material when the pass is to run this frame, else nullptr.
  const WaterMaterial* activeMaterial() const;

 private:
  std::vector<uint32_t> source_;              // the frame before the pass; reused every frame
  std::vector<float> columnWave_;             // per-column part of the caustic pattern; reused
  std::vector<float> columnSin_, columnCos_;  // the mesh's columns; reused
};

}  // namespace cc
