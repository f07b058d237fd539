#pragma once
// The one seedable generator of a world. Every gameplay draw goes through it so a seeded
// headless run replays exactly.
#include <cstdint>

namespace cc {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  // Uniform over a .. b-1 (the upper bound excluded); returns a when b <= a.
  int Range(int a, int b);
  // Uniform over [a, b].
  float Range(float a, float b);
  float Value();  // [0, 1)

 private:
  uint64_t Next();
  uint64_t s_[4];
};

}  // namespace cc
