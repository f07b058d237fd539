#pragma once
// A controller asset (content/anim/*.controller.json): the parameters, states and transitions
// an Animator plays. Shared by every animator that uses it; per-object state lives in Animator.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/asset.h"

namespace cc {

class AnimationClip;
class ContentLoader;
class World;

enum class AnimParamKind { Bool, Float, Trigger };

struct AnimParameter {
  std::string name;
  AnimParamKind kind = AnimParamKind::Bool;
  float defaultValue = 0;  // bool and trigger: 0 or 1
};

struct AnimCondition {
  enum class Test { IsSet, IsNotSet, Greater, Less };  // IsSet: bool true or trigger set
  int parameter = 0;
  Test test = Test::IsSet;
  float value = 0;
};

// One clip of a state; a blend state has several, ordered by threshold.
struct AnimMotion {
  const AnimationClip* clip = nullptr;  // null when the clip failed to load
  float threshold = 0;
};

struct AnimState {
  std::string name;
  std::vector<AnimMotion> motions;  // one, or a blend ordered by threshold
  int blendParameter = -1;          // float parameter of a blend; -1 for a single clip
  float speed = 1;                  // >= 0
  int loop = -1;                    // -1: each clip's own flag; 0 / 1: forced
  std::vector<int> transitions;     // indices into AnimatorController::transitions, in order
};

struct AnimTransition {
  int from = -1;  // -1: any state
  int to = 0;
  std::vector<AnimCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 0;                // normalised time of the source state
  bool canTransitionToSelf = false;  // any-state transitions only
};

class AnimatorController {
 public:
  std::string path;  // relative to the content folder
  std::vector<AnimParameter> parameters;
  std::vector<AnimState> states;  // never empty once loaded
  std::vector<AnimTransition> transitions;
  std::vector<int> anyStateTransitions;  // indices into transitions, in order
  int defaultState = 0;

  int FindParameter(std::string_view name) const;  // -1 when absent
  int FindState(std::string_view name) const;      // -1 when absent

  // The loader of the controller asset kind (its clips come from the same world's store), or
  // nullptr after a content error of `world` when the file is missing or has no usable state.
  static std::unique_ptr<AnimatorController> Read(World& world, const std::string& path);
  // The controller of a content path in the loader's world (loaded on first use), or nullptr.
  static const AnimatorController* Load(ContentLoader& loader, const std::string& path);

  // Game code asking for a parameter this controller lacks is reported once per name.
  bool FirstComplaintAbout(std::string_view name) const;

 private:
  mutable std::vector<std::string> complainedAbout_;
};

}  // namespace cc
