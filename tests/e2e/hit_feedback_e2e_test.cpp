// Hit feedback in a real fight: a watched duel to its knock-out shows sparks on every blow the
// trace records, tints and shakes on the way, dust when fighters land, and leaves no particle
// behind; the fight itself is the one the determinism goldens hold (tests/quality).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "fighters/hit_feedback.h"
#include "fighters/spark.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc {
namespace {

int LiveSparks(World& w) {
  return static_cast<int>(w.FindObjectsOfType<Spark>().size());
}

TEST(HitFeedbackInAFight, EveryBlowSparksTheKnockOutShakesAndNothingIsLeftBehind) {
  std::unique_ptr<World> world = test::MakeWorld();
  EngineOptions eo;
  eo.headless = true;
  ASSERT_TRUE(InstallEngine(*world, eo));
  world->random().Seed(3);
  ASSERT_TRUE(world->LoadSceneNow("DuelWatch"));
  auto* feedback = world->FindObjectOfType<HitFeedback>();
  ASSERT_NE(feedback, nullptr) << "every fight scene has one";
  int maxSparks = 0, shakenFrames = 0, seen = 0;
  std::set<HitFeedback::Kind> kinds;
  bool knockOutShook = false;
  bool shortened = false;
  for (int i = 0; i < 60 * 40 && test::Events(*world, "fight_end").empty(); ++i) {
    world->Frame(1.f / 60.f);
    if (!shortened && !test::Events(*world, "fight_start").empty()) {
      shortened = true;  // a short fight: a few blows each to the knock-out
      for (DinoStats* s : world->FindObjectsOfType<DinoStats>()) s->curHp = 180;
    }
    if (i % 90 == 0)  // now and then a jump, to land again
      for (DinoControl* c : world->FindObjectsOfType<DinoControl>()) c->Jump();
    maxSparks = std::max(maxSparks, LiveSparks(*world));
    const Camera* cam = Camera::main(*world);
    const bool shaking = cam && (cam->viewOffset.x != 0 || cam->viewOffset.y != 0);
    shakenFrames += shaking ? 1 : 0;
    if (feedback->hitsSeen() != seen) {
      seen = feedback->hitsSeen();
      kinds.insert(feedback->lastHit().kind);
    }
    knockOutShook |= shaking && feedback->lastHit().knockOut;
  }
  ASSERT_FALSE(test::Events(*world, "death").empty()) << "the duel ends in a knock-out";
  // Blows on a fighter already knocked out are traced but show nothing more.
  const double knockOut =
      nlohmann::json::parse(test::Events(*world, "death").front())["t"].get<double>();
  int blows = 0;
  for (const std::string& line : test::Events(*world, "hit"))
    blows += nlohmann::json::parse(line)["t"].get<double>() <= knockOut ? 1 : 0;
  EXPECT_EQ(feedback->hitsSeen(), blows) << "every traced blow up to the knock-out was shown";
  EXPECT_GE(maxSparks, feedback->sparks);
  EXPECT_TRUE(kinds.count(HitFeedback::Kind::Normal));
  EXPECT_GT(shakenFrames, 0);
  EXPECT_TRUE(knockOutShook);
  EXPECT_GT(feedback->landingsSeen(), 0) << "the jumps came down";
  test::Run(*world, 2.0);
  EXPECT_EQ(LiveSparks(*world), 0);
}

}  // namespace
}  // namespace cc
