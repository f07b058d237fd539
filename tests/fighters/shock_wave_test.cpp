// The hit ring: growth steps, fading and removal, and starting from nothing even though the
// spawning hit runs before the copy's first tick.
#include <gtest/gtest.h>

#include "fighters/fighter_fixture.h"
#include "platform/log.h"
#include "platform/render/sprite_renderer.h"

namespace cc::test {
namespace {

class ShockWaveTest : public FighterTest {
 public:
  ShockWave* Spawn(float maxSize) {
    GameObject* ring = w->Instantiate(*w->LoadTemplate("ring"), Vec3{1, 2, 0}, 0);
    ring->transform().localScale = {1, 1, 1};  // the template's own scale must not count
    auto* wave = ring->GetComponent<ShockWave>();
    wave->maxSize = maxSize;
    wave->StartEffect();
    wave->CancelInvoke("Effect");  // the steps are driven by hand below
    return wave;
  }
  // Growth steps until the ring removes itself.
  int StepsToRemoval(ShockWave* wave) {
    for (int step = 1; step <= 1000; ++step) {
      CallOp(*wave, "Effect");
      if (!wave->isActiveAndEnabled()) return step;
    }
    return -1;
  }
};

TEST_F(ShockWaveTest, RemovalStepFollowsSinglePrecisionGrowth) {
  const struct {
    float maxSize;
    int removedAt;
  } rows[] = {{1, 11}, {3, 32}, {0, 1}, {-2, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.maxSize);
    EXPECT_EQ(StepsToRemoval(Spawn(r.maxSize)), r.removedAt);
  }
}

TEST_F(ShockWaveTest, RingThatCannotGrowFallsBackToTheDefaultStep) {
  GameObject* ring = w->Instantiate(*w->LoadTemplate("ring"), Vec3{0, 0, 0}, 0);
  auto* wave = ring->GetComponent<ShockWave>();
  wave->enlargeSpeed = 0;
  wave->maxSize = 1;
  LogCapture log;
  wave->StartEffect();
  wave->CancelInvoke("Effect");
  EXPECT_TRUE(log.Contains("enlargeSpeed"));
  EXPECT_EQ(StepsToRemoval(wave), 11);
}

TEST_F(ShockWaveTest, GrowsAndFadesTogether) {
  ShockWave* wave = Spawn(2);
  for (int i = 0; i < 10; ++i) CallOp(*wave, "Effect");
  EXPECT_NEAR(wave->transform().localScale.x, 1.0f, 1e-5f);
  EXPECT_NEAR(wave->transform().localScale.y, 1.0f, 1e-5f);
  EXPECT_EQ(wave->transform().localScale.z, 0);
  const Color c = wave->spriteren->color;
  EXPECT_EQ(c.r, 1);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);  // ten of twenty fade steps
}

TEST_F(ShockWaveTest, RingOnItsTimerIsGoneAfterItsSteps) {
  GameObject* ring = w->Instantiate(*w->LoadTemplate("ring"), Vec3{0, 0, 0}, 0);
  auto* wave = ring->GetComponent<ShockWave>();
  wave->maxSize = 1;
  wave->StartEffect();
  Ref<GameObject> handle = ring;
  Run(0.08);
  ASSERT_TRUE(handle);
  EXPECT_GT(ring->transform().localScale.x, 0.5f);  // not reset by its first tick
  Run(0.06);
  EXPECT_FALSE(handle);
}

// Rings spawned by hits are put away under their parent when done and shown again by the next
// hit, where it lands and from nothing; a hit while every ring still grows adds one.
TEST_F(ShockWaveTest, SpawnedRingsWaitUnderTheirParentForTheNextHit) {
  Transform& rings = w->CreateObject("Rings")->transform();
  const GameObject& model = *w->LoadTemplate("ring");
  Transform& at = w->CreateObject("Hit")->transform();
  at.localPosition = {1, 2, 0};
  ShockWave::Spawn(model, at, &rings, 1);
  ASSERT_EQ(rings.children().size(), 1u);
  GameObject& ring = rings.children()[0]->gameObject();
  Run(0.2);
  EXPECT_FALSE(ring.activeSelf());  // done: put away, not removed

  at.localPosition = {4, 5, 0};
  ShockWave::Spawn(model, at, &rings, 1);
  ASSERT_EQ(rings.children().size(), 1u);
  EXPECT_TRUE(ring.activeSelf());
  EXPECT_EQ(ring.transform().position().x, 4);
  EXPECT_EQ(ring.transform().position().y, 5);
  EXPECT_EQ(ring.transform().localScale.x, 0);
  Run(0.05);
  EXPECT_GT(ring.GetComponent<ShockWave>()->spriteren->color.a, 0.3f);  // its fade restarted

  ShockWave::Spawn(model, at, &rings, 1);
  EXPECT_EQ(rings.children().size(), 2u);
}

}  // namespace
}  // namespace cc::test
