/*
 * Runs the game world: it owns the objects, components, systems, timers and routines, and Frame
 * drives them in one fixed order. Objects come from CreateObject, from Instantiate or from the
 * scene loader, and Activate enters their components in the raw-pointer lists that the frame loops
 * walk. Destroy only marks and queues; EndOfFrame runs the OnDestroy hooks, takes the pointers out
 * of those lists and then frees the owners, so a pointer stays good for the rest of the frame. A
 * scene change is queued the same way and happens at the end of EndOfFrame, when nothing is
 * iterating.
 */
#include "platform/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>

#include "platform/asset_store.h"
#include "platform/internal/content_loader.h"
#include "platform/internal/field_codec.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"

namespace cc {
namespace {
// The index fills the high 32 bits and the generation the low ones, so ids that share an index but
// differ in generation get different map keys. Index 3 with generation 2 gives 0x0000000300000002.
uint64_t Key(ObjectId id) {
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

// Scene names become part of an asset path, so only 1 to 64 letters, digits, underscores and
// hyphens pass; a dot or a slash could name something outside the scenes folder. The cast to
// unsigned char is needed because isalnum is undefined for negative values.
bool SafeSceneName(const std::string& n) {
  if (n.empty() || n.size() > 64) return false;
  for (char c : n)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

const char* KindName(PrefKind k) {
  switch (k) {
    case PrefKind::Int:
      return "int";
    case PrefKind::Float:
      return "float";
    default:
      return "string";
  }
}
}  // namespace

World::World(WorldOptions options) : options_(std::move(options)), random_(options_.seed) {
  project_ = ProjectSettings::Load(options_.contentRoot);
  prefs_ = PrefStore::Open(options_.prefsPath);
  // The store reports each value as text; numbers are parsed back here so the trace records them
  // as numbers. With tracing off it returns before any parsing.
  prefs_->SetWriteObserver([this](std::string_view key, PrefKind kind, const std::string& value) {
    if (!trace_.enabled()) return;
    if (kind == PrefKind::String)
      trace_.Emit("pref", {{"key", key}, {"kind", KindName(kind)}, {"value", value}});
    else if (kind == PrefKind::Int)
      trace_.Emit("pref", {{"key", key},
                           {"kind", KindName(kind)},
                           {"value", static_cast<int64_t>(std::stoll(value))}});
    else
      trace_.Emit("pref", {{"key", key}, {"kind", KindName(kind)}, {"value", std::stod(value)}});
  });
  // The loader and the asset store receive this world while it is still being constructed, after
  // the project settings and preferences are in place.
  loader_ = std::make_unique<ContentLoader>(*this, options_.contentRoot);
  assets_ = std::make_unique<AssetStore>(*this);
  app_ = std::make_unique<AppServices>();
}

namespace detail {
// Hands out 0, 1, 2 and so on, one number per call for the whole process; the atomic keeps numbers
// distinct when threads ask at once.
int NextSystemSlot() {
  static std::atomic<int> next{0};
  return next++;
}
}  // namespace detail

World::~World() {
  // Objects first, while the services they unregister from still exist.
  for (auto& o : objects_) MarkDestroying(*o);
  // By now the whole world is marked, so no hook sees a neighbour that still looks alive.
  // Components that were never created get no OnDestroy, which covers those of templates.
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (c->created_) c->OnDestroy();
  // These lists hold raw pointers into objects_, so they are emptied before the owners are freed.
  // Systems go after the objects, so component destructors still run while the systems exist.
  components_.clear();
  for (auto& list : ticked_) list.clear();
  ++componentsVersion_;
  pendingStart_.clear();
  objects_.clear();
  templates_.clear();
  systems_.clear();
  systemBySlot_.clear();
  assets_.reset();
}

void World::SetAppServices(std::unique_ptr<AppServices> app) {
  if (app) app_ = std::move(app);
}

// NaN, infinite and negative scales all become 0, which stops scaled time while unscaledTime_
// keeps running.
void World::SetTimeScale(float s) {
  if (!std::isfinite(s) || s < 0) s = 0;
  timeScale_ = s;
}

// The caller receives the previous store and owns it from then on.
std::unique_ptr<PrefStore> World::SwapPrefs(std::unique_ptr<PrefStore> store) {
  std::swap(prefs_, store);
  return store;
}

World::Clock World::clock() const {
  return {time_, unscaledTime_, fixedTime_, accumulator_, timeScale_, frameCount_};
}

// Timers and routines store absolute due times and frame numbers and are not shifted here, so they
// are compared with the restored clock as they stand.
void World::RestoreClock(const Clock& c) {
  time_ = c.time;
  unscaledTime_ = c.unscaledTime;
  fixedTime_ = c.fixedTime;
  accumulator_ = c.accumulator;
  SetTimeScale(c.timeScale);
  frameCount_ = c.frameCount;
  UpdateClock();
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* World::NewObject(std::string name, GameObject* parent, bool asTemplate) {
  // The new object is owned and parented but not yet in the world: no hook runs and roots() leaves
  // it out until Activate marks it.
  std::unique_ptr<GameObject> g(new GameObject(*this, std::move(name)));
  g->template_ = asTemplate;
  GameObject* raw = g.get();
  if (parent) raw->transform().SetParent(&parent->transform(), false);
  (asTemplate ? templates_ : objects_).push_back(std::move(g));
  return raw;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  GameObject* g = NewObject(std::move(name), parent, false);
  Activate(*g);
  return g;
}

GameObject* World::CreateTemplateObject(std::string name, GameObject* parent) {
  return NewObject(std::move(name), parent, true);
}

// Brings a subtree to life, and may be called again on the same one: created_ lets each component
// through once. Under an inactive parent, the objects are only marked as in the world, and their
// components wait for a later call.
void World::Activate(GameObject& root) {
  if (root.template_) return;
  // Mark the subtree as part of the world and recompute active-in-hierarchy from the top.
  // Recursively, not with a stack of its own: switching a shown part on and off in a fight
  // must not allocate.
  struct Mark {
    static void InWorld(GameObject& g) {
      g.inWorld_ = true;
      for (Transform* c : g.transform().children()) InWorld(c->gameObject());
    }
  };
  Mark::InWorld(root);
  Transform* p = root.transform().parent();
  bool parentActive = p ? p->gameObject().activeInHierarchy() : true;
  root.RecomputeActive(parentActive);
  if (!root.activeInHierarchy_) return;

  // The components to create sit at the end of a list kept between calls (so showing a part
  // for the first time allocates nothing); creation hooks that activate more add theirs after
  // them and take them off again.
  const size_t first = toCreate_.size();
  root.ForEachInSubtree(false, [&](GameObject& g) {
    // Index 0 is the object's transform, which is made with the object and has no creation step
    // here; CopyTree skips it in the same way.
    for (size_t i = 1; i < g.components_.size(); ++i) {
      Component* c = g.components_[i].get();
      if (c->created_) continue;
      // Set while gathering, before any OnCreate runs, so a hook that activates an overlapping
      // subtree cannot gather the same component twice.
      c->created_ = true;
      toCreate_.push_back(c);
    }
  });
  const size_t end = toCreate_.size();
  if (end > first) ++componentsVersion_;
  // The whole batch is listed before the first OnCreate, so a hook can already find its siblings.
  // Each component joins only the tick lists whose bits are set in its frameHooks_.
  for (size_t i = first; i < end; ++i) {
    Component* c = toCreate_[i];
    components_.push_back(c);
    pendingStart_.push_back(c);
    for (size_t h = 0; h < kTickLists; ++h)
      if (c->frameHooks_ & kTickHooks[h]) ticked_[h].push_back(c);
  }
  // The tick lists grow with the whole list, so they never grow on their own in a fight frame.
  for (auto& list : ticked_)
    if (list.capacity() < components_.capacity()) list.reserve(components_.capacity());
  // Read by index because a nested Activate may reallocate toCreate_. A hook may also destroy a
  // component later in the batch, which then never gets its OnCreate.
  for (size_t i = first; i < end; ++i)
    if (!toCreate_[i]->destroying_) toCreate_[i]->OnCreate();
  // Cuts the list back to where this call began. If the outer call holds entries 0 to 2, a nested
  // one starts at 3 and trims to 3, leaving the outer entries untouched.
  toCreate_.resize(first);
}

// First pass of a copy: builds the objects and bare components, recording old id to new id in map
// and each component couple in pairs. Field values wait for CopyWithFields, since a field may
// refer to a part of the tree that has no copy yet.
GameObject* World::CopyTree(const GameObject& original, GameObject* parent, bool asTemplate,
                            std::unordered_map<uint64_t, ObjectId>& map,
                            std::vector<std::pair<const Component*, Component*>>& pairs) {
  GameObject* g = NewObject(original.name, parent, asTemplate);
  g->tag = original.tag;
  g->layer = original.layer;
  g->activeSelf_ = original.activeSelf_;
  Transform& t = g->transform();
  const Transform& ot = original.transform();
  t.localPosition = ot.localPosition;
  t.localRotation = ot.localRotation;
  t.localScale = ot.localScale;
  map[Key(original.id())] = g->id();
  map[Key(ot.id())] = t.id();
  for (size_t i = 1; i < original.components_.size(); ++i) {
    const Component* oc = original.components_[i].get();
    std::unique_ptr<Component> c = oc->type().Create();
    // A type that cannot create an instance is left out of the copy, and ids referring to it stay
    // unmapped.
    if (!c) continue;
    c->Attach(*g, &oc->type());
    c->enabled = oc->enabled;
    map[Key(oc->id())] = c->id();
    pairs.emplace_back(oc, c.get());
    g->components_.push_back(std::move(c));
  }
  for (Transform* child : ot.children()) CopyTree(child->gameObject(), g, asTemplate, map, pairs);
  return g;
}

GameObject* World::CopyWithFields(const GameObject& original, GameObject* parent, bool asTemplate) {
  std::unordered_map<uint64_t, ObjectId> map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  GameObject* root = CopyTree(original, parent, asTemplate, map, pairs);
  // References inside the copied tree are redirected to the copy, and others stay as they are. A
  // button that refers to its own label gets the copied label, while one that refers to an object
  // outside the tree keeps pointing at that object.
  RemapFn remap = [&map](ObjectId id) {
    auto it = map.find(Key(id));
    return it == map.end() ? id : it->second;
  };
  for (auto& [from, to] : pairs)
    CopyFields(from->type(), from->type().Self(*to),
               from->type().Self(const_cast<Component&>(*from)), remap);
  return root;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  GameObject* root = CopyWithFields(original, parent ? &parent->gameObject() : nullptr, false);
  // Activated only after the fields are copied, so OnCreate sees the original's values.
  Activate(*root);
  return root;
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, float rotation,
                               Transform* parent) {
  GameObject* root = CopyWithFields(original, parent ? &parent->gameObject() : nullptr, false);
  // Placed before Activate, so OnCreate already finds the object at its final position and
  // rotation.
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
  Activate(*root);
  return root;
}

void World::MarkDestroying(GameObject& g) {
  g.destroying_ = true;
  for (auto& c : g.components_) c->destroying_ = true;
  for (Transform* child : g.transform().children()) MarkDestroying(child->gameObject());
}

// Null, templates and objects already marked are ignored. Marking covers the subtree, so
// destroying a child after its parent queues nothing more. The object itself stays valid until
// EndOfFrame.
void World::Destroy(GameObject* object) {
  if (!object || object->destroying_ || object->template_) return;
  MarkDestroying(*object);
  pendingDestroy_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  // An object cannot lose its transform alone, so destroying the transform destroys the whole
  // object.
  if (ComponentAs<Transform>(component)) return Destroy(&component->gameObject());
  component->destroying_ = true;
  pendingComponentDestroy_.push_back(component);
}

// The flag goes on the root because UnloadScene checks only roots; asking for a child therefore
// keeps its whole tree.
void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  object->transform().root()->gameObject().persistent_ = true;
}

// Scans in creation order, so the oldest active match wins; returns null when there is none.
GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroying_ && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && !o->destroying_ && o->tag == tag) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->transform().parent() && o->inWorld_ && !o->destroying_) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::templateRoots() const {
  std::vector<GameObject*> out;
  for (const auto& o : templates_)
    if (!o->transform().parent()) out.push_back(o.get());
  return out;
}

// The first path segment picks a root and the rest is searched below it: "Hud/Panel/Label" looks
// for "Panel/Label" under "Hud". Roots may share a name, so a failed search moves on to the next
// one.
GameObject* World::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
  for (const auto& o : objects_) {
    if (o->transform().parent() || o->name != first || !o->activeInHierarchy_ || o->destroying_)
      continue;
    GameObject* g = o->Find(rest);
    if (g && g->activeInHierarchy_) return g;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Timers and routines

void World::ScheduleTimer(Component& c, const OperationInfo& op, double delay, double period) {
  // Due times are in scaled time, so a time scale of 0 holds timers back. The sequence number
  // orders timers due at the same moment, and the operation is kept by address, so it must outlive
  // the timer.
  timers_.push_back({time_ + std::max(0.0, delay), timerSeq_++, c.id(), &op, period});
  std::push_heap(timers_.begin(), timers_.end(), std::greater<Timer>());
}

// A null op cancels all timers of the component.
void World::CancelTimers(const Component& c, const OperationInfo* op) {
  auto gone = [&](const Timer& t) { return t.owner == c.id() && (!op || t.op == op); };
  // Each one taken out where it sits and the heap mended around that place: timers come due in
  // the same order (due time, then scheduling order) as after re-making the whole heap, which
  // with an army's few hundred timers cost more than the rest of a hit.
  const std::greater<Timer> later;
  // The search restarts from the front each time because mending the heap may move another
  // matching timer to an earlier place.
  for (auto it = std::find_if(timers_.begin(), timers_.end(), gone); it != timers_.end();
       it = std::find_if(timers_.begin(), timers_.end(), gone)) {
    size_t i = static_cast<size_t>(it - timers_.begin());
    timers_[i] = timers_.back();
    timers_.pop_back();
    const size_t n = timers_.size();
    // The removed timer was the last entry, so nothing was moved into its place.
    if (i >= n) continue;
    // The moved timer may be due before its new parent and must then rise. With due times 1, 10,
    // 2, 11, 12, 3, 4, removing the 11 puts the 4 below the 10; push_heap over the first four
    // entries swaps them, giving 1, 4, 2, 10, 12, 3.
    if (i > 0 && later(timers_[(i - 1) / 2], timers_[i])) {
      std::push_heap(timers_.begin(), timers_.begin() + static_cast<std::ptrdiff_t>(i) + 1, later);
      continue;
    }
    // Otherwise it may be due after its children, so it sinks, trading places with the earlier
    // child until neither child comes before it.
    for (size_t child = 2 * i + 1; child < n; child = 2 * i + 1) {
      if (child + 1 < n && later(timers_[child], timers_[child + 1])) ++child;
      if (!later(timers_[i], timers_[child])) break;
      std::swap(timers_[i], timers_[child]);
      i = child;
    }
  }
}

// While a one-shot timer's own call runs this no longer counts it, since RunTimers has already
// removed it; a repeating one is already queued again.
bool World::HasTimer(const Component& c, const OperationInfo* op) const {
  for (const Timer& t : timers_)
    if (t.owner == c.id() && (!op || t.op == op)) return true;
  return false;
}

void World::RunTimers() {
  // A small tolerance so a delay of exactly n frames is due on the n-th frame.
  const double now = time_ + 1e-7;
  while (!timers_.empty() && timers_.front().due <= now) {
    std::pop_heap(timers_.begin(), timers_.end(), std::greater<Timer>());
    // Copied out because the call below may add or cancel timers and so move the heap's storage.
    Timer t = timers_.back();
    timers_.pop_back();
    auto* c = static_cast<Component*>(Object::Resolve(t.owner));
    // A timer whose owner is gone is dropped and not renewed. Being disabled or inactive does not
    // stop a timer.
    if (!c || c->destroying_) continue;
    if (t.period > 0) {
      // Rescheduled before the call, so the call may cancel itself by name.
      Timer next = t;
      // Counted from the previous due time, not from now, so the rhythm does not drift and a long
      // frame catches up. With period 0.1, due 1.0 and a clock at 1.25, it runs for 1.0, 1.1 and
      // 1.2, and is next due at 1.3.
      next.due += t.period;
      next.seq = timerSeq_++;
      timers_.push_back(next);
      std::push_heap(timers_.begin(), timers_.end(), std::greater<Timer>());
    }
    c->type().Call(*c, *t.op, OpArg{});
  }
}

void World::AddRoutine(Component& c, int frames, std::function<void()> fn) {
  // At least one frame ahead: with frames 0 in frame 10, the routine is due in frame 11.
  routines_.push_back({c.id(), frameCount_ + std::max(1, frames), std::move(fn)});
}

void World::RunRoutines() {
  // The count is fixed up front, so routines added by a running one wait for a later frame.
  size_t n = routines_.size();
  bool ranAny = false;
  for (size_t i = 0; i < n; ++i) {
    if (routines_[i].dueFrame > frameCount_) continue;
    auto* c = static_cast<Component*>(Object::Resolve(routines_[i].owner));
    // Moved out before the call, because fn may add routines and reallocate the vector it was
    // stored in.
    std::function<void()> fn = std::move(routines_[i].fn);
    // An empty fn marks the entry as spent for the sweep below; a moved-from function is not
    // guaranteed to be empty.
    routines_[i].fn = nullptr;
    ranAny = true;
    // A routine whose owner is inactive on its due frame is dropped, not postponed.
    if (c && !c->destroying_ && c->gameObject().activeInHierarchy()) fn();
  }
  if (ranAny)
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const Routine& r) { return !r.fn; }),
        routines_.end());
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::UpdateClock() {
  // Trace events raised inside a fixed step carry the fixed clock, and others carry the frame
  // clock.
  trace_.SetClock(inFixedStep_ ? fixedTime_ : time_, frameCount_);
}

void World::RunFirstTicks() {
  size_t n = pendingStart_.size();
  size_t keep = 0;
  for (size_t i = 0; i < n; ++i) {
    // OnStart may append to pendingStart_, so entries are read by index. Destroyed components fall
    // out here, and inactive or disabled ones are packed to the front to be tried again next
    // frame.
    Component* c = pendingStart_[i];
    if (c->destroying_) continue;
    if (c->isActiveAndEnabled()) {
      c->started_ = true;
      c->OnStart();
    } else {
      pendingStart_[keep++] = c;
    }
  }
  // Entries added by the first ticks themselves wait for the next frame.
  std::move(pendingStart_.begin() + n, pendingStart_.end(), pendingStart_.begin() + keep);
  // With 4 entries at the start, 1 kept and 2 added meanwhile, entries 4 and 5 move to places 1
  // and 2, and the size becomes 1 + (6 - 4) = 3.
  pendingStart_.resize(keep + (pendingStart_.size() - n));
}

void World::Frame(float realDelta) {
  if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
  // Capped at a tenth of a second, so a long stall does not turn into a burst of fixed steps.
  realDelta = std::min(realDelta, 0.1f);
  ++frameCount_;
  unscaledDeltaTime_ = realDelta;
  unscaledTime_ += realDelta;
  deltaTime_ = realDelta * timeScale_;
  time_ += deltaTime_;
  UpdateClock();

  for (auto& [t, s] : systems_) s->OnInput(*this);
  // Runs before the ticks because the loops below skip components whose started_ is not set.
  RunFirstTicks();

  accumulator_ += deltaTime_;
  // The tolerance lets a step run when rounding leaves the sum a hair short; the accumulator may
  // then end slightly below zero, which the next frame makes up.
  while (accumulator_ >= kFixedDeltaTime - 1e-6) {
    accumulator_ -= kFixedDeltaTime;
    fixedTime_ += kFixedDeltaTime;
    inFixedStep_ = true;
    UpdateClock();
    const auto& fixed = ticked_[kFixedTicks];
    // The length is read once and entries are taken by index, so components activated by a tick
    // can grow the list without disturbing the loop. Destroy leaves the list alone until
    // EndOfFrame.
    for (size_t i = 0, n = fixed.size(); i < n; ++i) {
      Component* c = fixed[i];
      if (c->started_ && c->isActiveAndEnabled()) c->OnFixedUpdate();
    }
    for (auto& [t, s] : systems_) s->OnPhysicsStep(*this, kFixedDeltaTime);
    inFixedStep_ = false;
    UpdateClock();
  }

  RunTimers();
  const auto& frame = ticked_[kFrameTicks];
  for (size_t i = 0, n = frame.size(); i < n; ++i) {
    Component* c = frame[i];
    if (c->started_ && c->isActiveAndEnabled()) c->OnUpdate();
  }
  RunRoutines();
  for (auto& [t, s] : systems_) s->OnAnimate(*this, deltaTime_);
  const auto& late = ticked_[kLateTicks];
  for (size_t i = 0, n = late.size(); i < n; ++i) {
    Component* c = late[i];
    if (c->started_ && c->isActiveAndEnabled()) c->OnLateUpdate();
  }
  // Comes before OnRender, so destroyed objects are no longer drawn and a newly loaded scene is
  // rendered in this same frame, before its components have had OnStart.
  EndOfFrame();
  for (auto& [t, s] : systems_) s->OnRender(*this);
}

// The target is in scaled time. One second at 0.02 allows 50 * 8 + 16 = 416 frames, enough for a
// time scale down to one eighth; below that it may stop short of the target.
void World::RunFor(double seconds, float realDelta) {
  const double target = time_ + seconds;
  // Bounded, so a time scale of 0 cannot hang a headless run.
  int64_t budget = static_cast<int64_t>(seconds / std::max(realDelta, 1e-4f)) * 8 + 16;
  while (time_ + 1e-9 < target && budget-- > 0) Frame(realDelta);
}

void World::DestroyNow(GameObject& root) {
  // The subtree is listed before any hook runs, since an OnDestroy may change the children being
  // walked.
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    subtree.push_back(g);
    for (Transform* c : g->transform().children()) stack.push_back(&c->gameObject());
  }
  for (GameObject* g : subtree)
    for (auto& c : g->components_)
      if (c->created_ && c.get() != g->transform_) {
        // Cleared before the call, so OnDestroy runs once even if the component is met again.
        c->created_ = false;
        c->OnDestroy();
      }
  // Detached so the parent keeps no link to an object about to be freed; EndOfFrame does the
  // freeing.
  root.transform().SetParent(nullptr, false);
  for (GameObject* g : subtree) g->inWorld_ = false;
}

void World::EndOfFrame() {
  bool removed = false;
  // OnDestroy may destroy more; loop until nothing is pending.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    // Taken into a local list so that OnDestroy can queue more for the next round. Components go
    // before objects, while their owners still exist.
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (Component* c : comps) {
      if (c->created_) {
        c->created_ = false;
        c->OnDestroy();
      }
    }
    if (!comps.empty()) {
      // The dead are removed from the lists of raw pointers first; only the loop over comps below
      // frees them, by erasing them from their owner.
      auto dead = [&](Component* c) {
        return std::find(comps.begin(), comps.end(), c) != comps.end();
      };
      components_.erase(std::remove_if(components_.begin(), components_.end(), dead),
                        components_.end());
      for (auto& list : ticked_)
        list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
      ++componentsVersion_;
      pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead),
                          pendingStart_.end());
      for (Component* c : comps) {
        auto& list = c->owner_->components_;
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
            list.end());
      }
    }
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (GameObject* g : objs)
      if (g->inWorld_ || g->transform().parent()) DestroyNow(*g);
    removed |= !objs.empty();
  }
  if (removed) {
    // Reads the flags through the pointers, so this sweep has to come before objects_ is erased.
    auto dead = [](Component* c) { return c->destroying_ && c->owner_->destroying_; };
    components_.erase(std::remove_if(components_.begin(), components_.end(), dead),
                      components_.end());
    for (auto& list : ticked_)
      list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
    ++componentsVersion_;
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead),
                        pendingStart_.end());
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<GameObject>& g) { return g->destroying_; }),
        objects_.end());
  }
  if (hasPendingScene_) {
    // Cleared before loading, because LoadSceneNow comes back into EndOfFrame through UnloadScene
    // and would otherwise start the same load again.
    hasPendingScene_ = false;
    LoadSceneNow(pendingScene_);
  }
}

// ---------------------------------------------------------------------------------------------
// Scenes

bool World::SceneExists(const std::string& name) const {
  return SafeSceneName(name) && loader_->AssetExists("scenes/" + name + ".json");
}

void World::PrefetchScene(const std::string& name) {
  if (SafeSceneName(name)) loader_->Prefetch("scenes/" + name + ".json");
}

// Only notes the request, so it can be called from any hook. A later request in the same frame
// replaces it, and an unknown name is reported when the load is tried.
void World::LoadScene(std::string name) {
  pendingScene_ = std::move(name);
  hasPendingScene_ = true;
}

void World::UnloadScene() {
  // Systems hear of the unloading first, while the scene's objects are still there.
  for (auto& [t, s] : systems_) s->OnSceneUnloading(*this);
  for (GameObject* r : roots())
    if (!r->persistent_) Destroy(r);
  // Destroy everything now, at this safe point, so the new scene starts clean.
  std::string keepScene = pendingScene_;
  // The pending request is set aside so that EndOfFrame only destroys here and does not begin
  // loading a scene in the middle of the unload.
  bool keepPending = hasPendingScene_;
  hasPendingScene_ = false;
  EndOfFrame();
  pendingScene_ = keepScene;
  hasPendingScene_ = keepPending;
}

bool World::LoadSceneNow(const std::string& name) {
  // Checked before anything is unloaded, so a wrong name leaves the current scene running.
  if (!SceneExists(name)) {
    Log::Error("scene not found: " + name);
    return false;
  }
  UnloadScene();
  for (auto& [t, s] : systems_) s->OnSceneBuilding(*this, name);
  std::vector<GameObject*> newRoots;
  loader_->BuildScene(name, newRoots);
  sceneName_ = name;
  trace_.Emit("scene", {{"name", name}});
  // Activation waits until the whole scene is built, so an OnCreate can reach objects under other
  // roots. OnSceneLoaded follows, when those hooks have run.
  for (GameObject* r : newRoots) Activate(*r);
  for (auto& [t, s] : systems_) s->OnSceneLoaded(*this);
  return true;
}

GameObject* World::LoadTemplate(const std::string& name) {
  return loader_->LoadTemplate(name);
}

}  // namespace cc
