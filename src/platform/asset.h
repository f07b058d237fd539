#pragma once
// A reference to an asset file under the content folder (a sprite, a clip, a controller). The
// field holds the path; the subsystem that owns the asset kind loads and caches it on first use.
#include <string>

namespace cc {

class AssetRefBase {
 public:
  std::string path;  // relative to the content folder, e.g. "art/fx/ring.svg"
  bool empty() const { return path.empty(); }
};

// Each asset kind provides `template <> const T* LoadAsset<T>(const std::string& path)` in its
// subsystem; it returns nullptr (after one log line) for a file that cannot be loaded.
template <class T>
const T* LoadAsset(const std::string& path);

template <class T>
class Asset : public AssetRefBase {
 public:
  Asset() = default;
  explicit Asset(std::string p) { path = std::move(p); }
  const T* get() const {
    if (path.empty()) return nullptr;
    if (!loaded_ || loadedPath_ != path) {
      cached_ = LoadAsset<T>(path);
      loadedPath_ = path;
      loaded_ = true;
    }
    return cached_;
  }
  explicit operator bool() const { return get() != nullptr; }

 private:
  mutable const T* cached_ = nullptr;
  mutable std::string loadedPath_;
  mutable bool loaded_ = false;
};

}  // namespace cc
