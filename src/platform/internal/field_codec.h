#pragma once
// Engine-internal: how a reflected field is read from content and copied by Instantiate. The
// codecs of each kind of field live in internal/codecs/.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/type_registry.h"

namespace cc {

class ContentLoader;
class GameObject;

// A reference read from content, resolved once every object of the file exists.
struct PendingRef {
  RefBase* ref = nullptr;
  std::string path;           // slash path; in a template relative to its root
  std::string componentType;  // "" : the field's own type (or the object)
  FieldKind kind = FieldKind::ObjectRef;
  bool (*isA)(const Component*) = nullptr;
  const std::type_info* target = nullptr;
  std::string jsonPath;
};

struct LoadContext {
  ContentLoader* loader;  // null for a stored document (field_text.h), read outside any world
  std::string file;
  std::vector<PendingRef>* refs;
  int depth = 0;  // template nesting, to stop cycles
  // Set for a stored document: its first fault goes here instead of the content errors, every
  // registered field must be present unless its JSON path is in *mayLack, and keys that name
  // no field are passed over.
  std::string* fault = nullptr;
  const std::vector<std::string>* mayLack = nullptr;
  void Error(const std::string& jsonPath, const std::string& message) const;
};

using RemapFn = std::function<ObjectId(ObjectId)>;

class FieldCodec {
 public:
  virtual ~FieldCodec() = default;
  virtual FieldKind kind() const = 0;
  // false after ctx.Error(...) when the value does not fit; the field keeps its value then.
  virtual bool Load(const nlohmann::json& j, void* value, LoadContext& ctx,
                    const std::string& path) const = 0;
  virtual void Copy(void* dst, const void* src, const RemapFn& remap) const = 0;
  // The value as a stored document holds it; false for kinds a document does not hold.
  virtual bool Save(const void* value, nlohmann::json& out) const {
    (void)value;
    (void)out;
    return false;
  }
  // The registered type of a nested struct field; null for every other kind.
  virtual const TypeInfo* structType() const { return nullptr; }
};

// Loads every key of `fields` (a JSON object) into the registered fields of `type` on self.
// Keys in `skip` are left alone (the loader's own keys such as "type").
void LoadFields(const TypeInfo& type, void* self, const nlohmann::json& fields, LoadContext& ctx,
                const std::string& path, const std::vector<std::string>& skip = {});
void CopyFields(const TypeInfo& type, void* dst, const void* src, const RemapFn& remap);

}  // namespace cc
