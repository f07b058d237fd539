#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/type_registry.h"
#include "support/test_world.h"

namespace cc::test {
namespace {

// A registered base with two registered kinds, and an interface the registry does not know.
class Shape : public Component {
 public:
  std::string label;
};
class Marked {
 public:
  virtual ~Marked() = default;
};
class Square final : public Shape, public Marked {};
class Round final : public Shape {};
class Loose final : public Component {};

CC_TEST_COMPONENT(Shape) {
  r.Field("label", &Shape::label);
}
CC_TEST_COMPONENT(Square) {
  r.Base<Shape>();
}
CC_TEST_COMPONENT(Round) {
  r.Base<Shape>();
}
CC_TEST_COMPONENT(Loose) {}

TEST(TypeLookup, EachRegisteredTypeHasItsOwnIdAndItsBasesInItsLineage) {
  const TypeInfo* shape = TypeRegistry::Find("Shape");
  const TypeInfo* square = TypeRegistry::Find("Square");
  const TypeInfo* round = TypeRegistry::Find("Round");
  ASSERT_TRUE(shape && square && round);
  EXPECT_NE(shape->id(), 0);
  EXPECT_NE(square->id(), shape->id());
  EXPECT_NE(square->id(), round->id());
  EXPECT_EQ(TypeIdOf<Square>(), square->id());
  EXPECT_TRUE(square->lineage().Has(shape->id()));
  EXPECT_TRUE(square->lineage().Has(square->id()));
  EXPECT_FALSE(square->lineage().Has(round->id()));
  EXPECT_FALSE(shape->lineage().Has(square->id()));
  // Every component type in the registry has a distinct id.
  std::vector<TypeId> ids;
  for (const TypeInfo* t : TypeRegistry::All()) ids.push_back(t->id());
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

// Lookups by a base find derived components, lookups by a kind find only that kind, and an
// unregistered interface is still found.
TEST(TypeLookup, GetComponentFindsDerivedKindsAndInterfacesInComponentOrder) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  GameObject* g = w->CreateObject("g");
  g->AddComponent<Loose>();
  auto* round = g->AddComponent<Round>();
  auto* square = g->AddComponent<Square>();

  EXPECT_EQ(g->GetComponent<Shape>(), round);
  EXPECT_EQ(g->GetComponent<Square>(), square);
  EXPECT_EQ(g->GetComponent<Round>(), round);
  EXPECT_EQ(g->GetComponent<Marked>(), static_cast<Marked*>(square));
  EXPECT_EQ(g->GetComponents<Shape>(), (std::vector<Shape*>{round, square}));
  EXPECT_EQ(w->FindObjectsOfType<Shape>(), (std::vector<Shape*>{round, square}));
  EXPECT_EQ(w->FindObjectOfType<Square>(), square);

  GameObject* bare = w->CreateObject("bare");
  bare->AddComponent<Loose>();
  EXPECT_EQ(bare->GetComponent<Shape>(), nullptr);
  EXPECT_EQ(bare->GetComponent<Marked>(), nullptr);

  // By name, as content adds them: the same lookups hold.
  GameObject* loaded = w->CreateObject("loaded");
  Component* c = loaded->AddComponent("Square");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(loaded->GetComponent<Shape>(), c);
  EXPECT_EQ(loaded->GetComponent<Round>(), nullptr);
  // A copy keeps its type for lookups.
  GameObject* copy = w->Instantiate(*loaded);
  EXPECT_NE(copy->GetComponent<Square>(), nullptr);
}

}  // namespace
}  // namespace cc::test
