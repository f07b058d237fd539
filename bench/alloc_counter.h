#pragma once
// Counts heap allocations of the benchmark program, so a benchmark can show that its
// steady-state frame makes none. Include from exactly one source file of a program: it
// replaces the global operator new and delete.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocations{0};

// Where the first allocations after Arm() came from: their call stacks, printed by Print() as
// module(+offset) lines (`addr2line -f -C -i -e <module> <offset>` names them).
class AllocationStacks {
 public:
  static constexpr int kStacks = 8, kDepth = 40;
  static void Arm() {
    void* warm[1];
    backtrace(warm, 1);  // its first call loads the unwinder, which allocates
    taken_ = 0;
    armed_ = true;
  }
  static void Disarm() { armed_ = false; }
  static void Record() {
    if (!armed_.load(std::memory_order_relaxed) || inside_) return;
    inside_ = true;
    const int i = taken_++;
    if (i < kStacks) depth_[i] = backtrace(frames_[i], kDepth);
    inside_ = false;
  }
  static void Print() {
    const int n = taken_ < kStacks ? taken_.load() : kStacks;
    for (int i = 0; i < n; ++i) {
      const char line[] = "-- allocation stack:\n";
      (void)!write(2, line, sizeof line - 1);
      backtrace_symbols_fd(frames_[i], depth_[i], 2);
    }
  }

 private:
  static inline std::atomic<bool> armed_{false};
  static inline std::atomic<int> taken_{0};
  static inline thread_local bool inside_ = false;
  static inline void* frames_[kStacks][kDepth];
  static inline int depth_[kStacks];
};

void* operator new(std::size_t n) {
  ++g_allocations;
  AllocationStacks::Record();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The replaced operators pair malloc with free, which GCC cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop
