// One frame with 1,000 active objects, each with three components with empty hooks, and 1,000
// pending timers: the fixed cost the engine adds per object and frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/component.h"
#include "platform/type_registry.h"
#include "platform/world.h"

#include "alloc_counter.h"

namespace cc {
namespace {
class EmptyA : public Component {
 public:
  void OnUpdate() override {}
  void OnLateUpdate() override {}
  void Tick() {}
};
class EmptyB : public Component {
 public:
  void OnUpdate() override {}
  void OnFixedUpdate() override {}
};
class EmptyC : public Component {};
CC_TEST_COMPONENT(EmptyA) {
  r.Op("Tick", &EmptyA::Tick);
}
CC_TEST_COMPONENT(EmptyB) {}
CC_TEST_COMPONENT(EmptyC) {}
}  // namespace

static void BM_FrameThousandObjects(benchmark::State& state) {
  WorldOptions o;
  o.contentRoot = CC_CONTENT_DIR;
  World w(o);
  for (int i = 0; i < 1000; ++i) {
    GameObject* g = w.CreateObject("o");
    auto* a = g->AddComponent<EmptyA>();
    g->AddComponent<EmptyB>();
    g->AddComponent<EmptyC>();
    a->Invoke("Tick", 1e6f);  // pending far in the future
  }
  w.Frame(1 / 60.f);  // first ticks
  long before = g_allocations.load();
  for (auto _ : state) w.Frame(1 / 60.f);
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["ns_per_object_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameThousandObjects)->Unit(benchmark::kMicrosecond);

}  // namespace cc

BENCHMARK_MAIN();
