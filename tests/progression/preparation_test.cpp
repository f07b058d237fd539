/*
 * Checks the step between choosing a level and fighting it. The first frame of the Preparation
 * scene reads the target level from the store, copies that level's record into preference keys and
 * moves on to the record's fight scene. A target without a record, or a record whose scene does
 * not exist, leads to the Levels page instead. The store must therefore be seeded before the scene
 * is loaded and ticked.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/pref_keys.h"
#include "platform/log.h"
#include "progression/level_manager.h"
#include "progression/progression_fixture.h"

namespace cc::test {
namespace {

// The fields after targetLevel are what the store and the world must hold afterwards; an empty
// targetLevel leaves the key unwritten.
struct PrepareCase {
  const char* name;
  std::optional<int> targetLevel;
  const char* scene;
  const char* enemySpawned;
  int maxSpawned;
  float spawnDelay;
  const char* enemyTitle;
  int backgroundId;
};
class PreparationTest : public ProgressionFixture,
                        public ::testing::WithParamInterface<PrepareCase> {};

TEST_P(PreparationTest, CopiesTheChosenRecordAndLoadsItsFightScene) {
  const PrepareCase& c = GetParam();
  // Values of an earlier preparation that a new one must overwrite.
  prefs.SetString(prefkeys::kEnemyTitle, "Old");
  // The first record has 0 here and an empty title, so empty fields must be written as well:
  // skipping them would leave 9 and "Old" behind.
  prefs.SetInt(prefkeys::kMaxSpawned, 9);
  if (c.targetLevel) prefs.SetInt(prefkeys::kTargetLevel, *c.targetLevel);
  ASSERT_TRUE(world->LoadSceneNow("Preparation"));
  LogCapture log;
  Frames(1);
  EXPECT_EQ(world->sceneName(), c.scene);
  EXPECT_EQ(prefs.GetString(prefkeys::kEnemySpawned), c.enemySpawned);
  EXPECT_EQ(prefs.GetInt(prefkeys::kMaxSpawned), c.maxSpawned);
  EXPECT_FLOAT_EQ(prefs.GetFloat(prefkeys::kSpawnDelay), c.spawnDelay);
  EXPECT_EQ(prefs.GetString(prefkeys::kEnemyTitle), c.enemyTitle);
  EXPECT_EQ(prefs.GetInt(prefkeys::kBackgroundId), c.backgroundId);
  EXPECT_EQ(log.Count(c.enemySpawned), 1);  // the spawn string goes to the log
  const auto changes = Events(*world, "scene_change");
  // Only the move to the fight is reported; the direct load of Preparation adds no event.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NE(changes[0].find(c.scene), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PreparationTest,
    ::testing::Values(
        // Nothing chosen yet: "targetLevel" reads 0 and the first record is prepared.
        PrepareCase{"NothingChosen", std::nullopt, "SingleFight", "2", 0, 0, "", 1},
        PrepareCase{"ArmyLevel", 1, "ArmyFight", "0;1;1;2", 3, 1.5f, "Raptor", 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct OutsideCase {
  const char* name;
  int targetLevel;
};
class PreparationOutsideTest : public ProgressionFixture,
                               public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(PreparationOutsideTest, TargetWithoutARecordGoesBackToTheLevelPage) {
  prefs.SetInt(prefkeys::kTargetLevel, GetParam().targetLevel);
  prefs.SetString(prefkeys::kEnemyTitle, "Old");
  ASSERT_TRUE(world->LoadSceneNow("Preparation"));
  LogCapture log;
  Frames(1);
  EXPECT_EQ(world->sceneName(), "Levels");
  EXPECT_EQ(prefs.GetString(prefkeys::kEnemyTitle), "Old");  // nothing prepared
  EXPECT_FALSE(prefs.HasKey(prefkeys::kEnemySpawned));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("targetLevel " + std::to_string(GetParam().targetLevel)),
            std::string::npos);
}

// The test data has records 0, 1 and 2, so 3 is the first number past the end.
INSTANTIATE_TEST_SUITE_P(Table, PreparationOutsideTest,
                         ::testing::Values(OutsideCase{"PastTheLast", 3},
                                           OutsideCase{"FarPast", 1000},
                                           OutsideCase{"Negative", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressionFixture, GoNextLevelAfterTheLastLevelDoesNotLoadAFight) {
  prefs.SetInt(prefkeys::kTargetLevel, 2);
  // Advances the stored target from 2, the last record, to 3, which has none.
  world->CreateObject("Panel")->AddComponent<LevelManager>()->GoNextLevel();
  ASSERT_TRUE(world->LoadSceneNow("Preparation"));
  Frames(1);
  EXPECT_EQ(world->sceneName(), "Levels");
}

TEST_F(ProgressionFixture, RecordNamingAMissingSceneGoesBackToTheLevelPage) {
  // Record 2 exists but names the scene NoSuchFight.
  prefs.SetInt(prefkeys::kTargetLevel, 2);
  ASSERT_TRUE(world->LoadSceneNow("Preparation"));
  LogCapture log;
  Frames(1);
  EXPECT_EQ(world->sceneName(), "Levels");
  EXPECT_EQ(log.Count("NoSuchFight"), 1);
  // The scene has to be checked before anything is copied, or this key would be left from a fight
  // that never starts.
  EXPECT_FALSE(prefs.HasKey(prefkeys::kEnemySpawned));
}

}  // namespace
}  // namespace cc::test
