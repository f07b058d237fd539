/*
 * Gives tests a component that notes its hook calls in one log per process, so probes of all
 * worlds write to it in call order and entries stay until someone clears them.
 */
#pragma once
// Test components that record what happens to them.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/world.h"

namespace cc::test {

inline std::vector<std::string>& ProbeLog() {
  static std::vector<std::string> log;
  return log;
}

// Records every hook as "<label>:<hook>".
class Probe : public Component {
 public:
  std::string label = "p";
  int fired = 0;
  Ref<GameObject> other;
  Ref<Probe> peer;
  std::vector<Ref<GameObject>> list;
  void OnCreate() override { Rec("create"); }
  void OnStart() override { Rec("start"); }
  void OnUpdate() override { Rec("update"); }
  void OnLateUpdate() override { Rec("late"); }
  void OnFixedUpdate() override { Rec("fixed"); }
  void OnDestroy() override { Rec("destroy"); }
  // Only counts, without a log line; timers call it by its name.
  void Fire() { ++fired; }
  void Rec(const char* hook) { ProbeLog().push_back(label + ":" + hook); }
};

}  // namespace cc::test
