#pragma once
// The assets one world has loaded (sprites, clips, controllers, sounds, materials), by kind and
// content path. Each kind is loaded by the function its library registered with
// TypeRegistry::RegisterAsset; the store keeps what it returns, a failure too, so a broken file
// is reported once, to the world that asked for it. The world frees its store last, after its
// objects and services, so anything they hold stays valid while they go.
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/asset.h"

namespace cc {

class World;

namespace detail {
bool ReadFieldsFile(World& world, const std::string& path, const std::type_info& type, void* out);
}

// For asset loaders: fills the registered fields of `out` (a type declared with CC_STRUCT) from
// the JSON object in a content file, through the registry's codecs. A key that names no field,
// or a value that does not fit, is a content error of `world` naming the file and the JSON path,
// and that field keeps its value. False, after a content error, when the file is missing or not
// a JSON object.
template <class T>
bool ReadFieldsFile(World& world, const std::string& path, T& out) {
  return detail::ReadFieldsFile(world, path, typeid(T), &out);
}
// A content error of `world` about a content file, for a loader's own checks.
void ReportContentError(World& world, const std::string& file, const std::string& jsonPath,
                        const std::string& message);

class AssetStore {
 public:
  explicit AssetStore(World& world);
  ~AssetStore();
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  // The asset of type T at a content path, loaded on first use; nullptr after one content error
  // in this world when it cannot be loaded (or no library registered a loader for T).
  template <class T>
  const T* Get(const std::string& path) {
    return static_cast<const T*>(Find(detail::AssetKindOf<T>(), path));
  }
  const void* Find(int kind, const std::string& path);

  size_t loadedCount() const;  // entries held, failures included
  // Tells this store apart from any other, even one at the same address later.
  uint64_t serial() const { return serial_; }

 private:
  World& world_;
  uint64_t serial_;
  std::vector<std::unordered_map<std::string, std::shared_ptr<const void>>> byKind_;
};

}  // namespace cc
