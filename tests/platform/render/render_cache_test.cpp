// The renderers' image caches over a long run: fights come and go with their own art and the
// camera zooms through many sizes, yet what the caches hold stays bounded, and art no longer
// shown gives its images back. Once for the software canvas (headless) and once for the GPU
// backend (a window on a virtual display; skipped where none can be made).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/window.h"
#include "platform/world.h"
#include "render_fixture.h"
#include "support/test_world.h"
#include "support/virtual_display.h"

namespace cc::test {
namespace {

// Idle frames after which art not shown is certainly let go (the caches drop it after 600).
constexpr int kIdleFrames = 800;

void ExpectBoundedCaches(World& world, RenderSystem& render) {
  GameObject* camObject = world.CreateObject("Main Camera");
  camObject->tag = "MainCamera";
  auto* cam = camObject->AddComponent<Camera>();
  cam->backgroundColor = Color::Black();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.f / 60.f);
  };
  const char* art[] = {"red.svg", "blue_wide.svg", "arrow.svg", "white.svg"};
  int64_t largest = 0;
  for (int fight = 0; fight < 3; ++fight) {
    std::vector<GameObject*> shown;
    for (int i = 0; i < 2; ++i) {
      GameObject* g = world.CreateObject("Art");
      g->transform().localPosition = {i - 0.5f, 0};
      auto* sr = g->AddComponent<SpriteRenderer>();
      sr->sprite.path = art[(fight + i) % 4];
      shown.push_back(g);
    }
    // A camera zooming through many sizes: each a few frames long.
    for (int step = 0; step < 24; ++step) {
      cam->orthographicSize = 0.6f + 0.15f * step;
      frames(3);
      largest = std::max(largest, render.stats().cacheBytes);
    }
    EXPECT_GT(render.stats().cacheBytes, 0) << "fight " << fight;
    for (GameObject* g : shown) world.Destroy(g);
    frames(kIdleFrames);
    EXPECT_EQ(render.stats().cacheBytes, 0) << "art gone since fight " << fight << " is let go";
  }
  // Two sprites, at most four sizes each, none larger than 100x100 points shown at 1/0.6 of
  // 100 pixels a unit: well under 2 MB whatever the zoom did.
  EXPECT_LT(largest, 2 << 20);
}

TEST_F(RenderFixture, SoftwareCanvasCachesStayBoundedAndLetIdleArtGo) {
  ExpectBoundedCaches(*world, *render);
}

TEST(GpuRenderCache, CachesStayBoundedAndLetIdleArtGo) {
  WindowedWorld w;
  if (const std::string why = OpenGpuWorld(w); !why.empty()) GTEST_SKIP() << why;
  w.world->Frame(1.f / 60.f);
  ASSERT_STREQ(w.render->backendName(), "gpu");
  ExpectBoundedCaches(*w.world, *w.render);
}

}  // namespace
}  // namespace cc::test
