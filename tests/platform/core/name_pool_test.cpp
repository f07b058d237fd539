// Interned names: one view per name, the same for equal names however they were spelled out,
// still valid after many more names joined.
#include <gtest/gtest.h>

#include <string>

#include "platform/name_pool.h"

namespace cc::test {
namespace {

TEST(NamePool, EqualNamesShareOneViewThatOutlivesTheirSource) {
  NamePool pool;
  std::string source = "art/fighters/rex/jaw.svg";
  const std::string_view first = pool.Intern(source);
  source.assign("overwritten, so a view into it would now read this");
  EXPECT_EQ(first, "art/fighters/rex/jaw.svg");
  EXPECT_EQ(pool.Intern("art/fighters/rex/jaw.svg").data(), first.data());
  for (int i = 0; i < 2000; ++i) pool.Intern("sounds/cry_" + std::to_string(i) + ".json");
  EXPECT_EQ(first, "art/fighters/rex/jaw.svg");
  EXPECT_EQ(pool.Intern(std::string_view("art/fighters/rex/jaw.svg")).data(), first.data());
  EXPECT_NE(pool.Intern("art/fighters/rex/jaw.png").data(), first.data());
  EXPECT_EQ(pool.Intern(""), "");
  EXPECT_EQ(pool.size(), 2003u);
}

}  // namespace
}  // namespace cc::test
