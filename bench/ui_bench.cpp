// The interface's share of a frame: layout, pointer routing, button fades and the draw list,
// for a fight's head-up display and touch controls (two fingers moving every frame) and for a
// menu page with a long scrolling list being dragged. Variants: no render service (the
// interface logic alone), a headless render service that records, and one that rasterises
// the whole frame at 1920×1080. The HUD also counts heap allocations per frame (the goal is
// none from the interface in a fight).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/overlay.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

#include "alloc_counter.h"

namespace cc {
namespace {

enum class Render { None, Record, Pixels };

struct Setup {
  std::unique_ptr<World> world;
  Input* input = nullptr;
  GameObject* canvas = nullptr;
  Transform* greenBar = nullptr;
  Text* combo = nullptr;
  int frame = 0;

  explicit Setup(Render r) {
    WorldOptions wo;
    wo.contentRoot = CC_CONTENT_DIR;
    world = std::make_unique<World>(wo);
    if (r != Render::None) {
      RenderOptions ro;
      ro.headless = true;
      ro.drawPixels = r == Render::Pixels;
      ro.record = r == Render::Record;
      RenderSystem::Install(*world, ro);
    }
    input = &Input::Install(*world);
    UiSystem::Install(*world);
    canvas = world->CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
  }
  GameObject* Widget(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 at, Vec2 size) {
    GameObject* g = world->CreateObject(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return g;
  }
  Image* Img(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 at, Vec2 size,
             Color c) {
    auto* i = Widget(name, parent, anchor, at, size)->AddComponent<Image>();
    i->color = c;
    return i;
  }
  Text* Label(GameObject* parent, const std::string& s, int size) {
    GameObject* g = world->CreateObject("Label", parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    auto* t = g->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::White();
    g->AddComponent<Outline>()->effectColor = Color::Black();
    return t;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world->Frame(1.f / 60.f);
  }
};

// Two health bars with names, portraits and combo counters; a stick with its knob, four
// attack buttons and a skill button with labels; a pause button; a hidden fader.
void BuildHud(Setup& s) {
  for (int side = 0; side < 2; ++side) {
    const Vec2 a{static_cast<float>(side), 1};
    const float dir = side == 0 ? 1.f : -1.f;
    GameObject* bar = s.Widget("Bar", s.canvas, a, {dir * 40, -40}, {700, 120});
    s.Img("Back", bar, {0, 0}, {130, 40}, {560, 40}, {0.1f, 0.1f, 0.1f, 0.8f});
    Image* green = s.Img("Green", bar, {0, 0}, {130, 40}, {560, 40}, {0.2f, 0.8f, 0.2f, 1});
    if (side == 0) s.greenBar = &green->transform();
    s.Img("Yellow", bar, {0, 0}, {130, 20}, {560, 16}, {0.9f, 0.8f, 0.1f, 1});
    s.Img("Head", bar, {0, 0}, {0, 0}, {120, 120}, {0.8f, 0.6f, 0.4f, 1});
    GameObject* name = s.Widget("Name", bar, {0, 0}, {130, 80}, {560, 40});
    s.Label(name, side == 0 ? "Tyranno" : "Tricera", 32);
    GameObject* combo = s.Widget("Combo", bar, {0, 0}, {130, -60}, {200, 50});
    Text* t = s.Label(combo, "X3", 40);
    if (side == 0) s.combo = t;
  }
  GameObject* area = s.Widget("StickArea", s.canvas, {0, 0}, {0, 0}, {700, 700});
  s.Img("Area", area, {0, 0}, {0, 0}, {700, 700}, Color::Clear());
  s.Img("Base", area, {0, 0}, {200, 200}, {300, 300}, {1, 1, 1, 0.4f});
  s.Img("Knob", area, {0, 0}, {300, 300}, {100, 100}, {1, 1, 1, 0.8f});
  const char* names[] = {"Up", "Down", "Left", "Right", "Skill"};
  for (int i = 0; i < 5; ++i) {
    Image* img = s.Img(names[i], s.canvas, {1, 0}, {-60.f - 200 * (i % 3), 60.f + 200 * (i / 3)},
                       {180, 180}, {0.9f, 0.3f, 0.2f, 0.9f});
    img->gameObject().AddComponent<Button>();
    s.Label(&img->gameObject(), names[i], 36);
  }
  Image* pause = s.Img("Pause", s.canvas, {0.5f, 1}, {0, -20}, {120, 120}, Color::White());
  pause->gameObject().AddComponent<Button>();
  GameObject* fader = s.world->CreateObject("Fader", s.canvas);
  fader->AddComponent<Overlay>()->Hide();
}

// One finger on the stick circling, another tapping the attack buttons in turn; the health bar
// shrinks and the combo counter changes as in a fight.
void HudFrame(Setup& s) {
  const int f = s.frame++;
  const float angle = f * 0.1f;
  if (f == 0) s.input->FeedTouch(0, TouchPhase::Began, {350, 350});
  s.input->FeedTouch(0, TouchPhase::Moved,
                     {350 + 120 * std::cos(angle), 350 + 120 * std::sin(angle)});
  const Vec2 button{1920 - 150.f - 200 * ((f / 10) % 3), 150};
  if (f % 10 == 0) s.input->FeedTouch(1, TouchPhase::Began, button);
  if (f % 10 == 5) s.input->FeedTouch(1, TouchPhase::Ended, button);
  s.greenBar->localScale.x = 1 - (f % 600) / 600.f;
  static const char* kCombos[] = {"X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8"};
  if (f % 30 == 0) s.combo->text = kCombos[(f / 30) % 8];
  s.Run(1);
}

void BM_FightHud(benchmark::State& state) {
  Setup s(static_cast<Render>(state.range(0)));
  BuildHud(s);
  s.Run(2);
  const long before = g_allocations.load();
  for (auto _ : state) HudFrame(s);
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.SetLabel(state.range(0) == 0   ? "no renderer"
                 : state.range(0) == 1 ? "recorded"
                                       : "rasterised");
}
BENCHMARK(BM_FightHud)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A duel menu page: 60 labelled buttons in a vertical scroll view, dragged up and down and
// left to glide.
void BM_ScrollMenu(benchmark::State& state) {
  Setup s(static_cast<Render>(state.range(0)));
  GameObject* view = s.Widget("Scroll", s.canvas, {0.5f, 0.5f}, {0, 0}, {800, 900});
  s.Img("Back", view, {0, 0}, {0, 0}, {800, 900}, {0, 0, 0, 0.5f});
  auto* sv = view->AddComponent<ScrollView>();
  sv->horizontal = false;
  GameObject* content = s.world->CreateObject("Content", view);
  auto* crt = content->AddComponent<RectTransform>();
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 60 * 140.f};
  sv->content = crt;
  for (int i = 0; i < 60; ++i) {
    Image* item =
        s.Img("Item", content, {0, 1}, {20, -20.f - 140 * i}, {760, 120}, {0.3f, 0.4f, 0.8f, 1});
    item->gameObject().AddComponent<Button>();
    s.Label(&item->gameObject(), "Fighter " + std::to_string(i + 1), 40);
  }
  s.Run(2);
  for (auto _ : state) {
    const int f = s.frame++;
    const int phase = f % 120;
    if (phase == 0) s.input->FeedTouch(0, TouchPhase::Began, {960, 300});
    if (phase > 0 && phase < 30)
      s.input->FeedTouch(0, TouchPhase::Moved, {960, 300 + 20.f * phase});
    if (phase == 30) s.input->FeedTouch(0, TouchPhase::Ended, {960, 880});
    s.Run(1);
  }
  state.SetLabel(state.range(0) == 0   ? "no renderer"
                 : state.range(0) == 1 ? "recorded"
                                       : "rasterised");
}
BENCHMARK(BM_ScrollMenu)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cc
