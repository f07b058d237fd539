// The fight on every shape of screen a player may have: a phone held upright or on its side, a
// laptop, an ultra-wide monitor and 4K. Both fighters stay in view and the interface never lays
// one control over another or past the screen's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fight/dino_game_manager.h"
#include "fighters/dino_control.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/internal/content_loader.h"
#include "platform/render/camera.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace cc {
namespace {

struct Shape {
  int width, height;
};

const Shape kShapes[] = {{540, 960}, {1080, 1920}, {1280, 720}, {2560, 1080}, {3840, 2160}};

std::string Name(const Shape& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// A widget as the player sees it: the strike buttons are round, so two of them may share the
// corners of their boxes without touching.
struct Area {
  std::string path;
  Rect box;
  bool round;
};

bool Overlap(const Area& a, const Area& b) {
  const Rect &p = a.box, &q = b.box;
  if (!(p.x < q.x + q.width && q.x < p.x + p.width && p.y < q.y + q.height && q.y < p.y + p.height))
    return false;
  if (!a.round && !b.round) return true;
  if (a.round && b.round) {
    const Vec2 d = p.center() - q.center();
    const float reach = std::min(p.width, p.height) / 2 + std::min(q.width, q.height) / 2;
    return d.x * d.x + d.y * d.y < reach * reach;
  }
  const Area& c = a.round ? a : b;
  const Rect& r = a.round ? q : p;
  const Vec2 centre = c.box.center();
  const float radius = std::min(c.box.width, c.box.height) / 2;
  const float nx = std::clamp(centre.x, r.x, r.x + r.width);
  const float ny = std::clamp(centre.y, r.y, r.y + r.height);
  const float dx = centre.x - nx, dy = centre.y - ny;
  return dx * dx + dy * dy < radius * radius;
}

bool Inside(const Rect& r, const Shape& s) {
  const float e = 0.5f;  // rounding of the layout
  return r.x >= -e && r.y >= -e && r.x + r.width <= s.width + e && r.y + r.height <= s.height + e;
}

// The widgets a player reads or presses during a fight, by their path in the scene.
std::vector<std::string> Widgets(const std::string& scene) {
  std::vector<std::string> w = {"HUD/Bar1/Frame", "HUD/Bar2/Frame", "HUD/PauseButton"};
  std::vector<std::string> groups = {"HUD/Controls"};
  if (scene == "Duel2P") groups.push_back("HUD/ControlsP2");
  for (const auto& g : groups)
    for (const char* b :
         {"HitUpButton", "HitLeftButton", "HitRightButton", "HitDownButton", "SkillButton"})
      w.push_back(g + "/" + b);
  return w;
}

class ScreenShapes : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenShapes, FightersInViewAndNoControlOverAnother) {
  const std::string scene = GetParam();
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(scene + " at " + Name(shape));
    auto world = test::MakeWorld();
    EngineOptions eo;
    eo.headless = true;
    eo.width = shape.width;
    eo.height = shape.height;
    ASSERT_TRUE(InstallEngine(*world, eo));
    ASSERT_TRUE(world->LoadSceneNow(scene));
    test::Run(*world, 4.0);  // past the intro: the fighters stand at their starting marks

    Camera* cam = Camera::main(*world);
    ASSERT_NE(cam, nullptr);
    const Rect view = cam->worldRect();
    auto* gm = world->FindObjectOfType<DinoGameManager>();
    ASSERT_NE(gm, nullptr);
    for (DinoControl* f : {gm->fighter1.get(), gm->fighter2.get()}) {
      ASSERT_NE(f, nullptr);
      const Vec2 feet = f->transform().position().xy();
      // A fighter reaches about 1.7 units either side of its feet and 2.5 units up.
      for (Vec2 p : {feet + Vec2{-1.5f, 0.1f}, feet + Vec2{1.5f, 0.1f}, feet + Vec2{0, 2.5f}})
        EXPECT_TRUE(view.Contains(p))
            << f->gameObject().name << " point " << p.x << "," << p.y << " outside the view "
            << view.x << "," << view.y << " " << view.width << "x" << view.height;
    }

    std::vector<Area> areas;
    for (const auto& path : Widgets(scene)) {
      // The skill button waits hidden for a full meter, so look past the active flag.
      const auto slash = path.find('/');
      GameObject* root = world->Find(path.substr(0, slash));
      ASSERT_NE(root, nullptr) << path;
      Transform* t = root->transform().Find(path.substr(slash + 1));
      ASSERT_NE(t, nullptr) << path;
      auto* rt = t->gameObject().GetComponent<RectTransform>();
      ASSERT_NE(rt, nullptr) << path;
      const Rect r = rt->screenRect();
      EXPECT_TRUE(Inside(r, shape)) << path << " leaves the screen";
      areas.push_back(
          {path, r,
           path.find("Button") != std::string::npos && path.find("Controls") != std::string::npos});
    }
    for (size_t i = 0; i < areas.size(); ++i)
      for (size_t j = i + 1; j < areas.size(); ++j)
        EXPECT_FALSE(Overlap(areas[i], areas[j])) << areas[i].path << " overlaps " << areas[j].path;
    EXPECT_TRUE(world->content().errors().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Fights, ScreenShapes, ::testing::Values("Duel", "Duel2P"));

}  // namespace
}  // namespace cc
