// Bodies and colliders as content authors write them: every field by its registered name.
#include "physics_fixture.h"
#include "platform/content_loader.h"
#include "platform/log.h"

namespace cc::test {
namespace {

TEST_F(PhysicsTest, SceneContentLoadsAndLands) {
  LogCapture log;
  ASSERT_TRUE(w->LoadSceneNow("Drop"));
  GameObject* dino = w->Find("Dino");
  ASSERT_NE(dino, nullptr);
  auto* rb = dino->GetComponent<Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass, 80);
  EXPECT_FLOAT_EQ(rb->gravityScale, 2);
  EXPECT_TRUE(rb->freezeRotation);
  EXPECT_FLOAT_EQ(rb->linearDamping, 0.1f);
  auto* belly = dino->Find("Belly")->GetComponent<CapsuleCollider2D>();
  EXPECT_TRUE(belly->isHorizontal);
  EXPECT_EQ(belly->offset, (Vec2{0, 0.5f}));
  EXPECT_EQ(dino->Find("Crest")->GetComponent<PolygonCollider2D>()->points.size(), 3u);
  auto* hand = dino->Find("Hand")->GetComponent<BoxCollider2D>();
  EXPECT_TRUE(hand->isTrigger);
  EXPECT_FLOAT_EQ(hand->bounciness, 0.2f);
  EXPECT_FLOAT_EQ(w->Find("Floor")->GetComponent<BoxCollider2D>()->friction, 0.8f);

  // The zero-sized box is named once, at load, and left out.
  EXPECT_EQ(log.Count("content error"), 1) << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(log.Contains("BoxCollider2D on Dino/Broken: size"));

  Steps(150);
  // The belly capsule (bottom at the body's origin) rests on the floor; the mirrored hand
  // sits on the left of the body.
  EXPECT_NEAR(dino->transform().position().y, 0, 0.02f);
  EXPECT_NEAR(hand->bounds().center.x, -0.8f, 1e-4f);
  EXPECT_EQ(log.Count("content error"), 1);
}

}  // namespace
}  // namespace cc::test
