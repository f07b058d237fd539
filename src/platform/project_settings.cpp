/*
 * Builds the project settings from project.json in the content root, starting from the
 * constructor's defaults and replacing only what the file supplies in a usable form. Faulty list
 * entries are logged by their path and passed over, so one mistake does not lose the rest. Layer
 * names have to be loaded before the ignored collision pairs, which are looked up by name in the
 * settings being built.
 */
#include "platform/project_settings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/internal/content_loader.h"
#include "platform/log.h"

namespace cc {

ProjectSettings::ProjectSettings() {
  layers[0] = "Default";
  // All 32 bits on: each layer starts out colliding with every layer, itself included.
  collides.fill(0xffffffffu);
}

int ProjectSettings::LayerIndex(std::string_view name) const {
  // Unnamed slots are passed over so that looking up "" gives -1; with duplicate names the lowest
  // index wins.
  for (int i = 0; i < 32; ++i)
    if (!layers[i].empty() && layers[i] == name) return i;
  return -1;
}

ProjectSettings ProjectSettings::Load(const std::string& contentRoot) {
  ProjectSettings p;
  const std::string file = ContentLoader::Join(contentRoot, "project.json");
  std::ifstream in(file);
  if (!in) {
    Log::Error("content error: " + file + ": missing; using default layers and no scenes");
    return p;
  }
  // The false turns exceptions off: bad syntax comes back as a discarded value, tested next.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("content error: " + file + ": malformed JSON; using defaults");
    return p;
  }
  auto err = [&](const std::string& path, const std::string& msg) {
    Log::Error("content error: " + file + ": " + path + ": " + msg);
  };
  if (j.contains("layers")) {
    const auto& l = j["layers"];
    if (!l.is_array() || l.size() > 32) {
      err("/layers", "expected a list of at most 32 names");
    } else {
      for (size_t i = 0; i < l.size(); ++i) {
        // Position is the layer number, so null skips a slot without an error: [null, "Hero"]
        // leaves layer 0 as "Default" and names layer 1.
        if (l[i].is_string())
          p.layers[i] = l[i].get<std::string>();
        else if (!l[i].is_null())
          err("/layers/" + std::to_string(i), "expected a name");
      }
    }
  }
  // "ignoreCollisions": [["Hero1", "Hero1"], ...] switches pairs off in the matrix.
  if (j.contains("ignoreCollisions")) {
    const auto& ic = j["ignoreCollisions"];
    for (size_t i = 0; ic.is_array() && i < ic.size(); ++i) {
      const auto& pair = ic[i];
      int a = -1, b = -1;
      if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string()) {
        a = p.LayerIndex(pair[0].get<std::string>());
        b = p.LayerIndex(pair[1].get<std::string>());
      }
      if (a < 0 || b < 0) {
        err("/ignoreCollisions/" + std::to_string(i), "expected two layer names");
        continue;
      }
      // Both directions are cleared to keep the matrix symmetric: for layers 3 and 5, collides[3]
      // loses bit 5 and collides[5] loses bit 3.
      p.collides[a] &= ~(1u << b);
      p.collides[b] &= ~(1u << a);
    }
  }
  auto strings = [&](const char* key, std::vector<std::string>& out) {
    if (!j.contains(key)) return;
    if (!j[key].is_array()) return err(std::string("/") + key, "expected a list of names");
    for (size_t i = 0; i < j[key].size(); ++i) {
      // Bad entries leave no gap: ["A", 7, "B"] yields A, B.
      if (j[key][i].is_string())
        out.push_back(j[key][i].get<std::string>());
      else
        err(std::string("/") + key + "/" + std::to_string(i), "expected a name");
    }
  };
  strings("tags", p.tags);
  strings("scenes", p.scenes);
  if (j.contains("firstScene") && j["firstScene"].is_string())
    p.firstScene = j["firstScene"].get<std::string>();
  // Needs the scenes list already filled.
  if (p.firstScene.empty() && !p.scenes.empty()) p.firstScene = p.scenes.front();
  if (j.contains("gravity")) {
    const auto& g = j["gravity"];
    if (g.is_array() && g.size() == 2 && g[0].is_number() && g[1].is_number() &&
        std::isfinite(g[0].get<double>()) && std::isfinite(g[1].get<double>()))
      p.gravity = {g[0].get<float>(), g[1].get<float>()};
    else
      err("/gravity", "expected [x, y]");
  }
  if (j.contains("storeUrl") && j["storeUrl"].is_string())
    p.storeUrl = j["storeUrl"].get<std::string>();
  return p;
}

}  // namespace cc
