// Scenery: coin arcs between buildings, the pulsing hint, random appearance, the water pass.
#include <gtest/gtest.h>

#include <cmath>

#include "fight/circle_hint.h"
#include "fight/fight_fixture.h"
#include "fight/parallax_layer.h"
#include "fight/point_saver.h"
#include "fight/random_appearance.h"
#include "fight/spawner.h"
#include "fight/water_camera_effect.h"
#include "platform/internal/content_loader.h"
#include "platform/render/camera.h"
#include "platform/render/pixel_buffer.h"
#include "platform/transform.h"

namespace cc::test {
namespace {

// Checks the fight scene's decoration by setting up small scenes, running frames or image passes,
// and reading back transforms, flags and pixels. The spawner tests mostly share Build(), which
// makes the templates, adds the spawner and runs one frame, after which `spawner->buildings` and
// Coins() show the result. The parallax, hint and random appearance tests create their own objects
// on the plain fight fixture. The water tests call Fill() before Image(), because the image is a
// view over the shared `pixels`, which Apply() changes in place.
class SpawnerTest : public FightTest {
 protected:
  // A building template whose anchors sit at (left, 1) and (right, 2) from its origin.
  void Build(float left, float right) {
    GameObject* b = w->CreateTemplateObject("Building");
    GameObject* p1 = w->CreateTemplateObject("Point1", b);
    p1->transform().localPosition = {left, 1, 0};
    GameObject* p2 = w->CreateTemplateObject("Point2", b);
    p2->transform().localPosition = {right, 2, 0};
    // An arc runs from point2 of one building to point1 of the next. Buildings stand 10 units
    // apart, so the gap is 10 + left - right: Build(-2, 3) leaves 5.
    auto* anchors = b->AddComponent<PointSaver>();
    anchors->point1 = &p1->transform();
    anchors->point2 = &p2->transform();
    spawner = w->CreateObject("Decor")->AddComponent<Spawner>();
    spawner->modelBuilding = b;
    spawner->modelCoin = w->CreateTemplateObject("Coin");
    // The spawner places its copies during this frame, so its templates must be set before it.
    Frames(1);
  }
  // Finds coins by name prefix, in root order, which the arc test relies on for its indices. Coins
  // under a parent are not roots and are left out.
  std::vector<Vec3> Coins() const {
    std::vector<Vec3> out;
    for (GameObject* g : w->roots())
      if (g->name.rfind("Coin", 0) == 0) out.push_back(g->transform().position());
    return out;
  }
  Spawner* spawner = nullptr;
};

TEST_F(SpawnerTest, LaysFiveBuildingsAtRandomHeightsAndTentArcsBetweenThem) {
  Build(-2, 3);
  ASSERT_EQ(spawner->buildings.size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    const Vec3 p = spawner->buildings[k]->transform().position();
    EXPECT_EQ(p.x, -20.f + 10.f * static_cast<float>(k));
    // Heights are random whole numbers, so the test checks their range and wholeness, not exact
    // values.
    EXPECT_GE(p.y, -5);
    EXPECT_LE(p.y, -1);
    EXPECT_EQ(p.y, std::floor(p.y));
  }
  // Each pair: from x + 3 to the next x - 2, five whole units: five coins.
  const std::vector<Vec3> coins = Coins();
  ASSERT_EQ(coins.size(), 20u);
  // The tent climbs 0.8 a coin from 1.5, then falls by the same step. Coins 2 and 3 match because
  // t = 0.4 and t = 0.6 lie equally far from the middle.
  const float offsets[] = {1.5f, 2.3f, 3.1f, 3.1f, 2.3f};  // above the straight line
  for (size_t k = 0; k < 4; ++k) {
    // With buildings at heights -3 and -1, the line runs from y2 = -1 to y1 = 0. Coin 2 has t =
    // 0.4, so the line is at -0.6 there and the coin at 2.5.
    const float y2 = spawner->buildings[k]->transform().position().y + 2;
    const float y1 = spawner->buildings[k + 1]->transform().position().y + 1;
    const float x2 = spawner->buildings[k]->transform().position().x + 3;
    for (size_t i = 0; i < 5; ++i) {
      const Vec3 c = coins[k * 5 + i];
      const float t = static_cast<float>(i) / 5.f;
      EXPECT_FLOAT_EQ(c.x, x2 + static_cast<float>(i));
      EXPECT_NEAR(c.y - (y2 + t * (y1 - y2)), offsets[i], 1e-5f) << k << " " << i;
    }
  }
}

// The gap of 10 - 6.5 - 3 = 0.5 holds no whole unit, so no coin fits, yet all five buildings must
// still appear.
TEST_F(SpawnerTest, AnchorsLessThanAUnitApartGetNoCoins) {
  Build(-6.5f, 3);  // 0.5 apart
  EXPECT_EQ(spawner->buildings.size(), 5u);
  EXPECT_TRUE(Coins().empty());
}

// Here the gap is 10 - 8 - 4 = -2: the next left anchor lies behind the right one, and a negative
// length must give no coins.
TEST_F(SpawnerTest, OverlappingAnchorsGetNoCoins) {
  Build(-8, 4);
  EXPECT_TRUE(Coins().empty());
}

TEST_F(SpawnerTest, UnderAParentTheDecorJoinsItAtTheSameWorldPlacesAndHidesWithIt) {
  GameObject* arena = w->CreateObject("Arena");
  // The offset tells world places from local ones: if the copies took their places as local, every
  // building would be 2 units too far right.
  arena->transform().localPosition = {2, 1, 0};
  GameObject* b = w->CreateTemplateObject("Building");
  GameObject* p1 = w->CreateTemplateObject("Point1", b);
  p1->transform().localPosition = {-2, 1, 0};
  GameObject* p2 = w->CreateTemplateObject("Point2", b);
  p2->transform().localPosition = {3, 2, 0};
  auto* anchors = b->AddComponent<PointSaver>();
  anchors->point1 = &p1->transform();
  anchors->point2 = &p2->transform();
  spawner = w->CreateObject("Decor", arena)->AddComponent<Spawner>();
  spawner->modelBuilding = b;
  spawner->modelCoin = w->CreateTemplateObject("Coin");
  Frames(1);
  ASSERT_EQ(spawner->buildings.size(), 5u);
  EXPECT_TRUE(Coins().empty()) << "no copy is left at the root";
  int coins = 0;
  // The arena's children include the buildings and Decor itself, so coins are picked out by name.
  for (Transform* t : arena->transform().children()) {
    if (t->gameObject().name.rfind("Coin", 0) == 0) ++coins;
  }
  EXPECT_EQ(coins, 20);
  for (size_t k = 0; k < 5; ++k) {
    GameObject* g = spawner->buildings[k].get();
    EXPECT_EQ(g->transform().parent(), &arena->transform());
    EXPECT_FLOAT_EQ(g->transform().position().x, -20.f + 10.f * static_cast<float>(k));
  }
  arena->SetActive(false);
  for (auto& g : spawner->buildings) EXPECT_FALSE(g->activeInHierarchy());
}

// A layer's x becomes its start plus factor times the camera's sideways move: 1 + 0.5 * 6 = 4, and
// 1 + 0.3 * -5 = -0.5.
TEST_F(FightTest, ParallaxLayersFollowTheirShareOfTheCamerasSidewaysMove) {
  GameObject* camObject = w->CreateObject("Camera");
  camObject->tag = "MainCamera";
  auto* cam = camObject->AddComponent<Camera>();
  struct Case {
    float factor;
    float camX, camY;
    float expectX;  // for a layer authored at x = 1, y = 2
  };
  const Case cases[] = {{0, 6, 3, 1},           // the ground stays put
                        {0.5f, 6, 3, 4},        // half the move
                        {1, -4, 3, -3},         // the whole move, either way
                        {0.3f, -5, 9, -0.5f}};  // height never moves a layer
  for (const Case& c : cases) {
    // The camera returns to x = 0 before each new layer, so each case measures its move from the
    // same start. Layers of earlier cases remain, but only the new one is checked.
    camObject->transform().localPosition = {0, 0, -10};
    GameObject* g = w->CreateObject("Layer");
    g->transform().localPosition = {1, 2, 0};
    g->AddComponent<ParallaxLayer>()->factor = c.factor;
    // This frame lets the layer start with the camera at rest; it must not shift the layer yet.
    Frames(1);
    EXPECT_FLOAT_EQ(g->transform().localPosition.x, 1) << c.factor;
    camObject->transform().localPosition = {c.camX, c.camY, -10};
    Frames(1);
    EXPECT_FLOAT_EQ(g->transform().localPosition.x, c.expectX) << c.factor;
    EXPECT_FLOAT_EQ(g->transform().localPosition.y, 2) << c.factor;
  }
  (void)cam;
}

TEST_F(FightTest, CircleHintPulsesBetweenItsBoundsOvershootingByAtMostAStep) {
  auto* hint = w->CreateObject("Hint")->AddComponent<CircleHint>();
  // The scale changes by 0.03 a frame at a frame time of 0.02.
  const float step = 0.03f * 0.02f * 50;
  float lo = 10, hi = 0;
  int flips = 0;
  bool dir = hint->enlarging;
  for (int i = 0; i < 400; ++i) {
    w->Frame(0.02f);
    const Vec3 s = hint->transform().localScale;
    EXPECT_FLOAT_EQ(s.x, s.y);
    EXPECT_EQ(s.z, 1);
    lo = std::min(lo, s.x);
    hi = std::max(hi, s.x);
    if (hint->enlarging != dir) ++flips, dir = hint->enlarging;
  }
  // The hint turns round after passing a bound, not on reaching it, so the peak lies above 2 by at
  // most one step. The extra 1e-4 allows for rounding that builds up.
  EXPECT_GT(hi, 2);
  EXPECT_LE(hi, 2 + step + 1e-4f);
  EXPECT_LT(lo, 1);
  EXPECT_GE(lo, 1 - step - 1e-4f);
  // 400 * 0.03 = 12 units of travel give about eleven turns, so four is a loose lower limit.
  EXPECT_GE(flips, 4);  // 400 steps of 0.03 over a 1-unit swing
}

TEST_F(FightTest, CircleHintStandsStillWithoutSpeedOrTime) {
  auto* still = w->CreateObject("Still")->AddComponent<CircleHint>();
  still->speed = 0;
  auto* paused = w->CreateObject("Paused")->AddComponent<CircleHint>();
  Frames(10);
  EXPECT_EQ(still->transform().localScale, Vec3(1, 1, 1));
  // The first ten frames ran at normal time, so the scale is compared with what it had reached,
  // not with 1.
  const Vec3 s = paused->transform().localScale;
  w->SetTimeScale(0);
  Frames(10);
  EXPECT_EQ(paused->transform().localScale, s);
}

TEST_F(FightTest, RandomAppearanceKeepsTheObjectWithTheGivenChance) {
  // Counts only the objects made in this call, so those left from earlier calls don't add to the
  // result.
  auto visible = [&](float percent) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 300; ++i) {
      GameObject* g = w->CreateObject("Maybe");
      g->AddComponent<RandomAppearance>()->randomPercentage = percent;
      objects.push_back(g);
    }
    Frames(1);
    int n = 0;
    for (GameObject* g : objects) n += g->activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(visible(99), 300);
  EXPECT_EQ(visible(-1), 0);
  const int some = visible(30);  // 31 of every 100 draws
  // 31% of 300 is 93 on average, with a standard deviation of about 8, so both limits lie roughly
  // four deviations away or more.
  EXPECT_GT(some, 60);
  EXPECT_LT(some, 130);
}

class WaterTest : public FightTest {
 protected:
  // A grey test card with a vertical bar, so a row shift shows.
  void Fill() {
    pixels.assign(static_cast<size_t>(kW * kH), 0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        pixels[static_cast<size_t>(y * kW + x)] =
            x >= 30 && x < 34 ? 0xffffffffu : PixelBuffer::Pack({0.5f, 0.5f, 0.5f, 1});
  }
  // Wraps `pixels` without copying, so a pass over the image shows up in the vector. The last
  // argument is the row stride, equal to the width.
  PixelBuffer Image() { return PixelBuffer(pixels.data(), kW, kH, kW); }
  static constexpr int kW = 64, kH = 48;
  std::vector<uint32_t> pixels;
};

TEST_F(WaterTest, WithoutAMaterialTheImagePassesUnchanged) {
  auto* fx = w->CreateObject("Camera")->AddComponent<WaterCameraEffect>();
  Fill();
  const std::vector<uint32_t> before = pixels;
  PixelBuffer img = Image();
  fx->Apply(img, 1.0);
  EXPECT_EQ(pixels, before);
  EXPECT_EQ(fx->material(), nullptr);
}

TEST_F(WaterTest, TiedToAnObjectThePassRunsOnlyWhileThatObjectIsActive) {
  auto* fx = w->CreateObject("Camera")->AddComponent<WaterCameraEffect>();
  fx->waterEffectMaterial.path = "fx/water.material.json";
  GameObject* lagoon = w->CreateObject("Lagoon");
  fx->onlyWhileActive = lagoon;
  for (bool shown : {false, true, false}) {
    lagoon->SetActive(shown);
    // Apply() writes in place, so each round needs a fresh card and a fresh copy to compare with.
    Fill();
    const std::vector<uint32_t> before = pixels;
    PixelBuffer img = Image();
    fx->Apply(img, 2.0);
    EXPECT_EQ(pixels != before, shown);
    EffectMesh mesh;
    bool unchanged = false;
    // The mesh path must agree with the pixel path: it reports `unchanged` exactly when Apply()
    // leaves the pixels alone.
    fx->BuildMesh(mesh, kW, kH, 2.0, unchanged);
    EXPECT_EQ(unchanged, !shown);
  }
}

TEST_F(WaterTest, TheMaterialWavesTintsAndLightsTheImage) {
  auto* fx = w->CreateObject("Camera")->AddComponent<WaterCameraEffect>();
  fx->waterEffectMaterial.path = "fx/water.material.json";
  ASSERT_NE(fx->material(), nullptr);
  Fill();
  PixelBuffer img = Image();
  fx->Apply(img, 2.0);
  double r = 0, g = 0, b = 0;
  int barMoved = 0;
  for (int y = 0; y < kH; ++y) {
    // Column 31 lies inside the white bar (30 to 33), where red starts at 1. Grey reaches it when
    // a row shifts by two pixels one way or three the other.
    if (PixelBuffer::Unpack(pixels[static_cast<size_t>(y * kW + 31)]).r < 0.8f) ++barMoved;
    for (int x = 0; x < kW; ++x) {
      const Color c = PixelBuffer::Unpack(pixels[static_cast<size_t>(y * kW + x)]);
      EXPECT_FLOAT_EQ(c.a, 1);
      r += c.r, g += c.g, b += c.b;
    }
  }
  // The card has equal red, green and blue everywhere, so any lead of green and blue comes from
  // the pass.
  EXPECT_GT(g, r * 1.1);  // blue-green
  EXPECT_GT(b, r * 1.1);
  EXPECT_GT(barMoved, 0);  // rows shifted sideways
  // The pattern moves with time.
  std::vector<uint32_t> first = pixels;
  // Both passes start from the same card, so the difference must come from the time, 2.0 against
  // 2.5.
  Fill();
  PixelBuffer again = Image();
  fx->Apply(again, 2.5);
  EXPECT_NE(pixels, first);
}

TEST_F(WaterTest, AMalformedMaterialIsReportedByKey) {
  auto* fx = w->CreateObject("Camera")->AddComponent<WaterCameraEffect>();
  fx->waterEffectMaterial.path = "fx/broken.material.json";
  // Errors are cleared before the first material() call, so the lines read below come from this
  // load.
  w->content().ClearErrors();
  ASSERT_NE(fx->material(), nullptr);  // good settings load, bad ones keep defaults
  std::string all;
  for (const auto& e : w->content().errors()) all += e + "\n";
  EXPECT_NE(all.find("broken.material.json"), std::string::npos);
  EXPECT_NE(all.find("/waveAmplitude"), std::string::npos);
  EXPECT_NE(all.find("/sparkle"), std::string::npos);
  EXPECT_FLOAT_EQ(fx->material()->waveAmplitude, WaterMaterial().waveAmplitude);
}

// A path that leads to no file must act like no material at all, leaving every pixel as it was.
TEST_F(WaterTest, AMissingMaterialFilePassesTheImageUnchanged) {
  auto* fx = w->CreateObject("Camera")->AddComponent<WaterCameraEffect>();
  fx->waterEffectMaterial.path = "fx/none.material.json";
  Fill();
  const std::vector<uint32_t> before = pixels;
  PixelBuffer img = Image();
  fx->Apply(img, 1.0);
  EXPECT_EQ(pixels, before);
}

}  // namespace
}  // namespace cc::test
