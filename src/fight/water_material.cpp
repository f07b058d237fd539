/*
 * Loads the settings of the water pass from a file and makes them fit for use. Read starts from
 * the defaults in the class, lets the registered fields overwrite them, then replaces the two
 * divisors if they are not positive.
 */
#include "fight/water_material.h"

#include "platform/asset_store.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

CC_STRUCT(WaterMaterial) {
  r.Field("waveAmplitude", &WaterMaterial::waveAmplitude)
      .Field("waveLength", &WaterMaterial::waveLength)
      .Field("waveSpeed", &WaterMaterial::waveSpeed)
      .Field("tint", &WaterMaterial::tint)
      .Field("tintStrength", &WaterMaterial::tintStrength)
      .Field("causticStrength", &WaterMaterial::causticStrength)
      .Field("causticScale", &WaterMaterial::causticScale)
      .Field("causticSpeed", &WaterMaterial::causticSpeed);
}

std::unique_ptr<WaterMaterial> WaterMaterial::Read(World& world, const std::string& path) {
  auto m = std::make_unique<WaterMaterial>();
  // A file that can't be read gives no material at all, whereas a bad divisor below costs only
  // that one value.
  if (!ReadFieldsFile(world, path, *m)) return nullptr;  // the image passes unchanged
  // Both divide screen positions.
  if (m->waveLength <= 0) {
    ReportContentError(world, path, "/waveLength", "must be positive; 140 is used");
    m->waveLength = 140;
  }
  if (m->causticScale <= 0) {
    ReportContentError(world, path, "/causticScale", "must be positive; 90 is used");
    m->causticScale = 90;
  }
  return m;
}

}  // namespace cc
