// Sliders: the value, its notifications, dragging, and the fill and handle following it.
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "ui_fixture.h"

namespace cc::test {
namespace {

// The objects are built by member initialisers, which run in declaration order after those of
// UiFixture. So canvas exists before go, and go before slider and track; moving a field up would
// use a pointer that is not set yet.
class SliderTest : public UiFixture {
 protected:
  GameObject* go = Widget("Volume", canvas, {500, 500}, {400, 40});
  Slider* slider = go->AddComponent<Slider>();
  GameObject* track = Widget("Track", go, {0, 0}, {400, 40});
  GameObject* fill = world->CreateObject("Fill", track);
  GameObject* handle = world->CreateObject("Handle", track);
  UiProbe* probe = world->CreateObject("Probe")->AddComponent<UiProbe>();

  void SetUp() override {
    go->AddComponent<Image>();
    for (GameObject* g : {fill, handle}) {
      auto* rt = g->AddComponent<RectTransform>();
      // With no size of its own, the fill takes its width from its anchors: 400 when it spans the
      // whole track.
      rt->sizeDelta = {0, 0};
      g->AddComponent<Image>();
    }
    handle->GetComponent<RectTransform>()->sizeDelta = {20, 40};
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    slider->AddListener(*probe, "Value");
    Frame();
  }
};

TEST_F(SliderTest, SetValueNotifiesOnlyRealChanges) {
  std::vector<float> heard;
  slider->AddListener([&](float v) { heard.push_back(v); });
  slider->SetValue(0.25f);
  slider->SetValue(0.25f);
  slider->SetValueWithoutNotify(0.5f);
  slider->value = 0.75f;  // a plain write is silent too
  // The silent writes left 0.75, so 0.125 is a real change and is heard.
  slider->SetValue(0.125f);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Value:" + std::to_string(0.25f),
                                                    "Value:" + std::to_string(0.125f)}));
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.125f}));
  slider->RemoveListener(*probe, "Value");
  // The lambda is still attached; only the probe's count must stay at 2.
  slider->SetValue(0.9f);
  EXPECT_EQ(probe->calls.size(), 2u);
}

TEST_F(SliderTest, ValuesAreKeptInRange) {
  const struct {
    float min, max;
    bool whole;
    float set, expected;
  } cases[] = {
      {0, 1, false, 1.5f, 1}, {0, 1, false, -2, 0}, {0, 10, true, 3.4f, 3},
      {0, 10, true, 3.6f, 4}, {5, 10, false, 0, 5}, {0, 100, false, 42.5f, 42.5f},
  };
  for (const auto& c : cases) {
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    // Starts each case just off the minimum, so SetValue has to do the work: setting 0 in 5..10
    // must move 5.001 to 5.
    slider->SetValueWithoutNotify(c.min + 0.001f);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value, c.expected) << c.set << " in " << c.min << ".." << c.max;
  }
}

TEST_F(SliderTest, DraggingSetsTheValueAndMovesFillAndHandle) {
  // The track begins at x = 500 and is 400 wide: (600 - 500) / 400 = 0.25.
  Down(0, {600, 520});  // a quarter along the track
  Frame();
  EXPECT_FLOAT_EQ(slider->value, 0.25f);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.25f);
  const Rect h = handle->GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(h.x + h.width / 2, 600, 0.01f) << "the handle sits on the value";
  MoveTo(0, {2000, 0});  // far past the end, and off the slider
  Frame();
  EXPECT_FLOAT_EQ(slider->value, 1);
  Up(0, {2000, 0});
  Frame();
  // The press gave 0.25 and the drag 1; releasing at the same point changes nothing.
  EXPECT_EQ(probe->calls.size(), 2u) << "one notification per change";
  const Rect f = fill->GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(f.width, 400, 0.01f) << "full";

  slider->interactable = false;
  // If the slider still reacted, this tap would set (520 - 500) / 400 = 0.05.
  Tap(0, {520, 520});
  EXPECT_FLOAT_EQ(slider->value, 1) << "not interactable";
}

TEST_F(SliderTest, ReversedDirection) {
  slider->direction = SliderDirection::RightToLeft;
  Down(0, {600, 520});
  Frame();
  EXPECT_FLOAT_EQ(slider->value, 0.75f);
  auto* f = fill->GetComponent<RectTransform>();
  // The fill now grows from the right edge, so its left anchor moves: 1 - 0.75 = 0.25.
  EXPECT_FLOAT_EQ(f->anchorMin.x, 0.25f);
  EXPECT_FLOAT_EQ(f->anchorMax.x, 1);
}

}  // namespace
}  // namespace cc::test
