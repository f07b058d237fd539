#pragma once
// A picture under content/ (an .svg or a .png). Its pixel size is read from the file itself, so
// world bounds are known without a renderer; the drawable texture is made by the render
// system at the size the sprite is shown (SVG art is rasterised at that size, not scaled).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/math.h"

namespace cc {

class World;

class Sprite {
 public:
  enum class Format { Svg, Png };

  const std::string& path() const { return path_; }          // relative to content/
  const std::string& filePath() const { return filePath_; }  // as opened
  // Natural size in pixels as the file declares it (SVG width/height or viewBox, PNG header);
  // width()/height() round it up to whole pixels.
  Vec2 size() const { return size_; }
  int width() const { return static_cast<int>(std::ceil(size_.x - 1e-3f)); }
  int height() const { return static_cast<int>(std::ceil(size_.y - 1e-3f)); }
  Format format() const { return format_; }
  const std::vector<unsigned char>& bytes() const { return bytes_; }
  // Bumps whenever the file was loaded: lets texture caches see a reloaded sprite.
  uint64_t serial() const { return serial_; }

  // The loader of the sprite asset kind (registered by the render library): the file at a
  // content path, or nullptr after one content error of `world` naming it.
  static std::unique_ptr<Sprite> Read(World& world, const std::string& path);
  // Parses a sprite from memory (tests, generated art); nullptr when it is not SVG or PNG.
  static std::unique_ptr<Sprite> FromBytes(std::string path, std::vector<unsigned char> bytes);

 private:
  std::string path_, filePath_;
  Vec2 size_;
  Format format_ = Format::Png;
  std::vector<unsigned char> bytes_;
  uint64_t serial_ = 0;
};

}  // namespace cc
