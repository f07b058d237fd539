// The arenas played end to end: each one picked by a tap on its tile on the arena page and
// fought in, with its scenery laid out, its props drawn from the seeded random (the same props
// on every run of a seed) and the underwater pass over the lagoon only.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/game_run.h"
#include "fight/camera_follow.h"
#include "fight/random_appearance.h"
#include "fight/spawner.h"
#include "fight/water_camera_effect.h"
#include "fighters/dino_stats.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/internal/content_loader.h"
#include "platform/pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/internal/software_canvas.h"
#include "platform/render/pixel_buffer.h"
#include "platform/render/render_system.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc {
namespace {

using nlohmann::json;

struct ArenaCase {
  int id;           // the tile's place on the page, left to right
  const char* key;  // the arena's folder
  bool water;
};

const ArenaCase kArenas[] = {{0, "jungle", false},
                             {1, "volcano_dusk", false},
                             {2, "desert", false},
                             {3, "tundra", false},
                             {4, "lagoon", true}};

class Arenas : public ::testing::TestWithParam<ArenaCase> {
 protected:
  // "Versus computer", the fighter page's "Arena", the arena's tile, "Fight!".
  void PlayInto(const ArenaCase& c, uint64_t seed) {
    const float tileX = 960 + (static_cast<float>(c.id) - 2) * 380;
    json events = json::array();
    for (auto [t, x, y] : std::vector<std::tuple<double, float, float>>{
             {1.0, 960, 567}, {2.0, 1720, 994}, {3.0, tileX, 765}, {3.5, 1720, 994}})
      events.push_back({{"t", t}, {"tap", {{"id", 0}, {"x", x}, {"y", y}}}});
    const std::string script =
        e2e::ScriptFile(std::string("arena_") + c.key, json{{"events", events}}.dump());
    world = test::MakeWorld();
    EngineOptions eo;
    eo.headless = true;
    eo.inputScript = script;
    ASSERT_TRUE(InstallEngine(*world, eo));
    world->random().Seed(seed);
    ASSERT_TRUE(world->LoadSceneNow("Menu"));
    test::Run(*world, 9.0);
  }
  GameObject* Arena(const std::string& key) const {
    for (GameObject* r : world->roots())
      if (r->name == "Backgrounds")
        if (Transform* t = r->transform().Find("Arena_" + key)) return &t->gameObject();
    return nullptr;
  }
  // Which props stand, by name, and where the fighters are: the same for the same seed.
  std::string State() const {
    std::string s;
    for (auto* p : world->FindObjectsOfType<RandomAppearance>()) s += p->gameObject().name + " ";
    for (auto* f : world->FindObjectsOfType<DinoStats>()) {
      const Vec3 at = f->transform().position();
      s += f->gameObject().name + "@" + std::to_string(at.x) + "," + std::to_string(at.y) + " ";
    }
    return s;
  }
  std::unique_ptr<World> world;
};

TEST_P(Arenas, ATapOnTheTileFightsInThatArenaWithItsScenery) {
  const ArenaCase& c = GetParam();
  PlayInto(c, 11);
  ASSERT_EQ(world->sceneName(), "Duel");
  EXPECT_FALSE(test::Events(*world, "fight_start").empty());
  EXPECT_TRUE(world->content().errors().empty());
  for (const ArenaCase& other : kArenas) {
    GameObject* a = Arena(other.key);
    ASSERT_NE(a, nullptr) << other.key;
    EXPECT_EQ(a->activeInHierarchy(), other.id == c.id) << other.key;
  }

  // Every arena's layers drift with the camera; the dressed ones lay out their decor under
  // themselves (five pillars with arcs between them) and show some of their props.
  GameObject* arena = Arena(c.key);
  Spawner* decor = arena->GetComponentInChildren<Spawner>();
  const bool dressed = decor != nullptr;
  EXPECT_EQ(dressed, std::string(c.key) != "jungle" && std::string(c.key) != "volcano_dusk");
  if (dressed) {
    ASSERT_EQ(decor->buildings.size(), 5u);
    for (auto& b : decor->buildings) EXPECT_TRUE(b->activeInHierarchy());
    const size_t decorObjects = decor->transform().parent()->children().size();
    EXPECT_GT(decorObjects, 5u + 1u + 4u) << "glints in arcs between the pillars";
    EXPECT_FALSE(arena->GetComponentsInChildren<RandomAppearance>(true).empty());
  }

  Camera* cam = Camera::main(*world);
  ASSERT_NE(cam, nullptr);
  auto* water = cam->GetComponent<WaterCameraEffect>();
  ASSERT_NE(water, nullptr) << "every fight camera carries the lagoon's pass";
  EXPECT_EQ(water->activeMaterial() != nullptr, c.water);
}

TEST_P(Arenas, TheSameSeedLaysTheSameSceneryAndFightsTheSameFight) {
  const ArenaCase& c = GetParam();
  PlayInto(c, 5);
  const std::string first = State();
  PlayInto(c, 5);
  EXPECT_EQ(State(), first);
}

// The art covers the whole view wherever the fight camera may go (its side limits, its lowest
// and highest place, its widest zoom) on a phone held upright, on 16:9, 21:9 and 32:9 screens:
// the camera clears to a colour no arena has, and none of it may show.
TEST_P(Arenas, TheArtCoversTheScreenAtEveryShapeWhereverTheCameraGoes) {
  const ArenaCase& c = GetParam();
  struct Shape {
    int w, h;
  };
  // Small windows of those shapes: what the art covers does not depend on the pixel count.
  for (const Shape shape : {Shape{180, 320}, Shape{320, 180}, Shape{420, 180}, Shape{640, 180}}) {
    world = test::MakeWorld();
    EngineOptions eo;
    eo.headless = true;
    eo.width = shape.w;
    eo.height = shape.h;
    ASSERT_TRUE(InstallEngine(*world, eo));
    world->prefs().SetInt("DuelArenaID", c.id);
    ASSERT_TRUE(world->LoadSceneNow("DuelWatch"));
    test::Run(*world, 1.0);
    Camera* cam = Camera::main(*world);
    ASSERT_NE(cam, nullptr);
    if (auto* follow = cam->GetComponent<CameraFollow>()) follow->enabled = false;
    cam->backgroundColor = {1, 0, 1, 1};
    cam->orthographicSize = 5.6f;  // the fight camera's widest
    RenderSystem& render = *world->findSystem<RenderSystem>();
    for (float x : {-6.f, 0.f, 6.f}) {
      for (float y : {3.2f, 4.6f}) {
        cam->transform().SetPosition({x, y, -10});
        world->Frame(1.f / 60.f);  // the layers follow the camera
        SoftwareCanvas canvas(render.fonts());
        render.RenderInto(canvas);
        const PixelBuffer px = canvas.pixels();
        int bare = 0;
        for (int row = 0; row < px.height(); ++row)
          for (int col = 0; col < px.width(); ++col) {
            const Color p = PixelBuffer::Unpack(px.row(row)[col]);
            bare += p.r > 0.85f && p.g < 0.2f && p.b > 0.85f ? 1 : 0;
          }
        EXPECT_EQ(bare, 0) << c.key << " at " << shape.w << "x" << shape.h << ", camera (" << x
                           << ", " << y << ")";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Arenas, ::testing::ValuesIn(kArenas),
                         [](const auto& info) { return std::string(info.param.key); });

}  // namespace
}  // namespace cc
