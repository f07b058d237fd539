// Two players on one touch screen, in the real two-player scene: each stick measures the finger
// that pressed it from its own centre, whichever finger went down first.
#include <gtest/gtest.h>

#include <string>

#include "fight/dino_game_manager.h"
#include "fighters/dino_control.h"
#include "platform/engine.h"
#include "platform/internal/content_loader.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc {
namespace {

// Player 1 holds the stick to the left from 3.4 s; player 2's finger rests 3 px right of the
// centre of player 2's stick from 3.5 s, in the dead zone: player 2's fighter stays put.
TEST(Duel2PSticks, ASecondFingerInItsDeadZoneLeavesThatFighterStanding) {
  auto world = test::MakeWorld();
  EngineOptions eo;
  eo.headless = true;
  eo.inputScript = CC_E2E_DATA_DIR "/duel2p_second_finger_near_centre.json";
  ASSERT_TRUE(InstallEngine(*world, eo));
  ASSERT_TRUE(world->LoadSceneNow("Duel2P"));
  test::Run(*world, 3.45);
  auto* gm = world->FindObjectOfType<DinoGameManager>();
  ASSERT_NE(gm, nullptr);
  DinoControl* f1 = gm->fighter1.get();
  DinoControl* f2 = gm->fighter2.get();
  ASSERT_TRUE(f1 && f2);
  ASSERT_FALSE(f2->isLocked) << "the fight has started";
  const float x1 = f1->transform().position().x;
  const float x2 = f2->transform().position().x;
  test::Run(*world, 1.8);
  EXPECT_LT(f1->transform().position().x, x1 - 1.0f) << "player 1 walks left";
  EXPECT_NEAR(f2->transform().position().x, x2, 0.1f) << "player 2 stands";
  EXPECT_EQ(f2->direction, 0);
  EXPECT_TRUE(world->content().errors().empty());
}

}  // namespace
}  // namespace cc
