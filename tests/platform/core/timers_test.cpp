#include <gtest/gtest.h>

#include "platform/core/probe.h"
#include "platform/log.h"
#include "support/test_world.h"

namespace cc::test {
namespace {

struct TimerCase {
  const char* name;
  float timeScale;
  float first, period;  // period 0: a single Invoke
  double realSeconds;
  int expected;
};

class TimersTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimersTest, CountsCallsInGameTime) {
  const TimerCase& c = GetParam();
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  auto* p = w->CreateObject("t")->AddComponent<Probe>();
  w->SetTimeScale(c.timeScale);
  if (c.period > 0)
    p->InvokeRepeating("Fire", c.first, c.period);
  else
    p->Invoke("Fire", c.first);
  int frames = static_cast<int>(c.realSeconds * 60 + 0.5);
  for (int i = 0; i < frames; ++i) w->Frame(1 / 60.f);
  EXPECT_EQ(p->fired, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimersTest,
    ::testing::Values(TimerCase{"OnceAfterOneSecond", 1, 1.0f, 0, 1.0, 1},
                      TimerCase{"NotYetDue", 1, 1.0f, 0, 0.9, 0},
                      // A period shorter than a frame catches up: 100 calls a second of game time.
                      TimerCase{"CatchUpShortPeriod", 1, 0.01f, 0.01f, 1.0, 100},
                      TimerCase{"FirstAtOnce", 1, 0.f, 0.5f, 1.0, 3},
                      TimerCase{"FrozenAtScaleZero", 0, 0.1f, 0.1f, 2.0, 0},
                      // Four times slower: a 1 s delay needs 4 s of real time.
                      TimerCase{"SlowMotionStretches", 0.25f, 1.0f, 0, 3.5, 0},
                      TimerCase{"SlowMotionDue", 0.25f, 1.0f, 0, 4.05, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Timers, CancelByNameCancelsEveryPendingCallOfThatName) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  auto* p = w->CreateObject("t")->AddComponent<Probe>();
  p->Invoke("Fire", 0.5f);
  p->Invoke("Fire", 0.7f);
  p->InvokeRepeating("Fire", 0.2f, 0.2f);
  EXPECT_TRUE(p->IsInvoking("Fire"));
  p->CancelInvoke("Fire");
  EXPECT_FALSE(p->IsInvoking("Fire"));
  w->RunFor(2);
  EXPECT_EQ(p->fired, 0);
}

TEST(Timers, DieWithTheirComponent) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  GameObject* g = w->CreateObject("t");
  g->AddComponent<Probe>()->InvokeRepeating("Fire", 0.1f, 0.1f);
  w->Destroy(g);
  w->RunFor(1);  // must neither crash nor call into the freed component
  SUCCEED();
}

TEST(Timers, UnknownOperationIsAContentErrorAndSchedulesNothing) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  auto* p = w->CreateObject("t")->AddComponent<Probe>();
  LogCapture log;
  p->Invoke("NoSuchThing", 0.1f);
  EXPECT_FALSE(p->IsInvoking());
  EXPECT_TRUE(log.Contains("NoSuchThing"));
}

TEST(Timers, FrameRoutinesCountFramesNotTime) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  auto* p = w->CreateObject("t")->AddComponent<Probe>();
  w->SetTimeScale(0);  // frames still pass while the game is paused
  int ran = 0;
  p->WaitFrames(3, [&] { ++ran; });
  w->Frame(1 / 60.f);
  w->Frame(1 / 60.f);
  EXPECT_EQ(ran, 0);
  w->Frame(1 / 60.f);
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace cc::test
