// The codec of asset fields: a content path that must name an existing file.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/internal/content_loader.h"
#include "platform/internal/field_codec.h"

namespace cc {
namespace {

using json = nlohmann::json;

// Shape and existence are checked before the field is written, so a refused path leaves the old
// one in place.
class AssetCodec : public FieldCodec {
 public:
  FieldKind kind() const override { return FieldKind::Asset; }
  bool Load(const json& j, void* v, LoadContext& ctx, const std::string& p) const override {
    // Null clears the path, as does an empty string, which skips the lookup below.
    if (j.is_null()) return static_cast<AssetRefBase*>(v)->path.clear(), true;
    if (!j.is_string()) return ctx.Error(p, "expected an asset path"), false;
    std::string path = j.get<std::string>();
    // Without a loader there is no content folder to look in, so the path is taken unchecked.
    if (!path.empty() && ctx.loader && !ctx.loader->AssetExists(path))
      return ctx.Error(p, "missing asset file " + path), false;
    static_cast<AssetRefBase*>(v)->path = path;
    return true;
  }
  void Copy(void* dst, const void* src, const RemapFn&) const override {
    static_cast<AssetRefBase*>(dst)->path = static_cast<const AssetRefBase*>(src)->path;
  }
};

}  // namespace

namespace codecs {
const FieldCodec* AssetPath() {
  static AssetCodec c;
  return &c;
}
}  // namespace codecs

}  // namespace cc
