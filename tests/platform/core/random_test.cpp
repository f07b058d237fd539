/*
 * Checks integer draws by their properties, not by fixed expected values, so the sequence itself
 * is not pinned.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/random.h"

namespace cc {
namespace {

TEST(Random, IntRangeExcludesTheUpperBoundAndCoversTheRest) {
  Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(2, 6);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 6);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(r.Range(5, 5), 5);  // an empty range yields its lower bound
}

TEST(Random, SameSeedSameSequence) {
  Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    // Single draws of two seeds may coincide, so one difference within the hundred is enough.
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace cc
