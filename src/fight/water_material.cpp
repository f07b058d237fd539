#include "fight/water_material.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/asset_store.h"
#include "platform/content_loader.h"
#include "platform/world.h"

namespace cc {

namespace {
using nlohmann::json;

bool ReadNumber(ContentLoader& loader, const std::string& path, const json& doc, const char* key,
                float& out) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_number()) {
    loader.ReportError(path, std::string("/") + key, "expected a number; the default is kept");
    return false;
  }
  out = it->get<float>();
  return true;
}
}  // namespace

std::unique_ptr<WaterMaterial> WaterMaterial::Read(World& world, const std::string& path) {
  ContentLoader& loader = world.content();
  std::unique_ptr<WaterMaterial> m;
  json doc;
  if (loader.ReadJson(path, doc)) {
    if (!doc.is_object()) {
      loader.ReportError(path, "", "a water material is a JSON object; the image passes unchanged");
    } else {
      m = std::make_unique<WaterMaterial>();
      ReadNumber(loader, path, doc, "waveAmplitude", m->waveAmplitude);
      ReadNumber(loader, path, doc, "waveLength", m->waveLength);
      ReadNumber(loader, path, doc, "waveSpeed", m->waveSpeed);
      ReadNumber(loader, path, doc, "tintStrength", m->tintStrength);
      ReadNumber(loader, path, doc, "causticStrength", m->causticStrength);
      ReadNumber(loader, path, doc, "causticScale", m->causticScale);
      ReadNumber(loader, path, doc, "causticSpeed", m->causticSpeed);
      if (auto t = doc.find("tint"); t != doc.end()) {
        if (t->is_array() && (t->size() == 3 || t->size() == 4) &&
            std::all_of(t->begin(), t->end(), [](const json& v) { return v.is_number(); })) {
          m->tint = {(*t)[0].get<float>(), (*t)[1].get<float>(), (*t)[2].get<float>(),
                     t->size() == 4 ? (*t)[3].get<float>() : 1.f};
        } else {
          loader.ReportError(path, "/tint", "expected [r, g, b] or [r, g, b, a]; default kept");
        }
      }
      static const char* kKeys[] = {"waveAmplitude", "waveLength",   "waveSpeed",
                                    "tint",          "tintStrength", "causticStrength",
                                    "causticScale",  "causticSpeed"};
      for (const auto& [key, value] : doc.items()) {
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        if (!known) loader.ReportError(path, "/" + key, "unknown water material setting; ignored");
      }
      if (m->waveLength <= 0) {
        loader.ReportError(path, "/waveLength", "must be positive; 140 is used");
        m->waveLength = 140;
      }
      if (m->causticScale <= 0) {
        loader.ReportError(path, "/causticScale", "must be positive; 90 is used");
        m->causticScale = 90;
      }
    }
  }
  return m;
}

const WaterMaterial* WaterMaterial::Load(ContentLoader& loader, const std::string& path) {
  return loader.world().assets().Get<WaterMaterial>(path);
}

}  // namespace cc
