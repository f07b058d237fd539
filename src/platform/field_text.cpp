/*
 * Turns a registered struct into JSON text and back by walking its field list. Both directions
 * first find the type in the TypeRegistry; reading then parses the text and leaves the fields to
 * LoadFields, while writing descends into nested structs itself.
 */
#include "platform/field_text.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/internal/field_codec.h"
#include "platform/type_registry.h"

namespace cc {
namespace {

using json = nlohmann::json;

bool Listed(const std::vector<std::string>& paths, const std::string& path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// Paths grow by one "/name" a level: field x of a nested struct pad is "/pad/x", and listing
// "/pad" drops the whole struct.
json WriteFields(const TypeInfo& type, const void* self, const std::string& path,
                 const std::vector<std::string>& leaveOut) {
  json out = json::object();
  for (const FieldInfo& f : type.fields()) {
    const std::string fieldPath = path + "/" + f.name;
    if (Listed(leaveOut, fieldPath)) continue;
    const void* member = f.access(const_cast<void*>(self));
    if (const TypeInfo* nested = f.codec->structType()) {
      out[f.name] = WriteFields(*nested, member, fieldPath, leaveOut);
      continue;
    }
    json value;
    // A codec that cannot save its value leaves the key out.
    if (f.codec->Save(member, value)) out[f.name] = std::move(value);
  }
  return out;
}

}  // namespace

namespace detail {

bool ReadFieldsText(std::string_view text, const std::type_info& t, void* out,
                    const std::vector<std::string>& mayLack, std::string& fault) {
  // An empty fault at the end means success, so text from an earlier call must go first.
  fault.clear();
  const TypeInfo* type = TypeRegistry::Find(t);
  if (!type) {
    fault = "a document of a type nobody registered";
    return false;
  }
  // The last argument turns parse exceptions off; malformed text gives a discarded value instead.
  const json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    fault = "not a JSON object";
    return false;
  }
  LoadContext ctx{nullptr, "", nullptr, 0, &fault, &mayLack};
  LoadFields(*type, out, doc, ctx, "");
  return fault.empty();
}

std::string WriteFieldsText(const std::type_info& t, const void* in,
                            const std::vector<std::string>& leaveOut) {
  const TypeInfo* type = TypeRegistry::Find(t);
  return type ? WriteFields(*type, in, "", leaveOut).dump() : "{}";
}

}  // namespace detail

}  // namespace cc
