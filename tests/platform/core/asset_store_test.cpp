/*
 * Checks how a world's asset store loads, keeps and frees assets of a kind the test program
 * registers itself. The tests build one or two worlds over the same data folder, ask for assets by
 * path and compare the pointers, the count of live notes and each world's content errors. The
 * loader must be registered before the first request, so that happens once for the suite. Requests
 * in one world must leave the other's assets and errors untouched.
 */
#include "platform/asset_store.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/internal/content_loader.h"
#include "platform/log.h"
#include "platform/type_registry.h"
#include "support/test_world.h"

namespace cc::test {
namespace {

// A small asset kind of this program's own: a JSON object with a "text". Counts the notes alive
// so the tests see when a world frees them.
struct Note {
  Note() { ++alive; }
  ~Note() { --alive; }
  std::string text;
  static inline int alive = 0;

  static std::unique_ptr<Note> Read(World& world, const std::string& path) {
    nlohmann::json doc;
    if (!world.content().ReadJson(path, doc)) return nullptr;
    // The order of these checks matters: indexing by key throws on an array or a number, and on an
    // object without the key it would insert a null.
    if (!doc.is_object() || !doc.contains("text") || !doc["text"].is_string()) {
      world.content().ReportError(path, "", "expected {\"text\": ...}");
      return nullptr;
    }
    auto note = std::make_unique<Note>();
    note->text = doc["text"].get<std::string>();
    return note;
  }
};

// No loader is registered for this type, which the last test relies on.
struct Unregistered {};

class AssetStoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TypeRegistry::RegisterAsset<Note>(&Note::Read); }
  static std::unique_ptr<World> NewWorld() { return MakeWorld({CC_TEST_DATA_DIR "/core"}); }
  LogCapture log;
};

TEST_F(AssetStoreTest, ABrokenAssetIsReportedToTheWorldThatAsksForIt) {
  auto asking = NewWorld(), other = NewWorld();
  EXPECT_EQ(asking->assets().Get<Note>("notes/bad.note.json"), nullptr);
  EXPECT_EQ(asking->assets().Get<Note>("notes/bad.note.json"), nullptr);
  ASSERT_EQ(asking->content().errors().size(), 1u) << "a failure is kept, not re-read";
  EXPECT_NE(asking->content().errors()[0].find("notes/bad.note.json"), std::string::npos);
  EXPECT_TRUE(other->content().errors().empty());

  // The other world's own request is not silenced by the first world's failure.
  EXPECT_EQ(other->assets().Get<Note>("notes/bad.note.json"), nullptr);
  EXPECT_EQ(other->content().errors().size(), 1u);
  EXPECT_EQ(asking->content().errors().size(), 1u);
}

TEST_F(AssetStoreTest, EachWorldHoldsItsOwnAssetsAndFreesThemWhenItGoes) {
  // Counts are taken relative to this, since alive is one static shared by all tests in the
  // process.
  const int before = Note::alive;
  auto first = NewWorld(), second = NewWorld();
  const Note* a = first->assets().Get<Note>("notes/good.note.json");
  const Note* b = second->assets().Get<Note>("notes/good.note.json");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->text, "fresh water");
  EXPECT_NE(a, b);
  EXPECT_EQ(first->assets().Get<Note>("notes/good.note.json"), a) << "loaded once per world";
  EXPECT_EQ(Note::alive, before + 2);
  first.reset();
  EXPECT_EQ(Note::alive, before + 1);
  second.reset();
  EXPECT_EQ(Note::alive, before);
}

TEST_F(AssetStoreTest, AnAssetFieldAnswersForTheWorldItIsAskedWith) {
  auto first = NewWorld(), second = NewWorld();
  Asset<Note> field("notes/good.note.json");
  // Asked with first, second and first again, so a pointer remembered for one world and handed to
  // the other would show.
  const Note* inFirst = field.get(*first);
  EXPECT_EQ(inFirst, first->assets().Get<Note>(field.path));
  EXPECT_EQ(field.get(*second), second->assets().Get<Note>(field.path));
  EXPECT_EQ(field.get(*first), inFirst);
  // A changed path must take effect even after a successful get.
  field.path = "notes/bad.note.json";
  EXPECT_EQ(field.get(*first), nullptr);
  EXPECT_EQ(Asset<Note>().get(*first), nullptr) << "an empty path asks for nothing";
}

TEST_F(AssetStoreTest, AKindWithoutALoaderGivesNothingAndOneError) {
  auto w = NewWorld();
  // This file loads well as a Note, so the failure comes from the kind and not from the file.
  EXPECT_EQ(w->assets().Get<Unregistered>("notes/good.note.json"), nullptr);
  EXPECT_EQ(w->assets().Get<Unregistered>("notes/good.note.json"), nullptr);
  EXPECT_EQ(w->content().errors().size(), 1u);
}

}  // namespace
}  // namespace cc::test
