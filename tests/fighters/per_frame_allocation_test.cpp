// The fighter components' per-frame and per-step paths must not allocate: a fight runs them for
// every fighter 60 and 50 times a second on a phone. Counts global allocations while only those
// paths run (the engine's own phases are measured by their own benchmarks).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "fighters/fighter_fixture.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// AddressSanitizer brings its own allocation functions; the count runs in normal builds only.
#if !defined(__SANITIZE_ADDRESS__)
#define CC_COUNT_ALLOCATIONS 1
// The replacement pair below is matched; GCC cannot see that through malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#endif

namespace cc::test {
namespace {

class PerFrameAllocationTest : public FighterTest {};

TEST_F(PerFrameAllocationTest, ControllerAndOpponentTicksAllocateNothing) {
#if !defined(CC_COUNT_ALLOCATIONS)
  GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
#endif
  Floor(0.6f);
  GameObject* a = Fighter("A", -4, 1);
  GameObject* b = Fighter("B", 4, 2);
  for (GameObject* f : {a, b}) {
    auto* ai = f->AddComponent<DinoAI>();
    ai->aggressiveness = 100;
    ai->alwaysApproach = true;
  }
  Run(2);  // past the first ticks, parameters looked up, timers' storage grown
  DinoControl& ca = Control(a);
  DinoAI& ai = *a->GetComponent<DinoAI>();
  ca.Walk(true);
  // Warm-up pass, then the counted one: the same calls the frame and physics ticks make.
  for (int pass = 0; pass < 2; ++pass) {
    gAllocations = 0;
    gCounting = pass == 1;
    for (int i = 0; i < 200; ++i) {
      ca.OnUpdate();
      ai.OnFixedUpdate();
    }
    gCounting = false;
  }
  EXPECT_EQ(gAllocations.load(), 0);
}

}  // namespace
}  // namespace cc::test
