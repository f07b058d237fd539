#pragma once
// Plays an AnimatorController on its object: parameters, the current state, transitions, the
// pose of the current state's clips on the object's descendants, and clip events. The
// AnimationSystem advances every animator after the frame ticks; game code sets parameters.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"
#include "platform/asset.h"
#include "platform/component.h"

namespace cc {

struct OperationInfo;

class Animator : public Component {
 public:
  Asset<AnimatorController> controller;  // "anim/<name>.controller.json"; empty: does nothing
  float speed = 1;                       // playback rate; 0 holds the pose, negative counts as 0

  // Parameters by name. A name the controller lacks is reported once and changes nothing;
  // getters then read false / 0.
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetTrigger(std::string_view name);  // stays set until a transition consumes it
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool GetTrigger(std::string_view name) const;

  // The same by index, for callers that set parameters every frame. An id stays valid while
  // the controller does not change; -1 (after the report above) for an unknown name.
  int ParameterId(std::string_view name);
  void SetBool(int id, bool value);
  void SetFloat(int id, float value);
  void SetTrigger(int id);
  void ResetTrigger(int id);
  bool GetBool(int id) const;
  float GetFloat(int id) const;
  bool GetTrigger(int id) const;

  // Back to the default state at its start, every animated property back to the pose it had
  // when the animator bound to the object, pending triggers cleared (bools and floats keep
  // their values, the game owns them). The pose shows at the next Update (Update(0): at once).
  void Rebind();
  // Advances by dt × speed seconds: clip events in between, at most one transition, then the
  // pose. Update(0) applies the current pose (and any transition that is due) at once.
  void Update(float dt);

  // "" without a controller.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view state) const;
  // Time in the current state in clip lengths since it was entered: 0.5 halfway through the
  // first pass, 2.25 a quarter into the third loop. A finished one-shot clip keeps counting.
  float normalizedTime() const;
  const AnimatorController* runtimeController() const { return ctrl_; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct Binding {
    std::string path;  // only while binding
    ClipProperty property = ClipProperty::X;
    ObjectId target;  // the Transform; the GameObject for Active and Color
    ObjectId sprite;  // Color: the SpriteRenderer whose colour is driven
    Color* color = nullptr;
    float base[4] = {0, 0, 0, 0};  // the pose at binding time
    bool hasBase = false;
    uint32_t stamp = 0;
  };
  struct MotionBind {
    std::vector<int> curveBinding;  // per clip curve: index into bindings_, -1 when unbound
    std::vector<int> eventOp;       // per clip event: index into ops_
  };
  struct StateBind {
    std::vector<MotionBind> motions;
    std::vector<int> touched;  // bindings any of the state's clips drives
  };
  struct OpTargets {
    std::string name;
    std::vector<std::pair<ObjectId, const OperationInfo*>> targets;
    bool reported = false;
  };

  bool EnsureBound();
  void Bind(const AnimatorController* c);
  void ResolveTargets();
  bool ResolveSprite(Binding& b);
  void CaptureBase(Binding& b);
  void WriteBase(Binding& b);
  void RefreshOps();
  int FindOrAddBinding(const std::string& path, ClipProperty p);

  void Enter(int state);
  void ComputeWeights(const AnimState& s);
  double StateLength(const AnimState& s) const;
  bool MotionLoops(const AnimState& s, const AnimMotion& m) const;
  int PickTransition(double prev, double cur, bool fromEntry) const;
  bool Holds(const AnimTransition& t, double prev, double cur, bool fromEntry) const;
  void FireEvents(double prev, double cur, bool fromEntry);
  void CallEvent(int op, const ClipEvent& e, const AnimationClip& clip);
  void ApplyPose();

  int Param(std::string_view name, const char* caller) const;
  bool Fits(int id, AnimParamKind kind, const char* caller) const;
  void Complain(std::string_view name, const std::string& message) const;

  const AnimatorController* ctrl_ = nullptr;
  std::string boundPath_;
  bool triedBind_ = false;
  std::vector<float> values_;  // per parameter; bools and triggers 0 / 1
  std::vector<Binding> bindings_;
  std::vector<StateBind> stateBinds_;
  std::vector<OpTargets> ops_;
  size_t opsComponentCount_ = 0;
  bool opsResolved_ = false;
  std::vector<float> acc_;     // 4 per binding, per-frame scratch
  std::vector<float> weight_;  // 1 per binding
  std::vector<float> motionWeight_;
  int dominant_ = 0;
  int state_ = 0;
  double norm_ = 0;
  bool entryPending_ = true;
  bool updating_ = false;
  uint32_t epoch_ = 0;
  uint32_t stampCounter_ = 0;
};

}  // namespace cc
