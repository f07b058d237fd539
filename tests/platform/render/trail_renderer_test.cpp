/*
 * Tests the trail drawn behind a moving object. The fixture moves one object to the right frame by
 * frame, and the tests read the trail's draw record, its stored points and the pixels. Distances
 * follow from the speed: 3 units a second at 60 frames a second is 0.05 units a frame.
 */
#include "platform/render/trail_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/transform.h"
#include "render_fixture.h"

namespace cc::test {
namespace {

class TrailTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    AddCamera(Color::Black());
    mover = world->CreateObject("Mover");
    mover->transform().localPosition = {-1.5f, 0, 0};
    trail = mover->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->startWidth = 0.2f;
    trail->endWidth = 0.2f;
    trail->color = {1, 0, 0, 1};
  }
  // Moves the object `speed` units a second to the right for `frames` frames.
  void Move(int frames, float speed = 3) {
    // Moves before drawing, so the newest point is at the object's current position.
    for (int i = 0; i < frames; ++i) {
      mover->transform().localPosition.x += speed / 60.f;
      Frame();
    }
  }
  // The frame's first trail record, or null when no trail was drawn.
  const DrawRecord* TrailRecord() const {
    for (const DrawRecord& r : render->drawn())
      if (r.kind == DrawRecord::Kind::Trail) return &r;
    return nullptr;
  }
  GameObject* mover = nullptr;
  TrailRenderer* trail = nullptr;
};

TEST_F(TrailTest, FollowsTheObjectForItsTimeAndFadesTowardsTheTail) {
  Move(60);  // 1 s at 3 units/s: the last 0.5 s cover 1.5 units
  const DrawRecord* r = TrailRecord();
  ASSERT_NE(r, nullptr);
  const float x = mover->transform().position().x;
  EXPECT_NEAR(r->worldBounds.max().x, x, 1e-3f);
  EXPECT_NEAR(r->worldBounds.size().x, 1.5f, 0.1f);
  // Pixels: bright at the head, dim halfway, nothing behind the tail.
  const int headX = 200 + int(x * 100);
  // The object has gone from -1.5 to 1.5, so the head is near pixel 350. The tail is 150 pixels
  // long: 75 back is half faded and 170 back is past its end.
  EXPECT_GT(PixelAt(headX - 5, 150).r, 0.9f);
  EXPECT_NEAR(PixelAt(headX - 75, 150).r, 0.5f, 0.1f);
  EXPECT_LT(PixelAt(headX - 170, 150).r, 0.02f);
  EXPECT_LT(PixelAt(headX - 5, 150 + 15).r, 0.02f) << "0.2 units wide: 10 px each side";
}

TEST_F(TrailTest, SwitchedOffItDrainsAndOnAgainItStartsAfresh) {
  Move(30);
  trail->emitting = false;
  const int points = trail->pointCount();
  // By now the earliest points are 0.75 s old, yet the count is unchanged: points too old to be
  // drawn still count.
  Move(15);
  EXPECT_EQ(trail->pointCount(), points) << "no new points while off";
  ASSERT_NE(TrailRecord(), nullptr) << "the old points are still young";
  Move(30);
  EXPECT_EQ(TrailRecord(), nullptr) << "every point is older than the trail's time";
  trail->emitting = true;
  Move(10);
  const DrawRecord* r = TrailRecord();
  ASSERT_NE(r, nullptr);
  // Ten frames cover 0.5 units; a bridge would add the 2.25 travelled while off.
  EXPECT_NEAR(r->worldBounds.size().x, 0.5f, 0.06f) << "no bridge from the old points";
}

TEST_F(TrailTest, DisabledTrailIsNotDrawnAndStandingStillAddsNoPoints) {
  Move(20);
  trail->enabled = false;
  Frame();
  EXPECT_EQ(TrailRecord(), nullptr);
  trail->enabled = true;
  trail->Clear();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(trail->pointCount(), 1);
}

TEST_F(TrailTest, LongTrailsKeepTheNewestPointsOfAFixedRing) {
  // Long enough that no point expires in 200 frames, so only the ring's size limits the count.
  trail->time = 100;
  Move(200);
  EXPECT_EQ(trail->pointCount(), TrailRenderer::kMaxPoints);
  TrailRenderer::Point points[TrailRenderer::kMaxPoints + 1];
  const int n = trail->CollectPoints(points, world->time());
  ASSERT_EQ(n, TrailRenderer::kMaxPoints);  // the newest point is where the object is
  // Points must come out oldest first, even after the ring has wrapped round.
  EXPECT_TRUE(std::is_sorted(points, points + n,
                             [](const auto& a, const auto& b) { return a.time < b.time; }));
  EXPECT_NEAR(points[n - 1].position.x, mover->transform().position().x, 1e-5f);
}

}  // namespace
}  // namespace cc::test
