// One rendered frame at 1920×1080 on the software rasteriser: 200 sprites of the game's own
// SVG art (body parts, props, effects; 40–160 px on screen, as in a fight at orthographic size
// 10) and 50 text labels with outline or shadow, 5 of them changing every frame (timers,
// scores). The goal is under 8 ms a frame. Variants by the share of sprites that move and turn
// every frame: none (a settled shot), one in five (a fight: the fighters' limbs swing while
// props, scenery and the interface stay upright) and all of them (a stress case).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/asset_store.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace cc {
namespace {

constexpr int kSprites = 200, kLabels = 50, kChangingLabels = 5;

std::vector<std::string> ArtFiles(const std::string& root) {
  std::vector<std::string> out;
  for (const char* dir : {"art/fighters", "art/props", "art/fx", "art/ui"}) {
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root + "/" + dir, ec))
      if (e.is_regular_file() && e.path().extension() == ".svg")
        out.push_back(std::filesystem::relative(e.path(), root).string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct Scene {
  std::unique_ptr<World> world;
  RenderSystem* render = nullptr;
  std::vector<Transform*> sprites;
  int frame = 0;
};

std::unique_ptr<Scene> MakeScene() {
  auto s = std::make_unique<Scene>();
  WorldOptions wo;
  wo.contentRoot = CC_CONTENT_DIR;
  s->world = std::make_unique<World>(wo);
  RenderOptions ro;
  ro.headless = true;
  ro.drawPixels = true;
  ro.record = false;
  s->render = &RenderSystem::Install(*s->world, ro);
  World& w = *s->world;

  GameObject* camObj = w.CreateObject("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().localPosition = {0, 0, -10};
  camObj->AddComponent<Camera>()->orthographicSize = 10;

  std::vector<std::string> art = ArtFiles(wo.contentRoot);
  std::vector<const Sprite*> loaded;
  for (const auto& a : art)
    if (const Sprite* sp = w.assets().Get<Sprite>(a)) loaded.push_back(sp);
  Random& rnd = w.random();
  for (int i = 0; i < kSprites && !loaded.empty(); ++i) {
    const Sprite* sp = loaded[i % loaded.size()];
    GameObject* g = w.CreateObject("Sprite" + std::to_string(i));
    g->transform().localPosition = {rnd.Range(-17.f, 17.f), rnd.Range(-9.f, 9.f), 0};
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite.path = sp->path();
    sr->sortingOrder = i % 7;
    // Longest side 0.75–3 units: 40–160 screen pixels at 54 pixels per unit.
    const float side = rnd.Range(0.75f, 3.f);
    sr->pixelsPerUnit = std::max(sp->size().x, sp->size().y) / side;
    if (i % 5 == 0) sr->color = {1, 0.8f, 0.8f, 0.9f};
    s->sprites.push_back(&g->transform());
  }

  s->render->AddHook(0, [scene = s.get()](RenderSystem& r) {
    TextStyle style;
    style.size = 28 * r.scaleFactor() * 1.5f;
    char buf[64];
    for (int i = 0; i < kLabels; ++i) {
      const int col = i % 5, row = i / 5;
      const Rect rect{40.f + col * 370.f, 60.f + row * 100.f, 360, 60};
      style.outline = i % 2 == 0;
      style.shadow = i % 2 == 1;
      style.color = i % 3 == 0 ? Color{1, 0.9f, 0.2f, 1} : Color::White();
      if (i < kChangingLabels)
        std::snprintf(buf, sizeof buf, "Time %d", scene->frame + i);
      else
        std::snprintf(buf, sizeof buf, "Label %d: Cretaclash", i);
      r.DrawText(buf, rect, style);
    }
  });
  return s;
}

void RunFrames(benchmark::State& state, int turningPercent) {
  auto scene = MakeScene();
  if (scene->sprites.empty()) {
    state.SkipWithError("no SVG art found under content/art");
    return;
  }
  for (int i = 0; i < 5; ++i) scene->world->Frame(1.f / 60.f);  // rasterise the art once
  for (auto _ : state) {
    for (size_t i = 0; i < scene->sprites.size(); ++i) {
      if (static_cast<int>(i % 100) >= turningPercent) continue;
      Transform* t = scene->sprites[i];
      t->localRotation += (i % 2 ? 1.5f : -1.f);
      t->localPosition.x += (i % 3 == 0 ? 0.01f : -0.005f);
    }
    ++scene->frame;
    scene->world->Frame(1.f / 60.f);
  }
}

// Argument: percent of the sprites moving and turning every frame.
void BM_RenderFrame(benchmark::State& state) {
  RunFrames(state, static_cast<int>(state.range(0)));
}

// Wall time: the rows of a frame are shared out over threads (CC_RENDER_THREADS=1 for one).
BENCHMARK(BM_RenderFrame)
    ->Arg(0)
    ->Arg(20)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();

}  // namespace
}  // namespace cc
