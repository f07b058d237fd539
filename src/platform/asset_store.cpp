/*
 * Answers requests for an asset by kind number and content path, calling the registered loader on
 * a miss and keeping whatever comes back. A typed Asset reference comes in through FindAsset and
 * remembers the store's serial beside the pointer, so it asks again once a different store
 * answers. Loaders can re-enter the store while they run, or fill a settings struct through
 * ReadFieldsFile.
 */
#include "platform/asset_store.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/internal/content_loader.h"
#include "platform/internal/field_codec.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {
namespace {
// Counts from 1, because Asset keeps 0 for a reference that has not asked yet.
uint64_t NextStoreSerial() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}
}  // namespace

namespace detail {
// Counts from 0, since the number is used directly as an index into byKind_.
int NextAssetKind() {
  static std::atomic<int> next{0};
  return next++;
}

const void* FindAsset(World& world, int kind, const std::string& path, uint64_t& storeSerial) {
  storeSerial = world.assets().serial();
  return world.assets().Find(kind, path);
}

uint64_t AssetStoreSerial(World& world) {
  return world.assets().serial();
}

bool ReadFieldsFile(World& world, const std::string& path, const std::type_info& t, void* out) {
  ContentLoader& loader = world.content();
  const TypeInfo* type = TypeRegistry::Find(t);
  if (!type) {
    loader.ReportError(path, "", "the settings it holds are of a type nobody registered");
    return false;
  }
  nlohmann::json doc;
  if (!loader.ReadJson(path, doc)) return false;
  if (!doc.is_object()) {
    loader.ReportError(path, "", "expected a JSON object of " + type->name() + " settings");
    return false;
  }
  std::vector<PendingRef> refs;  // plain values only: a reference has nothing to point at here
  LoadContext ctx{&loader, path, &refs, 0};
  LoadFields(*type, out, doc, ctx, "");
  return true;
}
}  // namespace detail

void ReportContentError(World& world, const std::string& file, const std::string& jsonPath,
                        const std::string& message) {
  world.content().ReportError(file, jsonPath, message);
}

AssetStore::AssetStore(World& world) : world_(world), serial_(NextStoreSerial()) {}

AssetStore::~AssetStore() = default;

const void* AssetStore::Find(int kind, const std::string& path) {
  // These requests report no error and leave no entry, so loadedCount does not change.
  if (path.empty() || kind < 0) return nullptr;
  const size_t k = static_cast<size_t>(kind);
  // Kinds are numbered across the whole process, so a store may meet kind 5 first; its table then
  // grows from nothing to six maps.
  if (byKind_.size() <= k) byKind_.resize(k + 1);
  if (auto it = byKind_[k].find(path); it != byKind_[k].end()) return it->second.get();
  std::shared_ptr<const void> asset;
  if (const TypeRegistry::AssetLoader* loader = TypeRegistry::FindAssetLoader(kind))
    asset = (*loader)(world_, path);  // may ask this store for the assets it uses
  else
    world_.content().ReportError(path, "", "no loader is registered for this kind of asset");
  // The loader may have grown byKind_; index it afresh.
  return byKind_[k].emplace(path, std::move(asset)).first->second.get();
}

size_t AssetStore::loadedCount() const {
  size_t n = 0;
  for (const auto& m : byKind_) n += m.size();
  return n;
}

}  // namespace cc
