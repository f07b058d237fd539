// Saved touch layouts: what the store may hold, what loading makes of it, and the moves the
// controls editor makes (drag, resize, mirror) keeping every control whole, apart and inside
// its part of the screen.
#include "fight/touch_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/log.h"
#include "platform/pref_store.h"

namespace cc {
namespace {

constexpr TouchLayoutKind kKinds[] = {TouchLayoutKind::OnePlayer, TouchLayoutKind::LeftHalf,
                                      TouchLayoutKind::RightHalf};
constexpr TouchControl kAll[] = {
    TouchControl::Stick,    TouchControl::HitUp, TouchControl::HitDown, TouchControl::HitLeft,
    TouchControl::HitRight, TouchControl::Skill, TouchControl::Pause};
constexpr float kMin = 57;  // 9 mm at the default 160 dpi on a 1080-line screen

bool SamePlaces(const TouchLayout& a, const TouchLayout& b) {
  for (TouchControl c : kAll) {
    if (a.Has(c) != b.Has(c)) return false;
    if (!a.Has(c)) continue;
    const auto &p = a.place(c), &q = b.place(c);
    if (std::fabs(p.centre.x - q.centre.x) > 0.05f || std::fabs(p.centre.y - q.centre.y) > 0.05f ||
        std::fabs(p.size - q.size) > 0.05f)
      return false;
  }
  return a.opacity == b.opacity && a.mirrored == b.mirrored;
}

TEST(TouchLayoutMinimum, NineMillimetresInReferencePixels) {
  struct Case {
    float dpi, scale, expect;
  };
  const Case cases[] = {
      {160, 1, 56.69f},  // the default density on a 1080-line screen
      {320, 2, 56.69f},  // twice the pixels, twice the scale: the same reference size
      {400, 1, 141.73f},
      {600, 1, TouchLayout::kMinSizeCap},  // more than the default layouts can hold
      {0, 1, 32},                          // nothing known: still a visible control
  };
  for (const Case& c : cases)
    EXPECT_NEAR(TouchLayout::MinimumSize(c.dpi, c.scale), c.expect, 0.05f)
        << c.dpi << " dpi at scale " << c.scale;
}

// Every shipped layout holds at every minimum a screen may ask, up to the cap.
TEST(TouchLayoutDefaults, FitAtEveryMinimumSize) {
  for (TouchLayoutKind kind : kKinds)
    for (float min : {32.f, kMin, 100.f, 141.f, TouchLayout::kMinSizeCap}) {
      const TouchLayout l = TouchLayout::Default(kind, min);
      EXPECT_EQ(l.Check(min), "") << "kind " << static_cast<int>(kind) << " at " << min;
      for (TouchControl c : kAll) {
        if (!l.Has(c)) continue;
        EXPECT_GE(l.place(c).size, min);
      }
    }
  EXPECT_FALSE(TouchLayout::Default(TouchLayoutKind::LeftHalf, kMin).Has(TouchControl::Pause));
}

TEST(TouchLayoutStore, SavedLayoutsComeBackAsSaved) {
  auto prefs = PrefStore::Open(":memory:");
  for (TouchLayoutKind kind : kKinds) {
    TouchLayout l = TouchLayout::Default(kind, kMin);
    ASSERT_TRUE(l.MoveToward(TouchControl::HitUp, {300, 700}, kMin));
    ASSERT_TRUE(l.ResizeToward(TouchControl::Stick, 200.37f, kMin));
    l.opacity = 0.5f;
    l.Mirror();
    l.Save(*prefs);
    LogCapture log;
    EXPECT_TRUE(SamePlaces(TouchLayout::Load(*prefs, kind, kMin), l));
    EXPECT_TRUE(log.lines().empty());
  }
  // Each layout has its own key.
  EXPECT_NE(prefs->GetString("touchLayoutP1"), "");
  EXPECT_NE(prefs->GetString("touchLayoutP2"), "");
  EXPECT_NE(prefs->GetString("touchLayout"), "");
}

// What a damaged or foreign store may hold under the one-player key: each gives the default
// layout and one warning naming the key and the fault.
TEST(TouchLayoutStore, AnUnsoundValueGivesTheDefaultWithOneLine) {
  const std::string good = TouchLayout::Default(TouchLayoutKind::OnePlayer, kMin).ToJson();
  auto edit = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::string value;
    const char* fault;
  };
  const Case cases[] = {
      {"not JSON", "{\"version\": 1, \"contr", "not a JSON object"},
      {"a list", "[1, 2, 3]", "not a JSON object"},
      {"an older version", edit("\"version\":1", "\"version\":0"), "/version 0"},
      {"no version", edit(",\"version\":1", ""), "/version"},
      {"a control missing", edit("\"pause\"", "\"paws\""), "/controls/pause"},
      {"a number as text", edit("\"x\":260.0", "\"x\":\"260\""), "/controls/stick/x"},
      {"a number past any screen", edit("\"x\":260.0", "\"x\":1e40"), "/controls/stick/x"},
      {"off the screen", edit("\"x\":260.0", "\"x\":-400"), "stick reaches off"},
      {"half off the screen", edit("\"x\":960.0", "\"x\":1900"), "pause reaches off"},
      {"too small", edit("\"size\":300.0", "\"size\":10"), "stick size 10"},
      {"too big", edit("\"size\":300.0", "\"size\":5000"), "stick size 5000"},
      {"two controls in one place", edit("\"x\":260.0,\"y\":260.0", "\"x\":1660.0,\"y\":420.0"),
       "covers"},
      {"opacity past one", edit("\"opacity\":0.85", "\"opacity\":3"), "opacity"},
      {"invisible", edit("\"opacity\":0.85", "\"opacity\":0"), "opacity"},
  };
  const TouchLayout fallback = TouchLayout::Default(TouchLayoutKind::OnePlayer, kMin);
  for (const Case& c : cases) {
    auto prefs = PrefStore::Open(":memory:");
    prefs->SetString("touchLayout", c.value);
    LogCapture log;
    const TouchLayout l = TouchLayout::Load(*prefs, TouchLayoutKind::OnePlayer, kMin);
    EXPECT_TRUE(SamePlaces(l, fallback)) << c.what;
    ASSERT_EQ(log.lines().size(), 1u) << c.what;
    EXPECT_NE(log.lines()[0].find("\"touchLayout\""), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.fault), std::string::npos) << c.what << ": " << log.lines()[0];
    EXPECT_EQ(log.Count("", LogLevel::Warning), 1) << c.what;
  }
  // The same value as another kind of store entry, or blanked by a reset: no layout saved.
  auto prefs = PrefStore::Open(":memory:");
  prefs->SetString("touchLayoutP1", "");
  LogCapture log;
  EXPECT_TRUE(SamePlaces(TouchLayout::Load(*prefs, TouchLayoutKind::LeftHalf, kMin),
                         TouchLayout::Default(TouchLayoutKind::LeftHalf, kMin)));
  EXPECT_TRUE(log.lines().empty());
}

// Layouts already in players' stores, as earlier builds wrote them: each reads back whole and
// is written again byte for byte, so saving an unchanged layout never rewrites it differently.
TEST(TouchLayoutStore, AStoredLayoutReadsAndWritesBackByteForByte) {
  struct Case {
    TouchLayoutKind kind;
    const char* stored;
  };
  const Case cases[] = {
      {TouchLayoutKind::OnePlayer,
       R"({"controls":{"hitDown":{"size":176.0,"x":1660.0,"y":100.0},)"
       R"("hitLeft":{"size":176.0,"x":1480.0,"y":250.0},)"
       R"("hitRight":{"size":176.0,"x":1820.0,"y":250.0},)"
       R"("hitUp":{"size":176.0,"x":1660.0,"y":420.0},)"
       R"("pause":{"size":112.0,"x":960.0,"y":1000.0},)"
       R"("skill":{"size":190.0,"x":1250.0,"y":300.0},)"
       R"("stick":{"size":301.9,"x":261.3,"y":270.7}},"mirrored":false,"opacity":0.731,)"
       R"("version":1})"},
      {TouchLayoutKind::LeftHalf,
       R"({"controls":{"hitDown":{"size":144.0,"x":750.0,"y":85.0},)"
       R"("hitLeft":{"size":144.0,"x":605.0,"y":215.0},)"
       R"("hitRight":{"size":144.0,"x":885.0,"y":215.0},)"
       R"("hitUp":{"size":144.0,"x":750.0,"y":355.0},)"
       R"("skill":{"size":156.0,"x":430.5,"y":250.0},)"
       R"("stick":{"size":250.0,"x":220.0,"y":220.0}},"mirrored":true,"opacity":0.5,"version":1})"},
      // Dragged and resized in the editor to tenths of a pixel, then mirrored.
      {TouchLayoutKind::RightHalf,
       R"({"controls":{"hitDown":{"size":144.0,"x":210.0,"y":85.0},)"
       R"("hitLeft":{"size":144.0,"x":355.0,"y":215.0},)"
       R"("hitRight":{"size":144.0,"x":75.0,"y":215.0},)"
       R"("hitUp":{"size":144.0,"x":659.6,"y":700.1},)"
       R"("skill":{"size":156.0,"x":836.5,"y":456.8},)"
       R"("stick":{"size":200.4,"x":740.0,"y":220.0}},"mirrored":true,"opacity":0.667,)"
       R"("version":1})"},
      // Fully opaque: a whole number still written with its decimal point.
      {TouchLayoutKind::OnePlayer,
       R"({"controls":{"hitDown":{"size":176.0,"x":1660.0,"y":100.0},)"
       R"("hitLeft":{"size":176.0,"x":1480.0,"y":250.0},)"
       R"("hitRight":{"size":176.0,"x":1820.0,"y":250.0},)"
       R"("hitUp":{"size":176.0,"x":1660.0,"y":420.0},)"
       R"("pause":{"size":112.0,"x":960.0,"y":1000.0},)"
       R"("skill":{"size":190.0,"x":1250.0,"y":300.0},)"
       R"("stick":{"size":300.0,"x":150.0,"y":150.0}},"mirrored":false,"opacity":1.0,)"
       R"("version":1})"},
  };
  for (const Case& c : cases) {
    TouchLayout l = TouchLayout::Default(c.kind, kMin);
    std::string why;
    ASSERT_TRUE(TouchLayout::Parse(c.stored, c.kind, kMin, l, why)) << why;
    EXPECT_EQ(l.ToJson(), c.stored);
  }
}

// Saved where controls could be smaller than here: small ones grow to this screen's minimum
// when there is room, else the whole layout goes back to the default.
TEST(TouchLayoutStore, ControlsSmallerThanThisScreenAllowsGrow) {
  TouchLayout l = TouchLayout::Default(TouchLayoutKind::OnePlayer, 40);
  ASSERT_TRUE(l.ResizeToward(TouchControl::Pause, 40, 40));
  auto prefs = PrefStore::Open(":memory:");
  l.Save(*prefs);
  const TouchLayout here = TouchLayout::Load(*prefs, TouchLayoutKind::OnePlayer, 120);
  EXPECT_FLOAT_EQ(here.place(TouchControl::Pause).size, 120);
  EXPECT_EQ(here.Check(120), "");
}

// A drag toward a place the control cannot take: it stays whole on its part of the screen, and
// slides past a neighbour along the free axis instead of covering it.
TEST(TouchLayoutEditing, DragsKeepControlsInsideAndApart) {
  for (TouchLayoutKind kind : {TouchLayoutKind::LeftHalf, TouchLayoutKind::RightHalf}) {
    TouchLayout l = TouchLayout::Default(kind, kMin);
    // Far past the middle of the screen: the half's own right edge stops it.
    ASSERT_TRUE(l.MoveToward(TouchControl::Stick, {5000, 600}, kMin));
    const auto& s = l.place(TouchControl::Stick);
    EXPECT_FLOAT_EQ(s.centre.x + s.size / 2, 960);
    EXPECT_FLOAT_EQ(s.centre.y, 600);
    EXPECT_EQ(l.Check(kMin), "");
  }
  TouchLayout l = TouchLayout::Default(TouchLayoutKind::OnePlayer, kMin);
  // Up and right onto the up button: it goes only as far right, keeping its height.
  ASSERT_TRUE(l.MoveToward(TouchControl::HitLeft, {1560, 420}, kMin));
  EXPECT_FLOAT_EQ(l.place(TouchControl::HitLeft).centre.x, 1560);
  EXPECT_FLOAT_EQ(l.place(TouchControl::HitLeft).centre.y, 250);
  // Straight onto it, where neither axis alone is free: it stays.
  const auto up = l.place(TouchControl::HitUp);
  const auto before = l.place(TouchControl::HitLeft);
  EXPECT_FALSE(l.TryPlace(TouchControl::HitLeft, {up.centre, before.size}, kMin));
  EXPECT_FLOAT_EQ(l.place(TouchControl::HitLeft).centre.x, before.centre.x);
  EXPECT_EQ(l.Check(kMin), "");
}

TEST(TouchLayoutEditing, ResizingStopsAtTheMinimumAndAtNeighbours) {
  TouchLayout l = TouchLayout::Default(TouchLayoutKind::OnePlayer, kMin);
  ASSERT_TRUE(l.ResizeToward(TouchControl::HitUp, 1, kMin));
  EXPECT_FLOAT_EQ(l.place(TouchControl::HitUp).size, kMin);
  // With room all round, growing stops at the largest size; among neighbours, where the
  // nearest one begins (the right button's edge, 233.45 px from the up button's centre).
  ASSERT_TRUE(l.ResizeToward(TouchControl::Stick, 2000, kMin));
  EXPECT_FLOAT_EQ(l.place(TouchControl::Stick).size, TouchLayout::kMaxSize);
  ASSERT_TRUE(l.ResizeToward(TouchControl::HitUp, 2000, kMin));
  EXPECT_NEAR(l.place(TouchControl::HitUp).size, 2 * 233.45f - 176, 0.5f);
  EXPECT_EQ(l.Check(kMin), "");
}

TEST(TouchLayoutEditing, MirrorForTheLeftHand) {
  for (TouchLayoutKind kind : kKinds) {
    TouchLayout l = TouchLayout::Default(kind, kMin);
    const float w = l.regionSize().x;
    ASSERT_LT(l.place(TouchControl::Stick).centre.x, w / 2);
    l.Mirror();
    EXPECT_GT(l.place(TouchControl::Stick).centre.x, w / 2);
    EXPECT_LT(l.place(TouchControl::HitUp).centre.x, w / 2);
    EXPECT_TRUE(l.mirrored);
    EXPECT_EQ(l.Check(kMin), "");
    l.Mirror();
    EXPECT_TRUE(SamePlaces(l, TouchLayout::Default(kind, kMin)));
  }
}

}  // namespace
}  // namespace cc
