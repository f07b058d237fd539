#pragma once
// The runtime of one running game: the objects of the loaded scene, game time, timers, frame
// routines, the engine services, scene loading, the preference store, random, trace.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine_system.h"
#include "platform/game_object.h"
#include "platform/name_pool.h"
#include "platform/project_settings.h"
#include "platform/random.h"
#include "platform/trace.h"

namespace cc {

class PrefStore;
class ContentLoader;
class AssetStore;
struct OperationInfo;

namespace detail {
int NextSystemSlot();
// A small index per engine service type, so findSystem is an array read.
template <class T>
int SystemSlotOf() {
  static const int slot = NextSystemSlot();
  return slot;
}
}  // namespace detail

struct WorldOptions {
  std::string contentRoot;  // folder with project.json, scenes/, templates/, ...
  std::string prefsPath = ":memory:";
  uint64_t seed = 1;
  bool headless = true;
};

// Application services the game may ask for; the app installs real ones.
class AppServices {
 public:
  virtual ~AppServices() = default;
  virtual void Quit() {}
  virtual void OpenUrl(const std::string& /*httpsUrl*/) {}
};

class World {
 public:
  explicit World(WorldOptions options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- objects ---
  // A new active root (or child of parent); creation hooks of components added later run at once.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A template object (or a child of one): never active, a model for Instantiate.
  GameObject* CreateTemplateObject(std::string name, GameObject* parent = nullptr);
  // Deep copy of original and its subtree. References inside the subtree point at the copies;
  // outside ones stay. Creation hooks run at once when the copy is active in the hierarchy.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Vec3 position, float rotation,
                          Transform* parent = nullptr);
  // Takes effect at the end of the frame; the subtree stops receiving hooks at once.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Keeps a root object (and its subtree) alive across scene loads.
  void DontDestroyOnLoad(GameObject* object);

  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // Active object by slash path from a root, e.g. "Canvas/Panel".
  GameObject* Find(std::string_view path) const;
  std::vector<GameObject*> roots() const;
  size_t liveObjectCount() const { return objects_.size(); }

  // --- time (game time unless said) ---
  double time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s);
  // The whole clock, so a replay starts its scene at the very times and frame count of the
  // recording (frame routines count frames; timers and the physics step phase hang on times).
  struct Clock {
    double time = 0, unscaledTime = 0, fixedTime = 0, accumulator = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
  };
  Clock clock() const;
  void RestoreClock(const Clock& c);
  static constexpr float kFixedDeltaTime = 0.02f;
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // One frame of real duration realDelta (capped at 0.1 s), in the engine's frame order.
  void Frame(float realDelta);
  // Runs frames of realDelta until `seconds` of game time passed (tests and the headless runner).
  void RunFor(double seconds, float realDelta = 1.f / 60.f);

  // --- scenes ---
  void LoadScene(std::string name);            // at the end of this frame
  bool LoadSceneNow(const std::string& name);  // false (logged) when it does not exist
  // Starts reading the scene's files on a worker, for a LoadSceneNow to come (a window's
  // start waits for the display and the graphics driver meanwhile).
  void PrefetchScene(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  bool SceneExists(const std::string& name) const;
  // A loaded template's root (cached; never active), or nullptr after a logged content error.
  GameObject* LoadTemplate(const std::string& name);
  // The roots of every template loaded so far (what scenes spawn copies of).
  std::vector<GameObject*> templateRoots() const;

  // --- services ---
  PrefStore& prefs() { return *prefs_; }
  // Puts another store in the world's place and hands back the one it held (a replay's
  // playback reads and writes a store of its own in memory, never the player's).
  std::unique_ptr<PrefStore> SwapPrefs(std::unique_ptr<PrefStore> store);
  Random& random() { return random_; }
  Trace& trace() { return trace_; }
  const ProjectSettings& project() const { return project_; }
  const WorldOptions& options() const { return options_; }
  // The content folder of this world (WorldOptions::contentRoot): every file of the game is read
  // through it, and its content errors are this world's.
  ContentLoader& content() { return *loader_; }
  // The sprites, clips, sounds and other assets this world loaded; freed with the world.
  AssetStore& assets() { return *assets_; }
  // Names kept while the world lives, so what a frame records (plays, draws) can point at them.
  NamePool& names() { return names_; }
  // Ids of this world's objects and components; handles resolve through it.
  HandleTable& handles() { return handles_; }
  AppServices& app() { return *app_; }
  void SetAppServices(std::unique_ptr<AppServices> app);

  template <class T>
  T& system();  // asserts it is installed
  template <class T>
  T* findSystem() const;
  template <class T>
  T& AddSystem(std::unique_ptr<T> s);

  // Every created component of the world, in hook order (the services walk it once a frame).
  const std::vector<Component*>& liveComponents() const { return components_; }
  // Changes whenever a component joins or leaves liveComponents(): a service that keeps a list
  // of some of them (the drawn ones) walks the whole list again only then.
  uint64_t liveComponentsVersion() const { return componentsVersion_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class ContentLoader;
  GameObject* NewObject(std::string name, GameObject* parent, bool asTemplate);
  void Activate(GameObject& object);  // creation hooks of a newly active subtree
  void ScheduleTimer(Component& c, const OperationInfo& op, double delay, double period);
  void CancelTimers(const Component& c, const OperationInfo* op);
  bool HasTimer(const Component& c, const OperationInfo* op) const;
  void AddRoutine(Component& c, int frames, std::function<void()> fn);
  struct Timer {
    double due;
    uint64_t seq;
    ObjectId owner;
    const OperationInfo* op;
    double period;  // <= 0: once
    bool operator>(const Timer& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct Routine {
    ObjectId owner;
    int64_t dueFrame;
    std::function<void()> fn;
  };

  void RunFirstTicks();
  void RunTimers();
  void RunRoutines();
  void EndOfFrame();
  void DestroyNow(GameObject& object);
  void UnloadScene();
  void UpdateClock();
  // Copies the objects and components (fields not yet copied) of a subtree; see Instantiate.
  GameObject* CopyTree(const GameObject& original, GameObject* parent, bool asTemplate,
                       std::unordered_map<uint64_t, ObjectId>& map,
                       std::vector<std::pair<const Component*, Component*>>& pairs);
  GameObject* CopyWithFields(const GameObject& original, GameObject* parent, bool asTemplate);
  void MarkDestroying(GameObject& g);

  HandleTable handles_;  // first in, last out: every object below releases its id into it
  NamePool names_;       // outlives the services whose records point into it
  WorldOptions options_;
  ProjectSettings project_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<ContentLoader> loader_;
  std::unique_ptr<AssetStore> assets_;  // freed last in ~World, after what may point into it
  std::unique_ptr<AppServices> app_;
  Random random_;
  Trace trace_;

  std::vector<std::unique_ptr<GameObject>> objects_;    // scene objects, creation order
  std::vector<std::unique_ptr<GameObject>> templates_;  // template objects (never active)
  std::unordered_map<std::string, GameObject*> templateRoots_;
  std::vector<Component*> components_;  // created, hook order
  // The created components whose type has a fixed, frame or late tick, in hook order: the
  // frame's passes walk only these (an army's parts mostly just draw or collide).
  enum TickList : size_t { kFixedTicks, kFrameTicks, kLateTicks, kTickLists };
  static constexpr uint8_t kTickHooks[kTickLists] = {kHookFixedUpdate, kHookUpdate,
                                                     kHookLateUpdate};
  std::vector<Component*> ticked_[kTickLists];
  uint64_t componentsVersion_ = 0;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> toCreate_;  // Activate's, reused
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<Timer> timers_;  // a min-heap on (due, seq)
  std::vector<Routine> routines_;
  uint64_t timerSeq_ = 0;

  std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
  std::vector<EngineSystem*> systemBySlot_;  // index: detail::SystemSlotOf<T>()

  double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  std::string sceneName_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
};

template <class T>
T* World::FindObjectOfType() const {
  for (Component* c : components_)
    if (c->isActiveAndEnabled())
      if (auto* t = ComponentAs<T>(c)) return t;
  return nullptr;
}
template <class T>
std::vector<T*> World::FindObjectsOfType() const {
  std::vector<T*> out;
  for (Component* c : components_)
    if (c->isActiveAndEnabled())
      if (auto* t = ComponentAs<T>(c)) out.push_back(t);
  return out;
}
template <class T>
T* World::findSystem() const {
  const size_t slot = static_cast<size_t>(detail::SystemSlotOf<T>());
  return slot < systemBySlot_.size() ? static_cast<T*>(systemBySlot_[slot]) : nullptr;
}
template <class T>
T& World::system() {
  T* s = findSystem<T>();
  if (!s) {
    std::fprintf(stderr, "engine service %s is not installed\n", typeid(T).name());
    std::abort();
  }
  return *s;
}
template <class T>
T& World::AddSystem(std::unique_ptr<T> s) {
  T& ref = *s;
  const size_t slot = static_cast<size_t>(detail::SystemSlotOf<T>());
  if (systemBySlot_.size() <= slot) systemBySlot_.resize(slot + 1, nullptr);
  if (!systemBySlot_[slot]) systemBySlot_[slot] = &ref;  // the first of a type answers lookups
  systems_.emplace_back(std::type_index(typeid(T)), std::move(s));
  return ref;
}

}  // namespace cc
