#pragma once
// A reference to an asset file under the content folder (a sprite, a clip, a controller). The
// field holds the path; the world that asks for it loads the asset into its AssetStore on first
// use, through the loader the owning library registered for the asset kind.
#include <cstddef>
#include <cstdint>
#include <string>

namespace cc {

class World;

class AssetRefBase {
 public:
  std::string path;  // relative to the content folder, e.g. "art/fx/ring.svg"
  bool empty() const { return path.empty(); }
};

namespace detail {
int NextAssetKind();
// A small index per asset type, so a store finds the table and the loader of a kind by index.
template <class T>
int AssetKindOf() {
  static const int kind = NextAssetKind();
  return kind;
}
// The asset of `kind` at `path` in world's store (loaded on first use), and that store's serial.
const void* FindAsset(World& world, int kind, const std::string& path, uint64_t& storeSerial);
uint64_t AssetStoreSerial(World& world);
}  // namespace detail

template <class T>
class Asset : public AssetRefBase {
 public:
  Asset() = default;
  explicit Asset(std::string p) { path = std::move(p); }
  // The asset as `world` loaded it, or nullptr (after one content error in that world) when the
  // file cannot be loaded. The answer is kept until the path or the asking world changes.
  const T* get(World& world) const {
    if (path.empty()) return nullptr;
    if (storeSerial_ == 0 || loadedPath_ != path ||
        storeSerial_ != detail::AssetStoreSerial(world)) {
      cached_ = static_cast<const T*>(
          detail::FindAsset(world, detail::AssetKindOf<T>(), path, storeSerial_));
      // Room for any path at once: an animation swapping pictures then allocates nothing.
      if (loadedPath_.capacity() < kKeptPathRoom) loadedPath_.reserve(kKeptPathRoom);
      loadedPath_ = path;
    }
    return cached_;
  }

 private:
  static constexpr size_t kKeptPathRoom = 160;
  mutable const T* cached_ = nullptr;
  mutable std::string loadedPath_;
  mutable uint64_t storeSerial_ = 0;  // 0: nothing asked yet
};

}  // namespace cc
