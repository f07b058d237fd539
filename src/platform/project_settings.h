#pragma once
// content/project.json: layer names, the collision matrix, tags, scenes, gravity and the
// addresses the game may open.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace cc {

struct ProjectSettings {
  std::array<std::string, 32> layers;  // "" where unnamed
  // collides[a] has bit b set when layer a and layer b collide (symmetric).
  std::array<uint32_t, 32> collides;
  std::vector<std::string> tags;
  std::vector<std::string> scenes;
  std::string firstScene;
  Vec2 gravity{0, -9.81f};
  std::string storeUrl;  // the maker's page in the app store

  ProjectSettings();
  int LayerIndex(std::string_view name) const;  // -1 when absent
  bool LayersCollide(int a, int b) const {
    return a >= 0 && a < 32 && b >= 0 && b < 32 && (collides[a] & (1u << b)) != 0;
  }
  // Reads the file; problems are logged as content errors and defaults kept.
  static ProjectSettings Load(const std::string& contentRoot);
};

}  // namespace cc
