// The GPU backend draws what the software canvas draws: the same frames of the real game (the
// title menu, a fight, the win panel, a fight under the water pass) go through both, and the
// pictures must agree closely everywhere. Runs under a virtual X display with Mesa's GL driver;
// skipped, saying why, where no display with an accelerated renderer can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "fight/water_camera_effect.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/internal/gpu_backend.h"
#include "platform/render/internal/software_canvas.h"
#include "platform/render/render_system.h"
#include "platform/render/window.h"
#include "platform/world.h"
#include "support/test_world.h"
#include "support/virtual_display.h"

namespace cc {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
// The picture is cut into this many blocks a side; each must match on its own, so a sprite or
// text missing from one backend cannot hide in the whole frame's average.
constexpr int kBlocks = 8;

struct Diff {
  double meanAbs = 0;  // per channel, 0..255
  double psnr = 0;     // dB
  double worstBlock = 0;
};

Diff Compare(const PixelBuffer& a, const PixelBuffer& b) {
  Diff d;
  double sum = 0, sq = 0;
  double blocks[kBlocks][kBlocks] = {};
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const uint32_t p = a.at(x, y), q = b.at(x, y);
      double px = 0;
      for (int s : {0, 8, 16}) {
        const double e =
            std::abs(static_cast<int>((p >> s) & 255) - static_cast<int>((q >> s) & 255));
        px += e;
        sq += e * e;
      }
      sum += px;
      blocks[y * kBlocks / a.height()][x * kBlocks / a.width()] += px;
    }
  const double n = 3.0 * a.width() * a.height();
  d.meanAbs = sum / n;
  const double mse = sq / n;
  d.psnr = mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
  const double perBlock = n / (kBlocks * kBlocks);
  for (auto& row : blocks)
    for (double v : row) d.worstBlock = std::max(d.worstBlock, v / perBlock);
  return d;
}

struct ParityCase {
  const char* name;
  const char* scene;
  const char* input;  // scripted touches under tests/e2e/data, or ""
  double at;          // game seconds
  bool water;         // the underwater pass on the main camera
};

class GpuParity : public ::testing::TestWithParam<ParityCase> {};

TEST_P(GpuParity, SameFrameThroughBothBackends) {
  if (!test::VirtualDisplay::Ready()) GTEST_SKIP() << "no display: " << test::VirtualDisplay::why();
  WindowOptions wo;
  wo.width = 320;
  wo.height = 180;
  wo.vsync = false;
  wo.pace = false;
  auto window = Window::Open(wo);
  if (!window || !window->accelerated())
    GTEST_SKIP() << "no accelerated renderer on the display " << std::getenv("DISPLAY");

  const ParityCase& c = GetParam();
  auto world = test::MakeWorld();
  EngineOptions eo;
  eo.headless = true;
  eo.width = kWidth;
  eo.height = kHeight;
  if (*c.input) eo.inputScript = std::string(CC_E2E_DATA_DIR) + "/" + c.input;
  ASSERT_TRUE(InstallEngine(*world, eo));
  ASSERT_TRUE(world->LoadSceneNow(c.scene));
  if (c.water) {
    Camera* cam = Camera::main(*world);
    ASSERT_NE(cam, nullptr);
    auto* water = cam->gameObject().AddComponent<WaterCameraEffect>();
    water->waterEffectMaterial.path = "fx/water.material.json";
    ASSERT_NE(water->material(), nullptr);
  }
  test::Run(*world, c.at);

  RenderSystem& render = *world->findSystem<RenderSystem>();
  SoftwareCanvas software(render.fonts());
  std::string why;
  auto gpu = GpuBackend::Create(*window, render.fonts(), why, false);
  ASSERT_NE(gpu, nullptr) << why;
  render.RenderInto(software);
  render.RenderInto(*gpu);
  const PixelBuffer a = software.pixels();
  const PixelBuffer b = gpu->pixels();
  ASSERT_EQ(a.width(), kWidth);
  ASSERT_EQ(b.width(), kWidth);
  ASSERT_EQ(b.height(), kHeight);

  const Diff d = Compare(a, b);
  std::printf("[ parity ] %-10s mean abs %.2f, PSNR %.1f dB, worst block %.2f, %lld draw calls\n",
              c.name, d.meanAbs, d.psnr, d.worstBlock,
              static_cast<long long>(gpu->stats().drawCalls));
  EXPECT_LE(d.meanAbs, 3.0);
  EXPECT_LE(d.worstBlock, 12.0) << "a part of the frame differs: something is missing";
  if (::testing::Test::HasFailure()) {
    const std::string base = ::testing::TempDir() + "/parity_" + c.name;
    software.SavePng(base + "_software.png");
    gpu->SavePng(base + "_gpu.png");
    ADD_FAILURE() << "both pictures saved as " << base << "_*.png";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, GpuParity,
    ::testing::Values(ParityCase{"Menu", "Menu", "", 1.5, false},
                      ParityCase{"Fight", "Duel", "duel_walk_and_strike.json", 4.8, false},
                      ParityCase{"WinPanel", "Duel", "duel_walk_and_strike.json", 22.5, false},
                      ParityCase{"Water", "Duel", "duel_walk_and_strike.json", 4.8, true},
                      // The lab's hitbox outlines: lines drawn as triangles by both backends.
                      ParityCase{"LabHitboxes", "Lab", "lab_overlay.json", 3.5, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cc
