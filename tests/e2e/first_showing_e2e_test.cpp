// A fight in a window sends nothing new to the graphics device when something first shows
// partway through: a panel opening (knocked out, win, lose, pause), or an effect spawned from
// its template and played through its growth. The scene's hidden art and text are made ready
// in its first frames. Runs under a virtual X display with Mesa's GL driver; skipped, saying
// why, where no display with an accelerated renderer can be made.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render/internal/art_rasteriser.h"
#include "platform/render/render_system.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "support/test_world.h"
#include "support/virtual_display.h"

namespace cc {
namespace {

GameObject* Child(GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  for (Transform* c : parent->transform().children())
    if (c->gameObject().name == name) return &c->gameObject();
  return nullptr;
}

class FirstShowing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::VirtualDisplay::Ready())
      GTEST_SKIP() << "no display: " << test::VirtualDisplay::why();
    world = test::MakeWorld();
    EngineOptions eo;
    eo.headless = false;
    eo.width = 640;
    eo.height = 360;
    eo.workers = 2;
    ASSERT_TRUE(InstallEngine(*world, eo));
    render = world->findSystem<RenderSystem>();
    ASSERT_TRUE(world->LoadSceneNow("Duel"));
    Frames(330);  // the opening fade and the countdown
    if (std::string_view(render->backendName()) != "gpu")
      GTEST_SKIP() << "no accelerated renderer on the display";
    // The warm-up readies at least one piece a frame once its art is made; waiting for the art
    // workers between frames bounds it by the pieces listed, however loaded the machine is.
    const size_t listed = render->keptPending();
    for (size_t i = 0; i <= listed && render->keptPending() > 0; ++i) {
      ArtRasteriser::FinishPrefetches();
      Frames(1);
    }
    ASSERT_EQ(render->keptPending(), 0u);
  }
  void TearDown() override { world.reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.f / 60);
  }
  int64_t uploads() const { return render->stats().uploads; }

  std::unique_ptr<World> world;
  RenderSystem* render = nullptr;
};

TEST_F(FirstShowing, HiddenPanelsOpenWithoutUploads) {
  GameObject* panels = world->Find("Panels");
  ASSERT_NE(panels, nullptr);
  for (const char* name : {"RevivePanel", "WinPanel", "LosePanel", "PausePanel"}) {
    SCOPED_TRACE(name);
    GameObject* panel = Child(panels, name);
    ASSERT_NE(panel, nullptr);
    // Pages of the pause panel are shown one at a time; each is a first showing of its own.
    for (Transform* page : panel->transform().children()) page->gameObject().SetActive(true);
    const int64_t before = uploads();
    const int64_t framesBefore = render->framesRendered();
    panel->SetActive(true);
    Frames(30);
    EXPECT_GT(render->framesRendered(), framesBefore);
    EXPECT_EQ(uploads(), before) << name;
    panel->SetActive(false);
    Frames(2);
  }
}

TEST_F(FirstShowing, SpawnedEffectsPlayThroughWithoutUploads) {
  for (const char* name : {"fx/shock_wave", "fx/hit_glow", "fx/hit_spark", "fx/landing_dust"}) {
    SCOPED_TRACE(name);
    GameObject* model = world->LoadTemplate(name);
    ASSERT_NE(model, nullptr);
    const int64_t before = uploads();
    world->Instantiate(*model, Vec3{0, 2, 0}, 0);
    Frames(90);  // longer than any of them lives
    EXPECT_EQ(uploads(), before) << name;
  }
}

}  // namespace
}  // namespace cc
