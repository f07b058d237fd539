#include <gtest/gtest.h>

#include "platform/content_loader.h"
#include "platform/core/probe.h"
#include "platform/log.h"
#include "support/test_world.h"

namespace cc::test {
namespace {

TEST(Loader, BuildsTemplatesWithOverridesAndResolvesReferences) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  LogCapture log;
  ASSERT_TRUE(w->LoadSceneNow("Simple"));
  EXPECT_TRUE(w->content().errors().empty()) << log.lines().front();
  GameObject* left = w->Find("Root/Left");
  ASSERT_NE(left, nullptr);
  auto* arm = left->GetComponent<Probe>();
  EXPECT_EQ(arm->label, "left");
  EXPECT_EQ(arm->other.get(), left);  // the template's "" reference points at its own copy
  EXPECT_EQ(left->layer, 8);
  EXPECT_FLOAT_EQ(left->transform().localScale.x, -1);
  EXPECT_FALSE(left->Find("Hand")->activeSelf());
  auto* watcher = w->Find("Root/Watcher")->GetComponent<Probe>();
  EXPECT_EQ(watcher->other.get(), left->Find("Hand"));
  EXPECT_EQ(watcher->peer.get(), arm);
}

struct BadCase {
  const char* name;
  const char* json;
  const char* expectedPath;  // the JSON path named in the error
};

class LoaderErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(LoaderErrors, NameTheFileAndPathAndKeepLoading) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  LogCapture log;
  std::vector<GameObject*> roots;
  w->content().BuildSceneFromText(GetParam().json, "scenes/Bad.json", roots);
  ASSERT_FALSE(w->content().errors().empty());
  bool named = false;
  for (const std::string& e : w->content().errors())
    named |= e.find("scenes/Bad.json") != std::string::npos &&
             e.find(GetParam().expectedPath) != std::string::npos;
  EXPECT_TRUE(named) << w->content().errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrors,
    ::testing::Values(
        BadCase{"Malformed", "{\"objects\": [", "/"}, BadCase{"NotAScene", "[1, 2]", "/"},
        BadCase{"UnknownType", R"({"objects":[{"name":"a","components":[{"type":"Nope"}]}]})",
                "/objects/0/components/0/type"},
        BadCase{"UnknownField", R"({"objects":[{"components":[{"type":"Probe","nope":1}]}]})",
                "/objects/0/components/0/nope"},
        BadCase{"WrongKind", R"({"objects":[{"components":[{"type":"Probe","label":3}]}]})",
                "/objects/0/components/0/label"},
        BadCase{"MissingRef",
                R"({"objects":[{"components":[{"type":"Probe","other":{"ref":"Ghost"}}]}]})",
                "/objects/0/components/0/other"},
        BadCase{"MissingTemplate", R"({"objects":[{"template":"nope"}]})", "/objects/0/template"},
        BadCase{"BadLayer", R"({"objects":[{"layer":"Nowhere"}]})", "/objects/0/layer"},
        BadCase{"BadVector", R"({"objects":[{"position":[1, "x"]}]})", "/objects/0/position/1"},
        BadCase{"HugeNumber", R"({"objects":[{"components":[{"type":"Probe","fired":1e300}]}]})",
                "/objects/0/components/0/fired"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Loader, AMissingSceneIsReportedNotLoaded) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  LogCapture log;
  EXPECT_FALSE(w->LoadSceneNow("Nowhere"));
  EXPECT_FALSE(w->LoadSceneNow("../../etc/passwd"));
  EXPECT_TRUE(log.Contains("Nowhere"));
}

}  // namespace
}  // namespace cc::test
