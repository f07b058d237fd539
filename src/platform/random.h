#pragma once
// The one seedable generator of a world. Every gameplay draw goes through it so a seeded
// headless run replays exactly.
#include <array>
#include <cstddef>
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

  // The generator's whole state, so a replay can resume the stream where a recording found it.
  using State = std::array<uint64_t, 4>;
  State state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
  void SetState(const State& s) {
    for (int i = 0; i < 4; ++i) s_[i] = s[static_cast<size_t>(i)];
  }

 private:
  uint64_t Next();
  uint64_t s_[4];
};

}  // namespace cc
