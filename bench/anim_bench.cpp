// The animation pass of one frame with 64 fighters' animators, each playing 15 curves on a
// five-part rig (rotation, x and scale x of each part) with two events a loop: a plain clip, a
// 1D blend of two such clips, and the blend with the four parameter writes a fighter's
// controller makes every frame. Reports microseconds per frame and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/component.h"
#include "platform/type_registry.h"
#include "platform/world.h"

#include "alloc_counter.h"

namespace cc {
namespace {

// Receives the clips' events.
class StepCounter : public Component {
 public:
  int steps = 0;
  void Step(int n) { steps += n; }
};
CC_TEST_COMPONENT(StepCounter) {
  r.Op("Step", &StepCounter::Step);
}

constexpr int kAnimators = 64;
constexpr float kFrame = 1.f / 60.f;

struct Scene {
  std::unique_ptr<World> world;
  std::vector<Animator*> animators;
};

Scene Build(bool blend) {
  WorldOptions o;
  o.contentRoot = CC_TEST_DATA_DIR "/anim";
  Scene s{std::make_unique<World>(o), {}};
  AnimationSystem::Install(*s.world);
  for (int i = 0; i < kAnimators; ++i) {
    GameObject* root = s.world->CreateObject("Fighter");
    GameObject* body = s.world->CreateObject("Body", root);
    GameObject* neck = s.world->CreateObject("Neck", body);
    s.world->CreateObject("Head", neck);
    s.world->CreateObject("Tail", body);
    s.world->CreateObject("ArmFront", body);
    s.world->CreateObject("LegFront", body);
    root->AddComponent<StepCounter>();
    auto* a = root->AddComponent<Animator>();
    a->controller = Asset<AnimatorController>("bench.controller.json");
    if (blend) {
      a->SetTrigger("hitUp");
      a->SetFloat("direction", i % 2 ? 0.4f : -0.7f);
    }
    a->Update(0.013f * static_cast<float>(i));  // out of step, like a real crowd
    s.animators.push_back(a);
  }
  return s;
}

void Report(benchmark::State& state, long before) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["per_animator"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kAnimators,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Animate64Clips(benchmark::State& state) {
  Scene s = Build(false);
  AnimationSystem& sys = s.world->system<AnimationSystem>();
  sys.OnAnimate(*s.world, kFrame);
  long before = g_allocations.load();
  for (auto _ : state) sys.OnAnimate(*s.world, kFrame);
  Report(state, before);
}
BENCHMARK(BM_Animate64Clips)->Unit(benchmark::kMicrosecond);

void BM_Animate64Blends(benchmark::State& state) {
  Scene s = Build(true);
  AnimationSystem& sys = s.world->system<AnimationSystem>();
  sys.OnAnimate(*s.world, kFrame);
  long before = g_allocations.load();
  for (auto _ : state) sys.OnAnimate(*s.world, kFrame);
  Report(state, before);
}
BENCHMARK(BM_Animate64Blends)->Unit(benchmark::kMicrosecond);

void BM_Animate64BlendsWithParameterWrites(benchmark::State& state) {
  Scene s = Build(true);
  AnimationSystem& sys = s.world->system<AnimationSystem>();
  sys.OnAnimate(*s.world, kFrame);
  long before = g_allocations.load();
  float t = 0;
  for (auto _ : state) {
    t += kFrame;
    for (Animator* a : s.animators) {
      a->SetBool("isOnGround", true);
      a->SetFloat("direction", t - static_cast<int>(t) - 0.5f);
      a->SetFloat("painIndex", 0);
      a->SetBool("isDown", false);
    }
    sys.OnAnimate(*s.world, kFrame);
  }
  Report(state, before);
}
BENCHMARK(BM_Animate64BlendsWithParameterWrites)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cc

BENCHMARK_MAIN();
