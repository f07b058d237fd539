// One frame of the "Duel" scene, mid-fight: the whole simulation (fighters, physics, animation,
// interface, audio mixing headless) with and without rasterising the frame at 1920x1080; and
// that frame against a bare Box2D step of the same bodies and fixtures, in one run; and the
// cost of opening the scene.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bare_box2d_copy.h"
#include "platform/physics/physics2d.h"

#include "fighters/dino_stats.h"
#include "fighters/hit_feedback.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace cc {
namespace {

std::unique_ptr<World> StartDuel(bool rasterise) {
  WorldOptions wo;
  wo.contentRoot = CC_CONTENT_DIR;
  wo.seed = 7;
  auto w = std::make_unique<World>(wo);
  EngineOptions eo;
  eo.headless = true;
  eo.rasteriseEveryFrame = rasterise;
  InstallEngine(*w, eo);
  w->LoadSceneNow("Duel");
  w->RunFor(6.0);  // past the intro: both fighters are in the fight
  return w;
}

void BM_DuelFrame(benchmark::State& state) {
  Log::SetQuiet(true);
  auto w = StartDuel(state.range(0) != 0);
  for (auto _ : state) w->Frame(1 / 60.f);
}
// Ten seconds of fight, so every measured frame is one of the fight itself.
BENCHMARK(BM_DuelFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("rasterise")
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// The same frame with a heavy blow shown every ten frames (sparks, glow, the struck fighter's
// tint and the view's shake all running at once, more than any real fight has): the cost of the
// hit feedback on top of BM_DuelFrame. The blows take no health, so the fight goes on.
void BM_DuelFrameWithBlowsShown(benchmark::State& state) {
  Log::SetQuiet(true);
  auto w = StartDuel(state.range(0) != 0);
  std::vector<DinoStats*> fighters = w->FindObjectsOfType<DinoStats>();
  auto* feedback = w->FindObjectOfType<HitFeedback>();
  if (fighters.size() < 2 || !feedback) return state.SkipWithError("no fighters or no feedback");
  feedback->heavyDamage = 0;  // every blow heavy: the most sparks and a shake
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 10 == 0) {
      DinoStats& victim = *fighters[frame / 10 % 2];
      victim.TakeDamage(0, 0);  // a blow that costs nothing, so the fight goes on
      HitFeedback::HitLanded(*w, victim.transform().position() + Vec3(0, 1.5f, 0), victim,
                             &fighters[(frame / 10 + 1) % 2]->gameObject());
    }
    w->Frame(1 / 60.f);
  }
}
BENCHMARK(BM_DuelFrameWithBlowsShown)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("rasterise")
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// Every 60 frames of the fight the physics world is copied into a bare b2World, which then
// takes one untimed step (its contacts are found and warm) and ten timed ones: the bare cost of
// stepping exactly the duel's bodies and fixtures, beside the whole frame of the game.
void BM_DuelFrameVsBareStep(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kFrames = 600, kCopyEvery = 60, kBareSteps = 10;
  Log::SetQuiet(true);
  auto w = StartDuel(false);
  const Physics2D* physics = w->findSystem<Physics2D>();
  if (!physics) return state.SkipWithError("no physics service");
  const float dt = w->fixedDeltaTime();
  Clock::duration frames{}, bare{};
  long frameCount = 0, bareCount = 0;
  std::vector<Physics2D::TriggerPiece> triggers;
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) {
      const Clock::time_point t0 = Clock::now();
      w->Frame(1 / 60.f);
      frames += Clock::now() - t0;
      ++frameCount;
      if (i % kCopyEvery != 0) continue;
      physics->TriggerPieces(triggers);
      auto copy = bench::CopyBox2DWorld(physics->box2dWorld(), w->project(), triggers);
      copy->Step(dt, 8, 3);
      const Clock::time_point t1 = Clock::now();
      for (int s = 0; s < kBareSteps; ++s) copy->Step(dt, 8, 3);
      bare += Clock::now() - t1;
      bareCount += kBareSteps;
    }
    state.SetIterationTime(std::chrono::duration<double>(frames).count());
  }
  const double frameUs = std::chrono::duration<double, std::micro>(frames).count() / frameCount;
  const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / bareCount;
  state.counters["frame_us"] = frameUs;
  state.counters["bare_step_us"] = bareUs;
  state.counters["ratio_frame_vs_bare_step"] = frameUs / bareUs;
}
BENCHMARK(BM_DuelFrameVsBareStep)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opening the "Duel" scene headless, up to the fight's first frames: the scene and its pictures
// read, the fighters entered, the copies the fight keeps for its effects and throws made. The
// world's own start (content index, systems) is not counted.
void BM_DuelOpening(benchmark::State& state) {
  Log::SetQuiet(true);
  WorldOptions wo;
  wo.contentRoot = CC_CONTENT_DIR;
  wo.seed = 7;
  EngineOptions eo;
  eo.headless = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<World>(wo);
    InstallEngine(*w, eo);
    state.ResumeTiming();
    if (!w->LoadSceneNow("Duel")) return state.SkipWithError("the Duel scene did not load");
    for (int i = 0; i < 3; ++i) w->Frame(1 / 60.f);
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DuelOpening)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cc

BENCHMARK_MAIN();
