// Stored documents read and written through the registry: what a whole document holds, what a
// damaged one reports, and text that reads back the same.
#include "platform/field_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/type_registry.h"

namespace cc::test {
namespace {

struct StoredSpot {
  float x = 0, y = 0;
};
struct StoredBoard {
  int version = 0;
  float scale = 1;
  bool shown = false;
  std::string title;
  StoredSpot home, away;
};

}  // namespace

CC_TEST_STRUCT(StoredSpot) {
  r.Field("x", &StoredSpot::x, Within{1000}).Field("y", &StoredSpot::y, Within{1000});
}
CC_TEST_STRUCT(StoredBoard) {
  r.Field("version", &StoredBoard::version)
      .Field("scale", &StoredBoard::scale)
      .Field("shown", &StoredBoard::shown)
      .Field("title", &StoredBoard::title)
      .Field("home", &StoredBoard::home)
      .Field("away", &StoredBoard::away);
}

namespace {

constexpr const char* kWhole =
    R"({"away":{"x":-3.5,"y":0.1},"home":{"x":12.0,"y":7.25},"scale":0.85,"shown":true,)"
    R"("title":"Ridge","version":2})";

TEST(FieldText, AWholeDocumentReadsAndWritesBackTheSame) {
  StoredBoard b;
  std::string fault;
  ASSERT_TRUE(ReadFieldsText(kWhole, b, fault)) << fault;
  EXPECT_EQ(b.version, 2);
  EXPECT_FLOAT_EQ(b.scale, 0.85f);
  EXPECT_TRUE(b.shown);
  EXPECT_EQ(b.title, "Ridge");
  EXPECT_FLOAT_EQ(b.away.y, 0.1f);
  // Floats as the shortest decimal that reads back as the same float: 0.85, not
  // 0.8500000238418579; whole ones keep their decimal point.
  EXPECT_EQ(WriteFieldsText(b), kWhole);
  // Keys of a later version are passed over.
  StoredBoard later;
  ASSERT_TRUE(ReadFieldsText(R"({"extra":[1],)" + std::string(kWhole + 1), later, fault)) << fault;
  EXPECT_EQ(WriteFieldsText(later), kWhole);
}

// Each fault a damaged document may hold, reported with its JSON path.
TEST(FieldText, ADamagedDocumentNamesItsFirstFault) {
  const std::string whole = kWhole;
  auto edit = [&](const std::string& from, const std::string& to) {
    std::string s = whole;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    const char* fault;
  };
  const Case cases[] = {
      {"{\"version\": 2, \"sca", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {edit(",\"version\":2", ""), "/version: missing"},
      {edit("\"away\"", "\"gone\""), "/away: missing"},
      {edit("\"y\":7.25", "\"why\":7.25"), "/home/y: missing"},
      {edit("\"x\":12.0", "\"x\":\"12\""), "/home/x: expected a finite number"},
      {edit("\"x\":12.0", "\"x\":5000"), "/home/x: every number must lie between"},
      {edit("\"version\":2", "\"version\":2.5"), "/version: expected a 32-bit integer"},
      {edit("{\"x\":12.0,\"y\":7.25}", "3"), "/home: expected an object"},
  };
  for (const Case& c : cases) {
    StoredBoard b;
    std::string fault;
    EXPECT_FALSE(ReadFieldsText(c.text, b, fault)) << c.text;
    EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << c.text << ": " << fault;
  }
}

// A document kind whose holder may lack a part: read without it, written without it.
TEST(FieldText, APartTheDocumentMayLack) {
  const std::vector<std::string> part = {"/away"};
  StoredBoard b;
  std::string fault;
  const std::string without =
      R"({"home":{"x":1.0,"y":2.0},"scale":1.0,"shown":false,"title":"","version":1})";
  ASSERT_TRUE(ReadFieldsText(without, b, fault, part)) << fault;
  EXPECT_EQ(WriteFieldsText(b, part), without);
  EXPECT_FALSE(ReadFieldsText(without, b, fault));
  EXPECT_EQ(fault, "/away: missing");
}

}  // namespace
}  // namespace cc::test
