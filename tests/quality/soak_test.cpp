// Every scene of the project in turn, 30 s of game time each with the computer playing every
// fighter (and landing hits wherever there is a fight), then the next: no crash, no content error,
// no sanitizer report (this test runs in the sanitizer build too, where a leak fails it at exit),
// and no object left behind: a scene's live object count on entry is the same after all the others
// have run.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "fight/dino_game_manager.h"
#include "fighters/dino_ai.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/project_settings.h"
#include "platform/world.h"

namespace cc::test {
namespace {

constexpr double kSecondsPerScene = 30;

// Every computer opponent on, so player fighters fight too instead of standing still.
// FindObjectsOfType skips the disabled ones, which are the ones that matter here.
void ComputerPlaysEveryone(World& w) {
  for (Component* c : w.liveComponents())
    if (auto* ai = dynamic_cast<DinoAI*>(c)) ai->enabled = true;
}

// The count once the scene's first frame has run: duplicates of surviving objects are gone.
size_t EnterScene(World& w, const std::string& scene) {
  EXPECT_TRUE(w.LoadSceneNow(scene)) << scene;
  w.Frame(1.f / 60.f);
  return w.liveObjectCount();
}

TEST(Soak, EveryProjectSceneRunsAndLeavesNothingBehind) {
  const ProjectSettings project = ProjectSettings::Load(CC_CONTENT_DIR);
  ASSERT_FALSE(project.scenes.empty());
  LogCapture log;
  Log::SetQuiet(true);
  WorldOptions wo;
  wo.contentRoot = CC_CONTENT_DIR;
  wo.seed = 3;
  World w(wo);
  w.trace().KeepInMemory();  // the hits tell that the computer really fought
  EngineOptions eo;
  eo.headless = true;
  ASSERT_TRUE(InstallEngine(w, eo));

  // Once through, so every object that lives across scenes exists before anything is counted.
  for (const std::string& s : project.scenes) EnterScene(w, s);

  std::map<std::string, size_t> entry;
  for (const std::string& s : project.scenes) {
    SCOPED_TRACE("scene " + s);
    entry[s] = EnterScene(w, s);
    const size_t tracedBefore = w.trace().lines().size();
    const double end = w.time() + kSecondsPerScene;
    double nextAiPass = 0;
    bool fight = false;
    while (w.time() < end) {
      if (w.time() >= nextAiPass) {
        ComputerPlaysEveryone(w);
        fight |= w.FindObjectOfType<DinoGameManager>() != nullptr;
        nextAiPass = w.time() + 1;
      }
      w.Frame(1.f / 60.f);
    }
    int hits = 0;
    for (size_t i = tracedBefore; i < w.trace().lines().size(); ++i)
      hits += w.trace().lines()[i].find("\"event\":\"hit\"") != std::string::npos;
    if (fight) {
      EXPECT_GT(hits, 0) << "nobody landed a hit in " << kSecondsPerScene << " s";
    }
    std::printf("soak: %s, %zu objects on entry, %s, %d hits\n", s.c_str(), entry[s],
                fight ? "a fight" : "no fight", hits);
    RecordProperty("scene_" + s + "_objects", static_cast<int>(entry[s]));
  }
  for (const std::string& s : project.scenes) {
    EXPECT_EQ(EnterScene(w, s), entry[s])
        << "scene " << s << " has a different number of live objects after the soak";
  }
  Log::SetQuiet(false);
  std::vector<std::string> errors;
  for (const auto& line : log.lines())
    if (line.find("content error") != std::string::npos) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << errors.size() << " content errors, the first: "
                              << (errors.empty() ? "" : errors[0]);
  std::printf("soak: %zu scenes, %.0f s of game time each\n", project.scenes.size(),
              kSecondsPerScene);
}

}  // namespace
}  // namespace cc::test
