#pragma once
// Content files are JSON whose numbers become sizes, positions, counts and times. libFuzzer's
// byte mutations seldom turn a "1.5" into a "1e20" while keeping the file valid, so a quarter
// of the mutations here put an extreme number in the place of one of the input's numbers;
// the rest are libFuzzer's own. A target includes this once, which defines its custom mutator.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace cc::fuzz {

// Past every range the game checks, at its edges, and where float and int conversions break.
inline constexpr const char* kExtremeNumbers[] = {
    "1e20",       "-1e20",  "1e19",   "3e38",       "-3.4e38",    "3.5e38",      "1e39",
    "1e308",      "-1e308", "1e-45",  "-0",         "0",          "5000",        "5001",
    "-5001",      "1000.5", "100001", "2147483647", "2147483648", "-2147483649", "9007199254740993",
    "4294967296", "1e6",    "17"};

inline bool NumberStart(const uint8_t* d, size_t size, size_t i) {
  const char c = static_cast<char>(d[i]);
  const bool starts =
      (c >= '0' && c <= '9') || (c == '-' && i + 1 < size && d[i + 1] >= '0' && d[i + 1] <= '9');
  if (!starts || i == 0) return starts;
  const char before = static_cast<char>(d[i - 1]);
  return before == '[' || before == ',' || before == ':' || before == ' ' || before == '\n' ||
         before == '\t';
}

inline size_t NumberEnd(const uint8_t* d, size_t size, size_t i) {
  while (i < size && std::strchr("0123456789+-.eE", static_cast<char>(d[i])) && d[i] != 0) ++i;
  return i;
}

inline size_t MutateJsonNumbers(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  std::minstd_rand rng(seed);
  if (rng() % 4 != 0) return LLVMFuzzerMutate(data, size, maxSize);
  std::vector<std::pair<size_t, size_t>> spans;
  for (size_t i = 0; i < size; ++i)
    if (NumberStart(data, size, i)) {
      const size_t end = NumberEnd(data, size, i);
      spans.emplace_back(i, end);
      i = end;
    }
  if (spans.empty()) return LLVMFuzzerMutate(data, size, maxSize);
  const auto [from, to] = spans[rng() % spans.size()];
  const std::string number =
      kExtremeNumbers[rng() % (sizeof kExtremeNumbers / sizeof kExtremeNumbers[0])];
  const size_t out = size - (to - from) + number.size();
  if (out > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memmove(data + from + number.size(), data + to, size - to);
  std::memcpy(data + from, number.data(), number.size());
  return out;
}

}  // namespace cc::fuzz

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
  return cc::fuzz::MutateJsonNumbers(data, size, maxSize, seed);
}
