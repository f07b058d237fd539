/*
 * Plays the states of an AnimatorController on an object and its descendants. Binding turns the
 * clips' curves into a flat list of bindings, one per path and property, each with the pose
 * captured before animation. Each Update weighs the state's motions, advances a normalised time,
 * fires events, takes at most one transition and writes the blended pose. Events can call back
 * into the animator, so binding a controller, Rebind and entering a state raise epoch_, and code
 * that called out compares it before using its references again. Parts are held by object id and
 * resolved at each use, as they may be destroyed meanwhile.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_system.h"
#include "platform/game_object.h"
#include "platform/internal/content_loader.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

CC_COMPONENT(Animator) {
  r.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Op("Rebind", &Animator::Rebind);
}

namespace {

// Times that land on a key or an exit time within rounding of a sum of frame steps count as
// reached, so 60 steps of 1/60 s reach 1.0.
constexpr double kTimeSlack = 1e-6;
// Bounds the events of one update, so a huge step over a tiny looping clip cannot stall a
// frame; far more than any frame of a real clip reaches.
constexpr int kMaxEventsPerUpdate = 10000;

// The type is found by name and the answer is kept from the first call, even a null one, so
// SpriteRenderer has to be registered before the first colour curve is bound.
const TypeInfo* SpriteRendererType() {
  static const TypeInfo* type = TypeRegistry::Find("SpriteRenderer");
  return type;
}

bool IsColor(ClipProperty p) {
  return p == ClipProperty::Color;
}
// Active and colour bindings hold the id of a GameObject, the others that of a Transform. The
// casts in CaptureBase and WriteValue depend on this split.
bool NeedsObject(ClipProperty p) {
  return p == ClipProperty::Active || IsColor(p);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle and binding

void Animator::OnCreate() {
  // If the service does not exist yet, AnimationSystem::Install registers this animator later.
  if (auto* s = world().findSystem<AnimationSystem>()) s->Register(this);
  // Binding now captures the authored pose, before any first tick moves a part.
  EnsureBound();
}

void Animator::OnDestroy() {
  // The service keeps plain pointers, so the animator has to leave its list before it goes away.
  if (auto* s = world().findSystem<AnimationSystem>()) s->Unregister(this);
}

// Binds on first use and again whenever the controller's path has changed. A failed load is
// remembered too: it is not tried again until the path changes, so a missing controller does not
// cost a load every frame.
bool Animator::EnsureBound() {
  if (triedBind_ && boundPath_ == controller.path) return ctrl_ != nullptr;
  triedBind_ = true;
  boundPath_ = controller.path;
  Bind(controller.path.empty() ? nullptr
                               : AnimatorController::Load(world().content(), controller.path));
  return ctrl_ != nullptr;
}

// States and clips that drive the same property of the same part share one binding. The returned
// index is also the index into weight_ and, times four, into acc_.
int Animator::FindOrAddBinding(const std::string& path, ClipProperty p) {
  for (size_t i = 0; i < bindings_.size(); ++i)
    if (bindings_[i].property == p && bindings_[i].path == path) return static_cast<int>(i);
  Binding b;
  b.path = path;
  b.property = p;
  bindings_.push_back(std::move(b));
  return static_cast<int>(bindings_.size() - 1);
}

void Animator::Bind(const AnimatorController* c) {
  // The old bindings are set aside for their captured poses. Capturing afresh here would take the
  // values of a half-played animation for the rest pose.
  std::vector<Binding> old = std::move(bindings_);
  bindings_.clear();
  stateBinds_.clear();
  ops_.clear();
  opsResolved_ = false;
  ctrl_ = c;
  values_.clear();
  // Without a controller the tables stay empty, and the public methods test ctrl_ before they
  // index anything.
  if (!c) return;

  for (const AnimParameter& p : c->parameters) values_.push_back(p.defaultValue);
  stateBinds_.resize(c->states.size());
  // Starts at 1 because ComputeWeights writes motionWeight_[0] without looking at the count.
  size_t maxMotions = 1;
  for (size_t s = 0; s < c->states.size(); ++s) {
    const AnimState& st = c->states[s];
    StateBind& sb = stateBinds_[s];
    maxMotions = std::max(maxMotions, st.motions.size());
    sb.motions.resize(st.motions.size());
    for (size_t m = 0; m < st.motions.size(); ++m) {
      const AnimationClip* clip = st.motions[m].clip;
      if (!clip) continue;
      MotionBind& mb = sb.motions[m];
      for (const ClipCurve& curve : clip->curves) {
        int b = FindOrAddBinding(curve.path, curve.property);
        // curveBinding and eventOp run parallel to the clip's curves and events; ApplyPose and
        // FireEvents use the same index for both lists.
        mb.curveBinding.push_back(b);
        // touched lists each binding once per state, however many of its motions drive it, so that
        // the pose is written only once.
        if (std::find(sb.touched.begin(), sb.touched.end(), b) == sb.touched.end())
          sb.touched.push_back(b);
      }
      for (const ClipEvent& e : clip->events) {
        int op = -1;
        // Clips that name the same operation share one entry, so its targets are looked up only
        // once.
        for (size_t i = 0; i < ops_.size() && op < 0; ++i)
          if (ops_[i].name == e.op) op = static_cast<int>(i);
        if (op < 0) {
          ops_.push_back({e.op, {}, false});
          op = static_cast<int>(ops_.size() - 1);
        }
        mb.eventOp.push_back(op);
      }
    }
  }
  // A property animated under the previous controller keeps the pose captured back then.
  for (Binding& b : bindings_)
    for (const Binding& o : old)
      if (o.hasBase && o.property == b.property && o.path == b.path) {
        std::copy(o.base, o.base + 4, b.base);
        b.hasBase = true;
      }
  acc_.assign(bindings_.size() * 4, 0.f);
  weight_.assign(bindings_.size(), 0.f);
  motionWeight_.assign(maxMotions, 0.f);
  // Comes after the old poses were copied, because it captures a pose only where none is present.
  ResolveTargets();
  state_ = c->defaultState;
  norm_ = 0;
  entryPending_ = true;
  // Tells an Update or event call further up the stack that its state and its references are out
  // of date.
  ++epoch_;
}

// Looks each part up by path again, so Rebind also finds parts that were added or replaced since
// the last time. A missing part leaves an empty target, which the writing code skips.
void Animator::ResolveTargets() {
  for (Binding& b : bindings_) {
    Transform* t = transform().Find(b.path);
    b.sprite = {};
    b.color = nullptr;
    if (!t) {
      b.target = {};
      if (ctrl_->FirstComplaintAbout("path:" + b.path))
        world().content().ReportError(ctrl_->path, "/states",
                                      "a clip animates \"" + b.path + "\", which object " +
                                          gameObject().name + " does not have");
      continue;
    }
    b.target = NeedsObject(b.property) ? t->gameObject().id() : t->id();
    if (IsColor(b.property) && !ResolveSprite(b)) {
      if (ctrl_->FirstComplaintAbout("sprite:" + b.path))
        world().content().ReportError(
            ctrl_->path, "/states",
            "a clip colours \"" + b.path + "\", which has no SpriteRenderer");
    }
    // The pose is captured once and then kept. A colour waits until its sprite has been found.
    if (!b.hasBase && (!IsColor(b.property) || b.color)) CaptureBase(b);
  }
}

// Finds the first component that is or derives from SpriteRenderer and points at its "color"
// field. The pointer is good only while that component lives, so b.sprite must resolve before
// b.color is used.
bool Animator::ResolveSprite(Binding& b) {
  const TypeInfo* sr = SpriteRendererType();
  auto* g = static_cast<GameObject*>(Object::Resolve(b.target));
  if (!sr || !g) return false;
  for (const auto& c : g->components()) {
    if (!c->type().DerivesFrom(*sr)) continue;
    const FieldInfo* f = c->type().FindField("color");
    if (!f || f->kind != FieldKind::Color) return false;
    b.sprite = c->id();
    b.color = static_cast<Color*>(f->access(c->type().Self(*c)));
    // ApplyPose may find a sprite that was added long after binding; its colour has to be captured
    // before the first write.
    if (!b.hasBase) CaptureBase(b);
    return true;
  }
  return false;
}

// Takes the part's present value as its rest pose. If the part or sprite is missing, hasBase stays
// false and a later call can still capture it.
void Animator::CaptureBase(Binding& b) {
  Object* o = Object::Resolve(b.target);
  if (!o) return;
  if (NeedsObject(b.property)) {
    auto* g = static_cast<GameObject*>(o);
    if (b.property == ClipProperty::Active) {
      b.base[0] = g->activeSelf() ? 1.f : 0.f;
    } else {
      if (!b.color || !Object::Resolve(b.sprite)) return;
      b.base[0] = b.color->r, b.base[1] = b.color->g, b.base[2] = b.color->b,
      b.base[3] = b.color->a;
    }
  } else {
    auto* t = static_cast<Transform*>(o);
    switch (b.property) {
      case ClipProperty::X:
        b.base[0] = t->localPosition.x;
        break;
      case ClipProperty::Y:
        b.base[0] = t->localPosition.y;
        break;
      case ClipProperty::Rotation:
        b.base[0] = t->localRotation;
        break;
      case ClipProperty::ScaleX:
        b.base[0] = t->localScale.x;
        break;
      case ClipProperty::ScaleY:
        b.base[0] = t->localScale.y;
        break;
      default:
        break;
    }
  }
  b.hasBase = true;
}

namespace {
void WriteValue(Object* o, ClipProperty p, const float* v) {
  if (p == ClipProperty::Active) {
    auto* g = static_cast<GameObject*>(o);
    // A blend can leave a fraction: on with weight 0.7 and off with 0.3 gives 0.7, which counts as
    // on.
    const bool on = v[0] >= 0.5f;
    // SetActive is called only on a real change, not on every frame.
    if (g->activeSelf() != on) g->SetActive(on);
    return;
  }
  auto* t = static_cast<Transform*>(o);
  switch (p) {
    case ClipProperty::X:
      t->localPosition.x = v[0];
      break;
    case ClipProperty::Y:
      t->localPosition.y = v[0];
      break;
    case ClipProperty::Rotation:
      t->localRotation = v[0];
      break;
    case ClipProperty::ScaleX:
      t->localScale.x = v[0];
      break;
    case ClipProperty::ScaleY:
      t->localScale.y = v[0];
      break;
    default:
      break;  // colour goes through the sprite binding
  }
}
}  // namespace

// A binding whose pose was never captured is left alone, as there is nothing known to go back to.
void Animator::WriteBase(Binding& b) {
  if (!b.hasBase) return;
  Object* o = Object::Resolve(b.target);
  if (!o) return;
  if (IsColor(b.property)) {
    if (b.color && Object::Resolve(b.sprite))
      *b.color = {b.base[0], b.base[1], b.base[2], b.base[3]};
    return;
  }
  WriteValue(o, b.property, b.base);
}

// Event targets follow the object's components, which may be added after the animator.
void Animator::RefreshOps() {
  // The number of components serves as a cheap sign of change, so the search by operation name is
  // not repeated for every event.
  const auto& comps = gameObject().components();
  if (opsResolved_ && comps.size() == opsComponentCount_) return;
  opsResolved_ = true;
  opsComponentCount_ = comps.size();
  for (OpTargets& op : ops_) {
    op.targets.clear();
    // Every component that has the operation becomes a target, in component order. Ids are stored,
    // so one destroyed later resolves to null and is skipped.
    for (const auto& c : comps)
      if (const OperationInfo* info = c->type().FindOperation(op.name))
        op.targets.emplace_back(c->id(), info);
  }
}

// ---------------------------------------------------------------------------------------------
// Parameters

void Animator::Complain(std::string_view name, const std::string& message) const {
  if (!ctrl_ || !ctrl_->FirstComplaintAbout(name)) return;
  world().content().ReportError(ctrl_->path, "/parameters",
                                message + " (object " + gameObject().name + ")");
}

// An unknown name gives -1, which Fits turns down without a second message. Setters then do
// nothing, and getters return false or 0.
int Animator::Param(std::string_view name, const char* caller) const {
  if (!ctrl_) return -1;
  int id = ctrl_->FindParameter(name);
  if (id < 0)
    Complain(name,
             std::string("no parameter \"") + std::string(name) + "\", asked for by " + caller);
  return id;
}

bool Animator::Fits(int id, AnimParamKind kind, const char* caller) const {
  // The range test has to come before parameters[id] is read; values_ has one entry per parameter
  // of the bound controller.
  if (!ctrl_ || id < 0 || id >= static_cast<int>(values_.size())) return false;
  const AnimParameter& p = ctrl_->parameters[id];
  if (p.kind == kind) return true;
  // Indexed by the enum's value, so the names must stay in the order of AnimParamKind.
  static const char* kNames[] = {"bool", "float", "trigger"};
  Complain("kind:" + p.name, "parameter \"" + p.name + "\" is a " +
                                 kNames[static_cast<int>(p.kind)] + ", not a " +
                                 kNames[static_cast<int>(kind)] + " for " + caller);
  return false;
}

// The id is an index into the current controller's parameters and has to be asked for again after
// another controller is assigned.
int Animator::ParameterId(std::string_view name) {
  if (!EnsureBound()) return -1;
  return Param(name, "ParameterId");
}

void Animator::SetBool(int id, bool value) {
  // Binding comes first because Bind resets the values to their defaults; a value stored before it
  // would be lost.
  if (EnsureBound() && Fits(id, AnimParamKind::Bool, "SetBool")) values_[id] = value ? 1.f : 0.f;
}
void Animator::SetFloat(int id, float value) {
  // A value that is not finite is ignored and the old one kept; a NaN would spread through the
  // blend weights into the pose.
  if (EnsureBound() && Fits(id, AnimParamKind::Float, "SetFloat") && std::isfinite(value))
    values_[id] = value;
}
void Animator::SetTrigger(int id) {
  // A trigger stays set until a transition that tests it is taken, or until ResetTrigger or Rebind
  // clears it.
  if (EnsureBound() && Fits(id, AnimParamKind::Trigger, "SetTrigger")) values_[id] = 1.f;
}
void Animator::ResetTrigger(int id) {
  if (EnsureBound() && Fits(id, AnimParamKind::Trigger, "ResetTrigger")) values_[id] = 0.f;
}
// The getters are const and do not bind, so after a change of controller they answer from the old
// one until a setter, Rebind or Update has bound the new one.
bool Animator::GetBool(int id) const {
  return Fits(id, AnimParamKind::Bool, "GetBool") && values_[id] != 0.f;
}
float Animator::GetFloat(int id) const {
  return Fits(id, AnimParamKind::Float, "GetFloat") ? values_[id] : 0.f;
}
bool Animator::GetTrigger(int id) const {
  return Fits(id, AnimParamKind::Trigger, "GetTrigger") && values_[id] != 0.f;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (EnsureBound()) SetBool(Param(name, "SetBool"), value);
}
void Animator::SetFloat(std::string_view name, float value) {
  if (EnsureBound()) SetFloat(Param(name, "SetFloat"), value);
}
void Animator::SetTrigger(std::string_view name) {
  if (EnsureBound()) SetTrigger(Param(name, "SetTrigger"));
}
void Animator::ResetTrigger(std::string_view name) {
  if (EnsureBound()) ResetTrigger(Param(name, "ResetTrigger"));
}
bool Animator::GetBool(std::string_view name) const {
  return GetBool(Param(name, "GetBool"));
}
float Animator::GetFloat(std::string_view name) const {
  return GetFloat(Param(name, "GetFloat"));
}
bool Animator::GetTrigger(std::string_view name) const {
  return GetTrigger(Param(name, "GetTrigger"));
}

// ---------------------------------------------------------------------------------------------
// Playback

const std::string& Animator::currentStateName() const {
  // The function returns a reference, so the empty name needs an object that outlives the call.
  static const std::string kNone;
  return ctrl_ ? ctrl_->states[state_].name : kNone;
}

bool Animator::IsInState(std::string_view state) const {
  return ctrl_ && ctrl_->states[state_].name == state;
}

float Animator::normalizedTime() const {
  // Whole loops are included: 2.25 means a quarter of the way through the third pass.
  return ctrl_ ? static_cast<float>(norm_) : 0.f;
}

// Puts the parts back in their captured pose and restarts the default state. Only triggers are
// cleared; bools and floats keep their values.
void Animator::Rebind() {
  // A controller assigned since the last binding is picked up here.
  if (!EnsureBound()) return;
  ResolveTargets();
  for (Binding& b : bindings_) WriteBase(b);
  for (size_t i = 0; i < values_.size(); ++i)
    if (ctrl_->parameters[i].kind == AnimParamKind::Trigger) values_[i] = 0.f;
  state_ = ctrl_->defaultState;
  norm_ = 0;
  entryPending_ = true;
  ++epoch_;
}

void Animator::Enter(int state) {
  // Properties the old state drove and the new one does not go back to their pose.
  ++stampCounter_;
  // The bindings of the new state are marked with a fresh stamp, and those of the old state
  // without it are restored. If the old state drives 0, 1 and 2 and the new one 1 and 3, then 0
  // and 2 go back. This needs state_ to still hold the old state.
  for (int b : stateBinds_[state].touched) bindings_[b].stamp = stampCounter_;
  for (int b : stateBinds_[state_].touched)
    if (bindings_[b].stamp != stampCounter_) WriteBase(bindings_[b]);
  state_ = state;
  norm_ = 0;
  entryPending_ = true;
  ++epoch_;
}

bool Animator::MotionLoops(const AnimState& s, const AnimMotion& m) const {
  // A negative loop setting leaves the choice to the clip; otherwise 1 loops and other values do
  // not.
  if (s.loop >= 0) return s.loop == 1;
  return m.clip && m.clip->loop;
}

// Gives weight to one motion or to two neighbours, adding up to 1, and sets dominant_ to the
// heavier one. The thresholds must ascend. StateLength, Holds, FireEvents and ApplyPose read the
// result, so this has to run first whenever the state or the blend parameter may have changed.
void Animator::ComputeWeights(const AnimState& s) {
  const size_t n = s.motions.size();
  std::fill(motionWeight_.begin(), motionWeight_.begin() + n, 0.f);
  dominant_ = 0;
  if (n == 1 || s.blendParameter < 0) {
    motionWeight_[0] = 1;
    return;
  }
  const float v = values_[s.blendParameter];
  if (v <= s.motions.front().threshold) {
    motionWeight_[0] = 1;
    return;
  }
  if (v >= s.motions.back().threshold) {
    motionWeight_[n - 1] = 1;
    dominant_ = static_cast<int>(n - 1);
    return;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const float lo = s.motions[i].threshold, hi = s.motions[i + 1].threshold;
    if (v < lo || v > hi) continue;
    // With thresholds 0, 1 and 3, a value of 1.5 lies in the second gap: f = 0.25, so the weights
    // are 0, 0.75 and 0.25. The test for hi > lo avoids dividing by zero when two thresholds are
    // equal.
    const float f = hi > lo ? (v - lo) / (hi - lo) : 1.f;
    motionWeight_[i] = 1 - f;
    motionWeight_[i + 1] = f;
    dominant_ = static_cast<int>(f > 0.5f ? i + 1 : i);
    return;
  }
}

// Blended clips share one normalised time, so a walk and a back-step stay in step.
double Animator::StateLength(const AnimState& s) const {
  double len = 0, w = 0;
  for (size_t i = 0; i < s.motions.size(); ++i) {
    if (motionWeight_[i] <= 0) continue;
    // A motion without a clip counts as one second. Weights 0.75 and 0.25 on clips of 1 s and 2 s
    // give a state length of 1.25 s.
    len += motionWeight_[i] * (s.motions[i].clip ? s.motions[i].clip->length : 1.f);
    w += motionWeight_[i];
  }
  return w > 0 && len > 0 ? len / w : 1.0;
}

bool Animator::Holds(const AnimTransition& t, double prev, double cur, bool fromEntry) const {
  if (t.hasExitTime) {
    const AnimState& s = ctrl_->states[state_];
    const double e = t.exitTime;
    // An exit time of 1 or more, or one on a motion that does not loop, stays passed once it is
    // reached, so the conditions may come true later.
    if (e >= 1 || !MotionLoops(s, s.motions[dominant_])) {
      if (cur + kTimeSlack < e) return false;
    } else {
      // Below 1 on a loop: the moment comes round once a loop, and only then may it pass.
      const double lo = fromEntry ? -1.0 : std::floor(prev - e + kTimeSlack);
      // With exit time 0.8, a step from 1.7 to 1.85 goes from floor 0 to floor 1 and passes; the
      // next step, to 1.95, stays at 1 and does not. Just after entry lo is -1, so even an exit
      // time of 0 can pass.
      if (std::floor(cur - e + kTimeSlack) <= lo) return false;
    }
  }
  // All conditions must hold, and an empty list does. Greater and Less are strict, so a value
  // equal to the limit passes neither.
  for (const AnimCondition& c : t.conditions) {
    const float v = values_[c.parameter];
    switch (c.test) {
      case AnimCondition::Test::IsSet:
        if (v == 0.f) return false;
        break;
      case AnimCondition::Test::IsNotSet:
        if (v != 0.f) return false;
        break;
      case AnimCondition::Test::Greater:
        if (!(v > c.value)) return false;
        break;
      case AnimCondition::Test::Less:
        if (!(v < c.value)) return false;
        break;
    }
  }
  return true;
}

int Animator::PickTransition(double prev, double cur, bool fromEntry) const {
  // Transitions from any state go before the state's own, and within a list the first that holds
  // wins.
  for (int i : ctrl_->anyStateTransitions) {
    const AnimTransition& t = ctrl_->transitions[i];
    // Without this test, a condition that stays true would restart the target state on every
    // update.
    if (t.to == state_ && !t.canTransitionToSelf) continue;
    if (Holds(t, prev, cur, fromEntry)) return i;
  }
  for (int i : ctrl_->states[state_].transitions)
    if (Holds(ctrl_->transitions[i], prev, cur, fromEntry)) return i;
  return -1;
}

void Animator::CallEvent(int op, const ClipEvent& e, const AnimationClip& clip) {
  OpTargets& t = ops_[op];
  if (t.targets.empty()) {
    if (!t.reported) {
      t.reported = true;
      if (ctrl_->FirstComplaintAbout("op:" + clip.path + "#" + e.op))
        world().content().ReportError(
            clip.path, "/events",
            "no component of object " + gameObject().name + " has the operation " + e.op);
    }
    return;
  }
  // The called operation may rebind the animator and empty ops_, so the epoch is noted beforehand
  // and the id and info are copied out of the list before the call.
  const uint32_t epoch = epoch_;
  for (size_t i = 0; i < t.targets.size(); ++i) {
    const auto [id, info] = t.targets[i];
    if (auto* c = static_cast<Component*>(Object::Resolve(id))) c->type().Call(*c, *info, e.arg);
    if (epoch != epoch_) return;  // the call rebound the animator; t is gone
  }
}

// Each event occurrence in the clip-time window (prev, cur] of the dominant clip fires once,
// in time order, loop after loop. Right after entering a state the window also takes time 0.
void Animator::FireEvents(double prev, double cur, bool fromEntry) {
  const AnimState& s = ctrl_->states[state_];
  // Only the dominant motion fires events, so a blend of two clips does not call their operations
  // twice over.
  const AnimMotion& m = s.motions[dominant_];
  if (!m.clip || m.clip->events.empty()) return;
  RefreshOps();
  const AnimationClip& clip = *m.clip;
  const MotionBind& mb = stateBinds_[state_].motions[dominant_];
  const double len = clip.length;
  const double slack = kTimeSlack * len;
  // The window is in seconds of clip time. On entry it starts at -1, below an event at 0 even
  // after the slack is taken off, so that event fires even if the step is zero.
  const double a = fromEntry ? -1.0 : prev * len, b = cur * len;
  if (b <= a) return;
  const bool loops = MotionLoops(s, m);
  const uint32_t epoch = epoch_;
  // Loops k whose occurrences k·len + t (shifted early by the slack) can fall in (a, b].
  const double firstLoop = loops ? std::max(0.0, std::floor((a + slack) / len)) : 0.0;
  const double lastLoop = loops ? std::floor((b + slack) / len) : 0.0;
  int budget = kMaxEventsPerUpdate;
  // Only the latest loops of a huge step are looked through: beyond 2^53 ++k would stand still.
  int loopsLeft = kMaxEventsPerUpdate;
  for (double k = std::max(firstLoop, lastLoop - kMaxEventsPerUpdate);
       k <= lastLoop && loopsLeft-- > 0; ++k) {
    // With a length of 2 s and a step from 0.9 to 1.1, the window is 1.8 to 2.2. Loop 0 fires an
    // event at 1.9, and loop 1 fires one at 0, which falls at 2.0. The break relies on the events
    // being sorted.
    for (size_t i = 0; i < clip.events.size(); ++i) {
      const double at = k * len + clip.events[i].time - slack;
      if (at <= a) continue;
      if (at > b) break;
      CallEvent(mb.eventOp[i], clip.events[i], clip);
      if (epoch != epoch_ || --budget <= 0) return;  // restarted by the event, or runaway
    }
  }
}

void Animator::ApplyPose() {
  const AnimState& s = ctrl_->states[state_];
  const StateBind& sb = stateBinds_[state_];
  // Only this state's bindings are cleared and written; Enter has already put back what the
  // previous state left behind.
  for (int b : sb.touched) {
    std::fill(acc_.begin() + 4 * b, acc_.begin() + 4 * b + 4, 0.f);
    weight_[b] = 0;
  }
  for (size_t m = 0; m < s.motions.size(); ++m) {
    const float w = motionWeight_[m];
    const AnimationClip* clip = s.motions[m].clip;
    if (w <= 0 || !clip) continue;
    // The normalised time is stretched to each clip's own length. A looping clip wraps round,
    // while any other holds its last moment.
    const double t = norm_ * clip->length;
    const float ct = static_cast<float>(MotionLoops(s, s.motions[m])
                                            ? std::fmod(t, static_cast<double>(clip->length))
                                            : std::min(t, static_cast<double>(clip->length)));
    const MotionBind& mb = sb.motions[m];
    for (size_t c = 0; c < clip->curves.size(); ++c) {
      const int b = mb.curveBinding[c];
      float* acc = &acc_[4 * b];
      if (IsColor(clip->curves[c].property)) {
        const Color col = clip->SampleColor(clip->curves[c], ct);
        acc[0] += w * col.r, acc[1] += w * col.g, acc[2] += w * col.b, acc[3] += w * col.a;
      } else {
        acc[0] += w * clip->Sample(clip->curves[c], ct);
      }
      // Adds up how much of the blend really drives this property; the remainder is filled from
      // the captured pose below.
      weight_[b] += w;
    }
  }
  for (int i : sb.touched) {
    Binding& b = bindings_[i];
    Object* o = Object::Resolve(b.target);
    if (!o) continue;
    // A sprite that was removed or replaced is searched for again, and the colour is skipped if
    // there is none.
    if (IsColor(b.property) && !Object::Resolve(b.sprite) && !ResolveSprite(b)) continue;
    // A clip of a blend that leaves a property alone holds it at the bound pose.
    const float rest = 1 - weight_[i];
    float v[4];
    // If a clip of weight 0.75 sets x to 4, the other clip leaves x alone and the captured x is 2,
    // the result is 3 + 0.25 * 2 = 3.5.
    for (int k = 0; k < 4; ++k) v[k] = acc_[4 * i + k] + rest * b.base[k];
    if (IsColor(b.property))
      *b.color = {v[0], v[1], v[2], v[3]};
    else
      WriteValue(o, b.property, v);
  }
}

void Animator::Update(float dt) {
  if (updating_ || !EnsureBound()) return;  // an event calling Update again is ignored
  updating_ = true;
  // A speed that is negative or not finite counts as 0, so time never runs backwards. Transitions
  // are still tested and the pose still written at a standstill.
  const float rate = std::isfinite(speed) && speed > 0 ? speed : 0.f;
  const double step = std::isfinite(dt) && dt > 0 ? static_cast<double>(dt) * rate : 0.0;
  const AnimState& s = ctrl_->states[state_];
  ComputeWeights(s);
  const double prev = norm_;
  // The weights must be up to date here, since they decide the length. A step of 0.1 s at state
  // speed 2 over a length of 0.5 s adds 0.4.
  norm_ += step * s.speed / StateLength(s);
  const bool fromEntry = entryPending_;
  // Cleared before the events fire, so that a Rebind called by one can raise it again for the next
  // update.
  entryPending_ = false;
  const uint32_t epoch = epoch_;
  FireEvents(prev, norm_, fromEntry);
  // If an event restarted the animator, prev no longer belongs to the current state, so no
  // transition is tested this time.
  if (epoch == epoch_) {
    const int t = PickTransition(prev, norm_, fromEntry);
    if (t >= 0) {
      const AnimTransition& tr = ctrl_->transitions[t];
      // Only the triggers tested by the transition taken are used up; others stay set for a later
      // one.
      for (const AnimCondition& c : tr.conditions)
        if (ctrl_->parameters[c.parameter].kind == AnimParamKind::Trigger)
          values_[c.parameter] = 0.f;
      Enter(tr.to);
      // FireEvents needs the new state's dominant motion. The new state begins at 0, without any
      // time left over from this step, and its events at time 0 fire at once; entryPending_ is
      // cleared so they do not fire again.
      ComputeWeights(ctrl_->states[state_]);
      entryPending_ = false;
      FireEvents(0, 0, true);
    }
  }
  // Weighed once more because an event may have changed the blend parameter or the state since the
  // weights were last set.
  ComputeWeights(ctrl_->states[state_]);
  ApplyPose();
  updating_ = false;
}

}  // namespace cc
