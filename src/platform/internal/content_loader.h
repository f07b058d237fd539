#pragma once
// Reads scenes, templates and other JSON assets from the content folder. Every problem is a
// content error naming the file and the JSON path; it is logged and the load goes on with what
// is sound, so a bad file never takes the game down.
#include <future>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/type_registry.h"

namespace cc {

class World;
class GameObject;
class Component;
struct LoadContext;

class ContentLoader {
 public:
  ContentLoader(World& world, std::string root);

  World& world() { return world_; }
  // The one content folder of the world (WorldOptions::contentRoot); PathOf is how every
  // service finds a file in it. An absolute path (from code, never from content) stays as it is.
  const std::string& root() const { return root_; }
  std::string PathOf(const std::string& relative) const;
  static std::string Join(const std::string& root, const std::string& relative);
  // A path content may name: relative, within the content folder (no "..", no backslash, no
  // NUL) and of a sane length. Readers of paths taken from content check it first.
  static bool IsSafeRelative(const std::string& path);
  bool AssetExists(const std::string& relative) const;
  // A JSON file under the content folder; false after a logged content error.
  bool ReadJson(const std::string& relative, nlohmann::json& out);
  bool ReadText(const std::string& relative, std::string& out) const;
  // Starts reading and parsing a JSON file, and the templates it names (theirs in turn), on a
  // worker: a window's start has the main thread wait for the video system and the graphics
  // driver meanwhile. ReadJson takes the documents from there, waiting for them if need be;
  // errors are reported as ever, when the file is read.
  void Prefetch(const std::string& relative);

  // Builds the objects of a scene file ("scenes/<name>.json"); they stay inactive until the
  // world activates them. False when the file is missing or not a scene.
  bool BuildScene(const std::string& name, std::vector<GameObject*>& roots);
  bool BuildSceneFromText(const std::string& text, const std::string& label,
                          std::vector<GameObject*>& roots);
  // Activates roots built here outside a scene load (the fuzzers build scenes from text).
  void Activate(const std::vector<GameObject*>& roots);
  // A template ("templates/<name>.json"), loaded once and cached.
  GameObject* LoadTemplate(const std::string& name, int depth = 0);

  // Objects one load (a scene with every template it loads, or a template asked for on its own)
  // may create, so templates instancing templates cannot take all memory; and how deep
  // templates may instance templates.
  static constexpr size_t kMaxObjectsPerLoad = 100000;
  static constexpr int kMaxTemplateDepth = 16;

  void ReportError(const std::string& file, const std::string& jsonPath,
                   const std::string& message);
  const std::vector<std::string>& errors() const { return errors_; }
  void ClearErrors() { errors_.clear(); }
  int LayerIndex(const std::string& name) const;
  // The object or component a reference names on `object`.
  Object* PickTarget(GameObject& object, const std::string& componentType, FieldKind kind,
                     bool (*isA)(const Component*));

 private:
  bool BuildRoots(const nlohmann::json& doc, const std::string& file,
                  std::vector<GameObject*>& roots);
  GameObject* BuildObject(const nlohmann::json& j, GameObject* parent, LoadContext& ctx,
                          const std::string& path, bool asTemplate);
  void ApplyObjectProps(GameObject& g, const nlohmann::json& j, LoadContext& ctx,
                        const std::string& path);
  void AddComponents(GameObject& g, const nlohmann::json& list, LoadContext& ctx,
                     const std::string& path);
  void ApplyOverrides(GameObject& g, const nlohmann::json& overrides, LoadContext& ctx,
                      const std::string& path);
  void ResolveRefs(std::vector<struct PendingRef>& refs, const std::vector<GameObject*>& roots,
                   GameObject* scopeRoot, const std::string& file);

  // Takes `objects` from the budget of the load under way; false (and, the first time, a content
  // error at `path`) when they would pass kMaxObjectsPerLoad.
  bool Spend(size_t objects, const LoadContext& ctx, const std::string& path);
  // Opens a load; only the outermost one (a scene, or a template asked for outside any load)
  // starts a fresh budget.
  void BeginLoad(const std::string& file);
  void EndLoad();

  World& world_;
  std::string root_;
  std::vector<std::string> errors_;
  std::unordered_map<std::string, GameObject*> templates_;
  std::unordered_map<std::string, size_t> templateSizes_;  // objects in each cached template
  std::vector<std::string> loadingTemplates_;
  struct Budget {
    std::string file;  // of the outermost load
    size_t created = 0;
    int nesting = 0;
    bool exceeded = false;
  } budget_;
  // Last: the worker reads through root_, so it is waited for before anything goes.
  struct Prefetched;
  std::string prefetchRoot_;
  std::future<std::shared_ptr<Prefetched>> prefetching_;
  std::shared_ptr<Prefetched> prefetched_;
};

}  // namespace cc
