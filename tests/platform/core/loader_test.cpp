/*
 * Checks how scenes and the templates they instance become objects, and what is reported when the
 * content is wrong. Scenes are loaded by name or built from text handed to the content loader. The
 * tests of nested templates and of reading ahead write a content folder of their own, run a world
 * over it and then remove it. Results are judged by the objects built and by the world's list of
 * content errors, which are matched by the file and the path or message they name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/probe.h"
#include "platform/internal/content_loader.h"
#include "platform/log.h"
#include "support/scratch_path.h"
#include "support/test_world.h"

namespace cc::test {
namespace {

TEST(Loader, BuildsTemplatesWithOverridesAndResolvesReferences) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  LogCapture log;
  ASSERT_TRUE(w->LoadSceneNow("Simple"));
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty log after a good load.
  EXPECT_TRUE(w->content().errors().empty()) << log.lines().front();
  GameObject* left = w->Find("Root/Left");
  ASSERT_NE(left, nullptr);
  auto* arm = left->GetComponent<Probe>();
  EXPECT_EQ(arm->label, "left");
  EXPECT_EQ(arm->other.get(), left);  // the template's "" reference points at its own copy
  EXPECT_EQ(left->layer, 8);
  EXPECT_FLOAT_EQ(left->transform().localScale.x, -1);
  // Find has to return inactive objects too: Hand is found here although it is switched off.
  EXPECT_FALSE(left->Find("Hand")->activeSelf());
  auto* watcher = w->Find("Root/Watcher")->GetComponent<Probe>();
  // References reach across objects: other leads to an object inside Left, peer to a component on
  // Left itself.
  EXPECT_EQ(watcher->other.get(), left->Find("Hand"));
  EXPECT_EQ(watcher->peer.get(), arm);
}

struct BadCase {
  // Also becomes the suffix of the generated test's name, so it must be unique in its table and
  // hold only letters, digits or underscores.
  const char* name;
  const char* json;
  const char* expectedPath;  // the JSON path named in the error
};

class LoaderErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(LoaderErrors, NameTheFileAndPathAndKeepLoading) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  LogCapture log;
  std::vector<GameObject*> roots;
  // The scene comes from the text; the path given here is the file name its errors must carry.
  w->content().BuildSceneFromText(GetParam().json, "scenes/Bad.json", roots);
  ASSERT_FALSE(w->content().errors().empty());
  // The file and the JSON path must stand in the same error; further errors beside it are allowed.
  bool named = false;
  for (const std::string& e : w->content().errors())
    named |= e.find("scenes/Bad.json") != std::string::npos &&
             e.find(GetParam().expectedPath) != std::string::npos;
  EXPECT_TRUE(named) << w->content().errors().front();
}

// Array positions in the paths count from 0: in BadVector the second number of the first object's
// position is a string, hence /objects/0/position/1.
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

// Templates that instance templates: the total a scene may create, how deep they may go, and
// cycles. Each case is a scratch content folder holding the test's project and its templates.
struct ExpansionCase {
  const char* name;
  std::map<std::string, std::string> templates;  // name -> file text
  const char* file;                              // named in the one error
  const char* message;
};

// Instances("a", 2) gives {"children":[{"template":"a"},{"template":"a"}]}; a comma goes before
// each entry but the first.
std::string Instances(const std::string& of, int count) {
  std::string children;
  for (int i = 0; i < count; ++i)
    children += std::string(i ? "," : "") + "{\"template\":\"" + of + "\"}";
  return "{\"children\":[" + children + "]}";
}

// t9 instances t8 ten times, ..., t2 instances t1: 10^8 objects asked for in 900 bytes.
std::map<std::string, std::string> TenFold() {
  std::map<std::string, std::string> t{{"t1", "{}"}};
  for (int k = 2; k <= 9; ++k)
    t["t" + std::to_string(k)] = Instances("t" + std::to_string(k - 1), 10);
  // The test's scene instances "top", so each set of templates must hold one by that name.
  t["top"] = Instances("t9", 1);
  return t;
}

// Chain(3) makes top instance c1, c1 instance c2 and c2 instance c3, which is empty and ends the
// chain. The length must be at least 1, or top would name a template that is not in the set.
std::map<std::string, std::string> Chain(int length) {
  std::map<std::string, std::string> t{{"top", Instances("c1", 1)}};
  for (int k = 1; k < length; ++k)
    t["c" + std::to_string(k)] = Instances("c" + std::to_string(k + 1), 1);
  t["c" + std::to_string(length)] = "{}";
  return t;
}

class TemplateExpansion : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(TemplateExpansion, IsBoundedWithOneErrorNamingTheFile) {
  const ExpansionCase& tc = GetParam();
  const std::filesystem::path root =
      std::filesystem::path(ScratchPath("expansion_" + std::string(tc.name)));
  // A failed ASSERT below returns before the cleanup at the end, so the folder of an earlier run
  // may still be here.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "templates");
  std::filesystem::copy_file(CC_TEST_DATA_DIR "/core/project.json", root / "project.json");
  for (const auto& [name, text] : tc.templates)
    std::ofstream(root / "templates" / (name + ".json")) << text;
  {
    // The inner block ends the world before its content folder is deleted.
    auto w = MakeWorld({root.string()});
    LogCapture log;
    std::vector<GameObject*> roots;
    w->content().BuildSceneFromText(R"({"objects":[{"template":"top"}]})", "scenes/Fan.json",
                                    roots);
    std::vector<std::string> errors;
    // Errors saying a template cannot be loaded are set aside, so that the count below is of the
    // cause alone. The failure message still prints them all.
    for (const std::string& e : w->content().errors())
      if (e.find("cannot load template") == std::string::npos) errors.push_back(e);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(w->content().errors());
    EXPECT_NE(errors[0].find(tc.file), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(tc.message), std::string::npos) << errors[0];
    EXPECT_LE(w->liveObjectCount(), ContentLoader::kMaxObjectsPerLoad);
  }
  std::filesystem::remove_all(root);
}

// In TenFold a t5 with everything below it is 11,111 objects and a t6 is 111,111, so t6 is the
// first to pass 100,000 and the file named. In TooDeep top is level 1 and c1 level 2, so c15 is
// level 16 and c16 the first beyond it. In Cycle a instances b twice, yet only one error may come
// of it.
INSTANTIATE_TEST_SUITE_P(
    Table, TemplateExpansion,
    ::testing::Values(
        ExpansionCase{"TenFold", TenFold(), "templates/t6.json",
                      "loading scenes/Fan.json would create more than 100000 objects"},
        ExpansionCase{
            "Cycle",
            {{"top", Instances("a", 1)}, {"a", Instances("b", 2)}, {"b", Instances("a", 1)}},
            "templates/a.json",
            "template includes itself"},
        ExpansionCase{"TooDeep", Chain(20), "templates/c16.json", "more than 16 deep"}),
    [](const auto& info) { return std::string(info.param.name); });

// A scene read ahead on a worker (a window's start) loads as one read when it is loaded: the
// same objects and the same content errors, once each. Each case is a scratch content folder
// with the scene "Ahead" and its templates.
struct AheadCase {
  const char* name;
  std::map<std::string, std::string> files;  // relative path -> text
};

class SceneReadAhead : public ::testing::TestWithParam<AheadCase> {};

TEST_P(SceneReadAhead, LoadsAsIfReadThen) {
  const AheadCase& tc = GetParam();
  const std::filesystem::path root =
      std::filesystem::path(ScratchPath("ahead_" + std::string(tc.name)));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "templates");
  std::filesystem::create_directories(root / "scenes");
  std::filesystem::copy_file(CC_TEST_DATA_DIR "/core/project.json", root / "project.json");
  for (const auto& [path, text] : tc.files) std::ofstream(root / path) << text;
  // Holds copies, since the results are compared after both worlds are gone.
  struct Loaded {
    size_t objects;
    std::vector<std::string> errors;
  };
  // Each call makes a new world, so nothing read by the plain load can serve the one read ahead.
  auto load = [&](bool ahead) {
    auto w = MakeWorld({root.string()});
    LogCapture log;
    // The load follows at once without waiting, so it has to come out right whether or not the
    // reading ahead has finished. Its result is not checked, as some cases hold scenes that are
    // broken on purpose.
    if (ahead) w->PrefetchScene("Ahead");
    w->LoadSceneNow("Ahead");
    return Loaded{w->liveObjectCount(), w->content().errors()};
  };
  const Loaded plain = load(false), ahead = load(true);
  EXPECT_EQ(ahead.objects, plain.objects);
  // Comparing whole lists also checks order and repeats: an error reported once by the reading
  // ahead and again by the load would fail here.
  EXPECT_EQ(ahead.errors, plain.errors);
  std::filesystem::remove_all(root);
}

// In Templates leaf is reached both through top and directly under B, so the same template is met
// by two routes. MissingAndMalformedTemplates puts three bad instances in one scene, so that
// several errors are compared at once.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneReadAhead,
    ::testing::Values(
        AheadCase{"Templates",
                  {{"scenes/Ahead.json", R"({"objects":[{"name":"A","template":"top"},)"
                                         R"({"name":"B","children":[{"template":"leaf"}]}]})"},
                   {"templates/top.json", Instances("leaf", 3)},
                   {"templates/leaf.json", "{}"}}},
        AheadCase{"MalformedScene", {{"scenes/Ahead.json", R"({"objects":[)"}}},
        AheadCase{"MissingAndMalformedTemplates",
                  {{"scenes/Ahead.json", R"({"objects":[{"template":"gone"},)"
                                         R"({"template":"broken"},{"template":"../up"}]})"},
                   {"templates/broken.json", "{\"children\": ["}}},
        AheadCase{"Cycle",
                  {{"scenes/Ahead.json", R"({"objects":[{"template":"a"}]})"},
                   {"templates/a.json", Instances("b", 2)},
                   {"templates/b.json", Instances("a", 1)}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cc::test
