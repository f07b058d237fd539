#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/transform.h"
#include "render_fixture.h"

namespace cc::test {
namespace {

struct CameraCase {
  Vec2 cameraPosition;
  float orthographicSize;
  Vec2 world;
  Vec2 screen;  // on the fixture's 400×300 frame
};

class CameraTest : public RenderFixture, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraTest, WorldAndScreenPointsRoundTrip) {
  const CameraCase& c = GetParam();
  Camera* cam = AddCamera({}, c.orthographicSize);
  cam->transform().localPosition = {c.cameraPosition.x, c.cameraPosition.y, -10};
  const Vec2 s = cam->WorldToScreenPoint(c.world);
  EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
  EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
  const Vec2 back = cam->ScreenToWorldPoint(s);
  EXPECT_NEAR(back.x, c.world.x, 1e-4f);
  EXPECT_NEAR(back.y, c.world.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Points, CameraTest,
    ::testing::Values(CameraCase{{0, 0}, 1.5f, {0, 0}, {200, 150}},       // centre
                      CameraCase{{0, 0}, 1.5f, {0, 1.5f}, {200, 300}},    // top edge
                      CameraCase{{0, 0}, 1.5f, {-2, -1.5f}, {0, 0}},      // bottom-left
                      CameraCase{{3, -2}, 1.5f, {3.5f, -2}, {250, 150}},  // moved camera
                      CameraCase{{0, 0}, 15, {10, 5}, {300, 200}},        // zoomed out
                      CameraCase{{-7.5f, 4}, 0.5f, {-7.25f, 3.9f}, {275, 120}}));

// A screen narrower than the camera's minimum aspect zooms out until that width fits; a wider
// one keeps the height. The fixture's frame is 400x300 (4:3).
TEST_F(RenderFixture, CameraKeepsItsMinimumAspectInView) {
  const struct {
    float minAspect;
    float width, height;  // the visible world area at orthographic size 1.5
  } cases[] = {
      {0, 4, 3},                  // height alone
      {1.2f, 4, 3},               // 4:3 is already wider than 1.2
      {16.f / 9, 16.f / 3, 3.f},  // the 16:9 width fits; more height than asked
  };
  for (const auto& c : cases) {
    Camera* cam = AddCamera({}, 1.5f);
    cam->minAspect = c.minAspect;
    const Rect r = cam->worldRect();
    const float width = c.minAspect > 4.f / 3 ? 3 * c.minAspect : c.width;
    const float height = width * 0.75f;
    EXPECT_NEAR(r.width, width, 1e-4f) << c.minAspect;
    EXPECT_NEAR(r.height, std::max(height, c.height), 1e-4f) << c.minAspect;
    const Vec2 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint({1, 1}));
    EXPECT_NEAR(back.x, 1, 1e-4f);
    EXPECT_NEAR(back.y, 1, 1e-4f);
  }
}

TEST_F(RenderFixture, CameraWithoutRenderSystemUsesTheReferenceScreen) {
  auto bare = MakeWorld();
  auto* cam = bare->CreateObject("Cam")->AddComponent<Camera>();
  EXPECT_EQ(cam->screenSize(), Vec2(1920, 1080));
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 5}).y, 1080, 1e-3f);
  const Rect r = cam->worldRect();
  EXPECT_NEAR(r.height, 10, 1e-4f);
  EXPECT_NEAR(r.width, 10 * 1920.f / 1080.f, 1e-4f);
}

}  // namespace
}  // namespace cc::test
