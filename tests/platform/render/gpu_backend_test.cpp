// The GPU backend in a fight's steady state: text that changes every frame (a clock, a combo
// count) and art that grows in an animation send nothing new to the device once their glyphs
// and sizes are there, and text animating through pixel sizes does not pile up glyph atlases.
// Needs a window on a virtual display with an accelerated renderer; skipped where none is.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/asset_store.h"
#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/internal/art_rasteriser.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/window.h"
#include "platform/world.h"
#include "render_fixture.h"
#include "support/test_world.h"
#include "support/virtual_display.h"

namespace cc::test {
namespace {

class GpuBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = OpenGpuWorld(gpu); !why.empty()) GTEST_SKIP() << why;
    world = gpu.world.get();
    render = gpu.render;
    GameObject* cam = world->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->backgroundColor = Color::Black();
    world->Frame(1.f / 60.f);
    ASSERT_STREQ(render->backendName(), "gpu");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      world->Frame(1.f / 60.f);
    }
  }
  int64_t Uploads() const { return render->stats().uploads; }
  // Frames until everything the scene keeps is ready: two for the survey to list it, then at
  // least one piece a frame once the art workers (waited for in between) have made its art.
  void WarmKept() {
    Frames(2);
    const size_t listed = render->keptPending();
    for (size_t i = 0; i <= listed && render->keptPending() > 0; ++i) {
      ArtRasteriser::FinishPrefetches();
      Frames(1);
    }
    ASSERT_EQ(render->keptPending(), 0u);
  }

  WindowedWorld gpu;
  World* world = nullptr;
  RenderSystem* render = nullptr;
  int frame = 0;
};

TEST_F(GpuBackendTest, ChangingTextUploadsNothingOnceItsFacesAreSettled) {
  TextStyle clock;
  clock.size = 40;
  clock.bold = true;
  TextStyle combo = clock;
  combo.size = 24;
  combo.outline = true;
  combo.outlineWidth = 2;
  combo.shadow = true;
  render->AddHook(0, [&](RenderSystem& rs) {
    rs.DrawText(std::to_string(99 - frame / 6 % 100), {10, 200, 200, 60}, clock);
    rs.DrawText("X" + std::to_string(frame), {10, 100, 200, 40}, combo);
  });
  Frames(60);  // the faces settle on their atlases
  const int64_t before = Uploads();
  Frames(240);
  EXPECT_EQ(Uploads() - before, 0) << "a new clock or combo string sent textures up";
}

TEST_F(GpuBackendTest, GrowingArtUploadsNothingTheSecondTimeItPlays) {
  const Sprite* art = world->assets().Get<Sprite>("arrow.svg");
  ASSERT_NE(art, nullptr);
  render->AddHook(0, [&](RenderSystem& rs) {
    const float side = 8.f + (frame % 40) * 7.f;  // a shock wave: small to large, again
    rs.DrawSprite(art, {200 - side / 2, 150 - side / 2, side, side});
  });
  Frames(40);
  const int64_t before = Uploads();
  Frames(80);
  EXPECT_EQ(Uploads() - before, 0);
}

TEST_F(GpuBackendTest, TextAnimatingThroughSizesKeepsNoAtlasPerSize) {
  TextStyle pop;
  pop.bold = true;
  pop.outline = true;
  pop.outlineWidth = 4;
  render->AddHook(0, [&](RenderSystem& rs) {
    pop.size =
        40.f + static_cast<float>(frame % 30);  // a countdown digit popping in, three times over
    rs.DrawText(std::to_string(3 - frame / 30), {0, 0, 400, 300}, pop);
  });
  Frames(90);
  // Thirty sizes: whole-string textures of one digit each come to about a megabyte; an atlas
  // of printable ASCII per size (and per outline) would hold more than fifteen.
  EXPECT_LT(render->stats().cacheBytes, 4 << 20);
}

// The sizes a scene keeps are the same whichever of them the rasteriser finishes first: a
// texture twice as large already there does not stand in for a kept size, or art shown a
// little under that size would need one more texture mid-fight.
TEST_F(GpuBackendTest, AKeptSizeHasItsOwnTextureWhateverLargerOneIsThere) {
  const Sprite* art = world->assets().Get<Sprite>("arrow.svg");
  ASSERT_NE(art, nullptr);
  const Vec2 full = art->size();
  float shown = 1;
  render->AddHook(0, [&](RenderSystem& rs) {
    if (rs.surveying()) rs.KeepSprite(art, {0, 0, full.x / 2, full.y / 2});
    rs.DrawSprite(art, {0, 0, full.x * shown, full.y * shown});
  });
  Frames(2);  // the full size is made first
  render->OnSceneLoaded(*world);
  ASSERT_NO_FATAL_FAILURE(WarmKept());
  const int64_t before = Uploads();
  shown = 0.45f;
  Frames(5);
  EXPECT_EQ(Uploads() - before, 0) << "art shown just under a kept size sent a texture up";
}

// A countdown popping in passes through a new pixel size every frame: with the face the scene
// keeps for it at one size, each size is drawn from that face's atlas, and nothing goes up.
TEST_F(GpuBackendTest, TextAnimatingThroughSizesNearAKeptFaceUploadsNothing) {
  TextStyle pop;
  pop.bold = true;
  pop.outline = true;
  pop.outlineWidth = 4;
  bool animate = false;
  render->AddHook(0, [&](RenderSystem& rs) {
    TextStyle rest = pop;
    rest.size = 55;
    if (rs.surveying()) rs.KeepText("3", rest);
    if (!animate) return;
    pop.size = 40.f + static_cast<float>(frame % 30);
    rs.DrawText(std::to_string(3 - frame / 30 % 3), {0, 0, 400, 300}, pop);
  });
  render->OnSceneLoaded(*world);
  ASSERT_NO_FATAL_FAILURE(WarmKept());
  const int64_t before = Uploads();
  animate = true;
  Frames(90);
  EXPECT_EQ(Uploads() - before, 0) << "a size of the animation sent a texture up";
}

}  // namespace
}  // namespace cc::test
