/*
 * Turns JSON scenes and templates into game objects. BuildRoots makes each listed root through
 * BuildObject, which recurses into children and, where a template is named, has LoadTemplate build
 * its prototype once and then copies it. Reference fields met on the way are queued, and
 * ResolveRefs gives them ids when the document's objects are in place; Activate is a separate step
 * on the finished roots. Nested loads share one object budget, reset by the outermost BeginLoad.
 * Bad content is reported through ReportError, and loading mostly goes on without the faulty
 * piece.
 */
#include "platform/internal/content_loader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/background_task.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/internal/field_codec.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace cc {
namespace {
using json = nlohmann::json;
// BuildObject measures depth by the slashes in its path, two per level: a root at /objects/0 has
// 2, and a 64th level reaches 128, the last that passes.
constexpr int kMaxObjectDepth = 64;
// Objects stay where the physics engine is exact (a few thousand units), scales where a shape
// of any sane size stays there too.
constexpr float kMaxPosition = 5000;
constexpr float kMaxScale = 1000;

bool Inside(const Vec3& v, float limit) {
  return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit;
}

// BuildObject reports keys not listed here as unknown, and ApplyOverrides uses the list to tell an
// object property from a component type, so a new property must be added here as well as where it
// is read.
const std::vector<std::string> kObjectKeys = {"name",     "tag",      "layer",     "active",
                                              "position", "rotation", "scale",     "components",
                                              "children", "template", "overrides", "persistent"};
}  // namespace

// Only a whole segment ".." is refused: a/../b fails, a..b passes. Backslashes are refused because
// the split below knows only the forward slash.
bool ContentLoader::IsSafeRelative(const std::string& p) {
  if (p.empty() || p.size() > 512 || p[0] == '/' || p.find('\\') != std::string::npos) return false;
  std::stringstream ss(p);
  std::string part;
  while (std::getline(ss, part, '/'))
    if (part == "..") return false;
  return p.find('\0') == std::string::npos;
}

ContentLoader::ContentLoader(World& world, std::string root)
    : world_(world), root_(std::move(root)) {}

std::string ContentLoader::Join(const std::string& root, const std::string& relative) {
  if (root.empty() || (!relative.empty() && relative.front() == '/')) return relative;
  return root.back() == '/' ? root + relative : root + "/" + relative;
}

std::string ContentLoader::PathOf(const std::string& relative) const {
  return Join(root_, relative);
}

bool ContentLoader::AssetExists(const std::string& relative) const {
  if (!IsSafeRelative(relative)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(PathOf(relative), ec);
}

bool ContentLoader::ReadText(const std::string& relative, std::string& out) const {
  if (!IsSafeRelative(relative)) return false;
  std::ifstream in(PathOf(relative), std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  // An empty file gives an empty text and true; out is untouched when the file cannot be opened.
  out = ss.str();
  return true;
}

struct ContentLoader::Prefetched {
  std::unordered_map<std::string, json> docs;  // by relative path; discarded: malformed
};

namespace {

// The template names a document gives as "template" values, anywhere in it.
void CollectTemplates(const json& j, std::vector<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "template" && it->is_string())
        out.push_back(it->get<std::string>());
      else
        CollectTemplates(*it, out);
    }
  } else if (j.is_array()) {
    for (const json& e : j) CollectTemplates(e, out);
  }
}

}  // namespace

void ContentLoader::Prefetch(const std::string& relative) {
  // A request is ignored while an earlier one runs or its result is still held.
  if (prefetching_.valid() || prefetched_) return;
  prefetchRoot_ = relative;
  // Only what ReadText reads (the root and the files) is touched off the main thread.
  prefetching_ = StartBackgroundTask([this, relative] {
    auto p = std::make_shared<Prefetched>();
    std::vector<std::string> queue{relative};
    // The queue grows inside the loop, so it is walked by index. Templates found in one document
    // are read after those already waiting, and at most 256 entries are looked at, repeats
    // included.
    for (size_t i = 0; i < queue.size() && i < 256; ++i) {
      std::string text;
      // A file that cannot be read is not recorded; ReadJson then tries it itself and reports it
      // on the caller's thread.
      if (p->docs.count(queue[i]) || !ReadText(queue[i], text)) continue;
      // A malformed document is stored as a discarded value, so that ReadJson can report it when
      // it is asked for.
      json& doc = p->docs[queue[i]] = json::parse(text, nullptr, false);
      std::vector<std::string> names;
      CollectTemplates(doc, names);
      for (const std::string& n : names)
        if (IsSafeRelative(n)) queue.push_back("templates/" + n + ".json");
    }
    return p;
  });
}

bool ContentLoader::ReadJson(const std::string& relative, json& out) {
  // Other files read meanwhile (the engine's own settings) do not wait for the worker.
  if (prefetching_.valid() && (relative == prefetchRoot_ || relative.rfind("templates/", 0) == 0))
    prefetched_ = prefetching_.get();
  if (prefetched_) {
    if (auto it = prefetched_->docs.find(relative); it != prefetched_->docs.end()) {
      // Each prefetched document is handed out once and moved rather than copied; a second request
      // for the same path reads the disk.
      out = std::move(it->second);
      prefetched_->docs.erase(it);
      if (prefetched_->docs.empty()) prefetched_.reset();
      if (out.is_discarded()) {
        ReportError(relative, "", "malformed JSON");
        return false;
      }
      return true;
    }
  }
  std::string text;
  if (!ReadText(relative, text)) {
    ReportError(relative, "", "missing file");
    return false;
  }
  out = json::parse(text, nullptr, false);
  if (out.is_discarded()) {
    ReportError(relative, "", "malformed JSON");
    return false;
  }
  return true;
}

void ContentLoader::ReportError(const std::string& file, const std::string& jsonPath,
                                const std::string& message) {
  // An empty jsonPath means the document itself and is shown as /. The kept list stops at 1000
  // lines, the log does not.
  std::string line =
      "content error: " + file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + message;
  if (errors_.size() < 1000) errors_.push_back(line);
  Log::Error(line);
}

int ContentLoader::LayerIndex(const std::string& name) const {
  return world_.project().LayerIndex(name);
}

// An object reference takes the object itself. Otherwise the first component in the object's order
// that passes both tests wins, types derived from the named one included; null when none does.
Object* ContentLoader::PickTarget(GameObject& object, const std::string& componentType,
                                  FieldKind kind, bool (*isA)(const Component*)) {
  if (kind == FieldKind::ObjectRef) return &object;
  const TypeInfo* want = componentType.empty() ? nullptr : TypeRegistry::Find(componentType);
  for (const auto& c : object.components()) {
    if (want && !c->type().DerivesFrom(*want)) continue;
    if (isA && !isA(c.get())) continue;
    return c.get();
  }
  return nullptr;
}

// Touches only properties whose key is present, which lets it serve a fresh object, a template
// copy with its own values and a single override alike.
void ContentLoader::ApplyObjectProps(GameObject& g, const json& j, LoadContext& ctx,
                                     const std::string& path) {
  static const auto* vec3 = codecs::Vec3Codec();
  static const auto* flt = codecs::Float();
  static const auto* str = codecs::String();
  static const auto* bln = codecs::Bool();
  if (j.contains("name")) str->Load(j["name"], &g.name, ctx, path + "/name");
  if (j.contains("tag")) str->Load(j["tag"], &g.tag, ctx, path + "/tag");
  if (j.contains("layer")) {
    const json& l = j["layer"];
    int layer = -1;
    if (l.is_string())
      layer = LayerIndex(l.get<std::string>());
    else if (l.is_number_integer())
      layer = l.get<int>();
    if (layer < 0 || layer > 31)
      ctx.Error(path + "/layer", "unknown layer");
    else
      g.layer = layer;
  }
  if (j.contains("active")) {
    bool a = g.activeSelf();
    if (bln->Load(j["active"], &a, ctx, path + "/active")) g.activeSelf_ = a;
  }
  Transform& t = g.transform();
  if (j.contains("position")) {
    // A local takes the value so that the limit can be tested before the object changes. Two
    // numbers set z to 0 rather than keeping it.
    Vec3 p = t.localPosition;
    if (vec3->Load(j["position"], &p, ctx, path + "/position")) {
      if (Inside(p, kMaxPosition))
        t.localPosition = p;
      else
        ctx.Error(path + "/position",
                  "every number must lie between -5000 and 5000; the object keeps its position");
    }
  }
  if (j.contains("rotation")) flt->Load(j["rotation"], &t.localRotation, ctx, path + "/rotation");
  if (j.contains("scale")) {
    // A single number scales x and y only: 2 gives (2, 2, 1). For [2, 3] the codec leaves z at 0,
    // so it is set to 1 afterwards.
    Vec3 s = t.localScale;
    bool loaded = false;
    if (j["scale"].is_number()) {
      float f = 1;
      if ((loaded = flt->Load(j["scale"], &f, ctx, path + "/scale"))) s = {f, f, 1};
    } else if ((loaded = vec3->Load(j["scale"], &s, ctx, path + "/scale"))) {
      if (j["scale"].size() == 2) s.z = 1;
    }
    if (loaded && Inside(s, kMaxScale))
      t.localScale = s;
    else if (loaded)
      ctx.Error(path + "/scale",
                "every number must lie between -1000 and 1000; the object keeps its scale");
  }
  if (j.contains("persistent") && j["persistent"].is_boolean())
    g.persistent_ = j["persistent"].get<bool>();
}

void ContentLoader::AddComponents(GameObject& g, const json& list, LoadContext& ctx,
                                  const std::string& path) {
  if (!list.is_array()) return ctx.Error(path, "expected a list of components");
  for (size_t i = 0; i < list.size(); ++i) {
    const json& cj = list[i];
    std::string cp = path + "/" + std::to_string(i);
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      ctx.Error(cp, "expected {\"type\": name, ...}");
      continue;
    }
    std::string typeName = cj["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->isComponent() || type->isAbstract()) {
      ctx.Error(cp + "/type", "unknown component type " + typeName);
      continue;
    }
    Component* c = nullptr;
    // An object has its transform from the start, so this entry sets fields on it instead of
    // making a second one.
    if (typeName == "Transform") {
      c = &g.transform();
    } else {
      std::unique_ptr<Component> made = type->Create();
      made->Attach(g, type);
      c = made.get();
      g.components_.push_back(std::move(made));
    }
    if (cj.contains("enabled") && cj["enabled"].is_boolean())
      c->enabled = cj["enabled"].get<bool>();
    // Both names are skipped because they are dealt with above; LoadFields would look for them as
    // fields.
    LoadFields(*type, type->Self(*c), cj, ctx, cp, {"type", "enabled"});
  }
}

void ContentLoader::ApplyOverrides(GameObject& g, const json& overrides, LoadContext& ctx,
                                   const std::string& path) {
  if (!overrides.is_object()) return ctx.Error(path, "expected {path: {Type: {fields}}}");
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    std::string op = path + "/" + it.key();
    // Keys are paths within the object just made, so the shared prototype is not changed.
    GameObject* target = g.Find(it.key());
    if (!target) {
      ctx.Error(op, "no object at " + it.key() + " in the template");
      continue;
    }
    if (!it.value().is_object()) {
      ctx.Error(op, "expected {Type: {fields}}");
      continue;
    }
    for (auto t = it.value().begin(); t != it.value().end(); ++t) {
      std::string tp = op + "/" + t.key();
      bool isObjectKey =
          std::find(kObjectKeys.begin(), kObjectKeys.end(), t.key()) != kObjectKeys.end();
      if (isObjectKey) {
        // Wrapped as an object with this one key, so nothing else is touched; the path is op since
        // ApplyObjectProps appends the key itself.
        ApplyObjectProps(*target, json{{t.key(), t.value()}}, ctx, op);
        continue;
      }
      const TypeInfo* type = TypeRegistry::Find(t.key());
      Component* c = nullptr;
      for (const auto& comp : target->components())
        if (type && comp->type().DerivesFrom(*type)) {
          c = comp.get();
          break;
        }
      if (!c) {
        ctx.Error(tp, "no component " + t.key() + " on " + it.key());
        continue;
      }
      if (!t.value().is_object()) {
        ctx.Error(tp, "expected fields");
        continue;
      }
      if (t.value().contains("enabled") && t.value()["enabled"].is_boolean())
        c->enabled = t.value()["enabled"].get<bool>();
      // The component's own type is used, not the one named, so an override addressed to a base
      // type may set fields of the derived one.
      LoadFields(c->type(), c->type().Self(*c), t.value(), ctx, tp, {"enabled"});
    }
  }
}

GameObject* ContentLoader::BuildObject(const json& j, GameObject* parent, LoadContext& ctx,
                                       const std::string& path, bool asTemplate) {
  if (!j.is_object()) {
    ctx.Error(path, "expected an object");
    return nullptr;
  }
  if (std::count(path.begin(), path.end(), '/') > kMaxObjectDepth * 2) {
    ctx.Error(path, "objects nested too deep");
    return nullptr;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
      ctx.Error(path + "/" + it.key(), "unknown key " + it.key());

  GameObject* g = nullptr;
  if (j.contains("template")) {
    if (!j["template"].is_string()) {
      ctx.Error(path + "/template", "expected a template name");
      return nullptr;
    }
    const std::string name = j["template"].get<std::string>();
    GameObject* proto = LoadTemplate(name, ctx.depth + 1);
    if (!proto) {
      ctx.Error(path + "/template", "cannot load template " + name);
      return nullptr;
    }
    // A template is paid for whole before copying. If it has 10 plain objects and is first loaded
    // here, building the prototype takes 10 and the copy 10 more; each later copy takes 10.
    if (!Spend(templateSizes_[name], ctx, path)) return nullptr;
    g = world_.CopyWithFields(*proto, parent, asTemplate);
  } else {
    if (!Spend(1, ctx, path)) return nullptr;
    std::string name = "Object";
    if (j.contains("name") && j["name"].is_string()) name = j["name"].get<std::string>();
    g = world_.NewObject(name, parent, asTemplate);
  }
  // Properties and overrides are applied before new components are added, so an override finds
  // only what the object has at this point, such as the components its template brought.
  ApplyObjectProps(*g, j, ctx, path);
  if (j.contains("overrides")) ApplyOverrides(*g, j["overrides"], ctx, path + "/overrides");
  if (j.contains("components")) AddComponents(*g, j["components"], ctx, path + "/components");
  if (j.contains("children")) {
    const json& ch = j["children"];
    if (!ch.is_array()) {
      ctx.Error(path + "/children", "expected a list of objects");
    } else {
      for (size_t i = 0; i < ch.size(); ++i)
        BuildObject(ch[i], g, ctx, path + "/children/" + std::to_string(i), asTemplate);
    }
  }
  return g;
}

void ContentLoader::ResolveRefs(std::vector<PendingRef>& refs,
                                const std::vector<GameObject*>& roots, GameObject* scopeRoot,
                                const std::string& file) {
  for (PendingRef& r : refs) {
    GameObject* target = nullptr;
    // In a template, paths start at its root. In a scene the first segment names a root:
    // Hero/Body/Hand looks for Body/Hand under Hero, and if several roots share that name, the
    // first one having it is taken.
    if (scopeRoot) {
      target = scopeRoot->Find(r.path);
    } else {
      size_t slash = r.path.find('/');
      std::string first = r.path.substr(0, slash);
      std::string rest = slash == std::string::npos ? "" : r.path.substr(slash + 1);
      for (GameObject* root : roots)
        if (root->name == first) {
          target = root->Find(rest);
          if (target) break;
        }
    }
    if (!target) {
      ReportError(file, r.jsonPath, "reference to a missing object " + r.path);
      continue;
    }
    Object* o = PickTarget(*target, r.componentType, r.kind, r.isA);
    if (!o) {
      ReportError(file, r.jsonPath,
                  "object " + r.path + " has no " +
                      (r.componentType.empty() ? std::string("component of the field's type")
                                               : r.componentType));
      continue;
    }
    r.ref->SetId(o->id());
  }
}

bool ContentLoader::BuildRoots(const json& doc, const std::string& file,
                               std::vector<GameObject*>& roots) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    ReportError(file, "", "expected {\"objects\": [...]}");
    return false;
  }
  std::vector<PendingRef> refs;
  LoadContext ctx{this, file, &refs, 0};
  // Begun after the shape check, so no early return can miss EndLoad and leave the nesting count
  // raised.
  BeginLoad(file);
  const json& objs = doc["objects"];
  for (size_t i = 0; i < objs.size(); ++i)
    if (GameObject* g = BuildObject(objs[i], nullptr, ctx, "/objects/" + std::to_string(i), false))
      roots.push_back(g);
  ResolveRefs(refs, roots, nullptr, file);
  EndLoad();
  return true;
}

void ContentLoader::BeginLoad(const std::string& file) {
  // Only the outermost load resets the budget; templates loaded within it draw on the same count,
  // and the budget error names the outer file.
  if (budget_.nesting++ == 0) {
    budget_.file = file;
    budget_.created = 0;
    budget_.exceeded = false;
  }
}

void ContentLoader::EndLoad() {
  --budget_.nesting;
}

bool ContentLoader::Spend(size_t objects, const LoadContext& ctx, const std::string& path) {
  if (budget_.created + objects <= kMaxObjectsPerLoad) {
    budget_.created += objects;
    return true;
  }
  // Reported once per outermost load, however many objects are turned away.
  if (!budget_.exceeded) {
    budget_.exceeded = true;
    ctx.Error(path, "loading " + budget_.file + " would create more than " +
                        std::to_string(kMaxObjectsPerLoad) + " objects; the rest is left out");
  }
  return false;
}

namespace {
size_t SubtreeSize(const Transform& t) {
  size_t n = 1;
  for (const Transform* c : t.children()) n += SubtreeSize(*c);
  return n;
}
}  // namespace

bool ContentLoader::BuildScene(const std::string& name, std::vector<GameObject*>& roots) {
  const std::string file = "scenes/" + name + ".json";
  json doc;
  if (!ReadJson(file, doc)) return false;
  return BuildRoots(doc, file, roots);
}

void ContentLoader::Activate(const std::vector<GameObject*>& roots) {
  for (GameObject* r : roots) world_.Activate(*r);
}

bool ContentLoader::BuildSceneFromText(const std::string& text, const std::string& label,
                                       std::vector<GameObject*>& roots) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    ReportError(label, "", "malformed JSON");
    return false;
  }
  return BuildRoots(doc, label, roots);
}

GameObject* ContentLoader::LoadTemplate(const std::string& name, int depth) {
  auto it = templates_.find(name);
  // The entry may be null: a template that failed to load is remembered, so it is neither tried
  // nor reported again.
  if (it != templates_.end()) return it->second;
  const std::string file = "templates/" + name + ".json";
  // A template being built is not yet in the cache, so this list catches A within B within A.
  // Nothing is cached here, as the outer load of the same name still has to store its result.
  if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), name) !=
      loadingTemplates_.end()) {
    ReportError(file, "", "template includes itself");
    return nullptr;
  }
  // Not cached either: the same template may load from a shallower place.
  if (depth > kMaxTemplateDepth) {
    ReportError(
        file, "",
        "templates instance templates more than " + std::to_string(kMaxTemplateDepth) + " deep");
    return nullptr;
  }
  json doc;
  if (!ReadJson(file, doc)) {
    templates_[name] = nullptr;
    return nullptr;
  }
  loadingTemplates_.push_back(name);
  BeginLoad(file);
  std::vector<PendingRef> refs;
  LoadContext ctx{this, file, &refs, depth};
  GameObject* root = BuildObject(doc, nullptr, ctx, "", true);
  // Done before the template is returned, so a copy starts from ids that are already set and can
  // be remapped.
  if (root) ResolveRefs(refs, {}, root, file);
  EndLoad();
  loadingTemplates_.pop_back();
  templates_[name] = root;
  // Counted on the finished tree, so objects copied in from nested templates are included;
  // BuildObject charges this number for each copy.
  templateSizes_[name] = root ? SubtreeSize(root->transform()) : 0;
  return root;
}

}  // namespace cc
