// Floats written for stored values and documents: the shortest text that reads back as the
// same float, whatever the value.
#include "platform/internal/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace cc {
namespace {

TEST(FloatText, WritesTheShortestTextForTypicalAndEdgeValues) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.85f, "0.85"},  // what a tuning file says, not 0.8500000238418579
      {1.0f, "1"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {16777216.0f, "16777216"},  // 2^24: every digit counts
      {1e-45f, "1e-45"},          // the smallest denormal
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {inf, "inf"},
      {-inf, "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortestFloatText(c.value), c.text);
    const double d = ShortestFloatAsDouble(c.value);
    EXPECT_EQ(static_cast<float>(d), c.value) << c.text;
    EXPECT_EQ(std::signbit(d), std::signbit(c.value)) << c.text;
  }
  EXPECT_EQ(ShortestFloatText(std::numeric_limits<float>::quiet_NaN()), "nan");
  EXPECT_TRUE(std::isnan(ShortestFloatAsDouble(std::numeric_limits<float>::quiet_NaN())));
}

// Across many magnitudes: the text reads back exactly, and no printf form of any precision that
// also reads back is shorter.
TEST(FloatText, EveryValueReadsBackAndNoShorterTextWould) {
  float v = 1.17549435e-38f;
  for (int i = 0; i < 4000; ++i, v = v * 1.0437f + 1e-39f) {
    for (float x : {v, -v}) {
      const std::string text = ShortestFloatText(x);
      ASSERT_EQ(std::strtof(text.c_str(), nullptr), x) << text;
      ASSERT_EQ(ShortestFloatAsDouble(x), std::strtod(text.c_str(), nullptr)) << text;
      for (int digits = 1; digits <= 9; ++digits) {
        char other[400];
        const int n = std::snprintf(other, sizeof other, "%.*g", digits, static_cast<double>(x));
        if (std::strtof(other, nullptr) == x) {
          EXPECT_GE(n, static_cast<int>(text.size())) << text << " could be " << other;
        }
      }
    }
  }
}

}  // namespace
}  // namespace cc
