#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/probe.h"
#include "platform/log.h"
#include "platform/type_registry.h"
#include "support/test_world.h"

namespace cc::test {
namespace {

std::vector<int>& TickLog() {
  static std::vector<int> log;
  return log;
}
class Ticker : public Component {
 public:
  int number = 0;
  void Tick() { TickLog().push_back(number); }
  void Tock() {}
};

}  // namespace
}  // namespace cc::test

namespace cc {
using test::Ticker;
CC_TEST_COMPONENT(Ticker) {
  r.Op("Tick", &Ticker::Tick).Op("Tock", &Ticker::Tock);
}
}  // namespace cc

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

// Cancelled calls leave the queue where they sit; the others still come due by their time and,
// at the same time, in the order they were asked for.
TEST(Timers, CancellingKeepsTheOthersInTheirOrder) {
  auto w = MakeWorld({CC_TEST_DATA_DIR "/core"});
  TickLog().clear();
  struct Asked {
    float delay;
    int number;
  };
  std::vector<Asked> kept;
  std::vector<Ticker*> tickers;
  for (int i = 0; i < 60; ++i) {
    auto* t = w->CreateObject("t")->AddComponent<Ticker>();
    t->number = i;
    tickers.push_back(t);
    const float delay = static_cast<float>((i * 37) % 11) * 0.1f;  // many share a time
    t->Invoke("Tick", delay);
    t->InvokeRepeating("Tock", delay / 2, 0.05f);
    if (i % 3 != 1) kept.push_back({delay, i});
  }
  // Cancelled out of order, some several times, among the repeating ones.
  for (int i = 58; i >= 0; i -= 6) tickers[static_cast<size_t>(i)]->CancelInvoke("Tick");
  for (int i = 1; i < 60; i += 6) tickers[static_cast<size_t>(i)]->CancelInvoke("Tick");
  for (int i = 0; i < 60; i += 12) tickers[static_cast<size_t>(i)]->CancelInvoke();
  for (int i = 0; i < 60; i += 12) {
    kept.erase(
        std::remove_if(kept.begin(), kept.end(), [i](const Asked& a) { return a.number == i; }),
        kept.end());
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Asked& a, const Asked& b) { return a.delay < b.delay; });
  std::vector<int> want;
  for (const Asked& a : kept) want.push_back(a.number);
  w->RunFor(2);
  EXPECT_EQ(TickLog(), want);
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
