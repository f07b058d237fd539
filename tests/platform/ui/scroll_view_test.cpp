// Scroll views: normalised positions, value-changed notifications, dragging with inertia and
// the limits at both ends.
#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui_fixture.h"

namespace cc::test {
namespace {

// A 400×400 view at (100, 100) over a 400×1200 list that starts at the top.
class ScrollViewTest : public UiFixture {
 protected:
  // Fields are initialised in declaration order, and each one here uses an earlier one: the view
  // carries the ScrollView and is the content's parent, and crt is the content's RectTransform.
  // Reordering them would read a pointer before it is set.
  GameObject* view = Widget("Scroll", canvas, {100, 100}, {400, 400});
  ScrollView* scroll = view->AddComponent<ScrollView>();
  GameObject* content = world->CreateObject("Content", view);
  RectTransform* crt = content->AddComponent<RectTransform>();
  UiProbe* probe = world->CreateObject("Probe")->AddComponent<UiProbe>();

  void SetUp() override {
    view->AddComponent<Image>();
    // The list is pinned to the view's top edge and stretches across its width, so a sizeDelta of
    // 0 means 400 wide. With the pivot at the top, anchoredPosition.y is the distance scrolled,
    // from 0 at the top to 1200 - 400 = 800 at the bottom.
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, 1200};
    scroll->content = crt;
    scroll->horizontal = false;
    scroll->AddListener(*probe, "Value");
    Frame();
  }
  GameObject* Item(const std::string& name, float yFromTop) {
    GameObject* g = world->CreateObject(name, content);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    // y points up, so a distance down from the list's top edge becomes a negative position.
    rt->anchoredPosition = {0, -yFromTop};
    rt->sizeDelta = {400, 100};
    g->AddComponent<Image>();
    return g;
  }
};

TEST_F(ScrollViewTest, NormalisedPositionsReadAndSet) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "1 is the top";
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 800);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  // The position runs against the scroll distance: 0.25 means (1 - 0.25) × 800 = 600 pixels
  // scrolled from the top.
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 600);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
  EXPECT_TRUE(probe->calls.empty()) << "notifications come in the late tick";
  Frame();
  // Two positions were set before the frame, but a single call arrives, carrying the last value.
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Value:" + std::to_string(0.25f)});
  Frame(3);
  EXPECT_EQ(probe->calls.size(), 1u) << "no change, no notification";
}

TEST_F(ScrollViewTest, HorizontalPositionsRoundTrip) {
  // The content is turned into a strip pinned to the left edge, 2000 wide in a 400 view, which
  // leaves 1600 to scroll. Scrolling right moves it left, so position 0.3 is x = -480.
  crt->anchorMin = {0, 0};
  crt->anchorMax = {0, 1};
  crt->pivot = {0, 0.5f};
  crt->sizeDelta = {2000, 0};
  scroll->horizontal = true;
  scroll->vertical = false;
  const float cases[] = {0, 0.3f, 0.5f, 1};
  for (float v : cases) {
    scroll->SetHorizontalNormalizedPosition(v);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), v, 1e-5f);
    EXPECT_NEAR(crt->anchoredPosition.x, -1600 * v, 0.01f);
  }
}

TEST_F(ScrollViewTest, DraggingAnItemScrollsWithoutClickingIt) {
  // The item starts 150 below the view's top edge at 500, so it covers y 250 to 350 and the press
  // at 300 lands on it.
  GameObject* item = Item("Item", 150);
  auto* button = item->AddComponent<Button>();
  button->onClick.push_back(UiBinding::To(*probe, "Hit"));
  auto* itemProbe = item->AddComponent<UiProbe>();
  Down(0, {300, 300});
  Frame();
  EXPECT_EQ(itemProbe->downs, 1);
  MoveTo(0, {300, 305});  // within the threshold: still a press
  Frame();
  EXPECT_FALSE(scroll->dragging());
  MoveTo(0, {300, 500});
  Frame();
  EXPECT_TRUE(scroll->dragging());
  EXPECT_EQ(itemProbe->ups, 1) << "the view took the touch over";
  // The list moves by the whole 200 pixels since the press, including the few spent below the drag
  // threshold.
  EXPECT_NEAR(crt->anchoredPosition.y, 200, 0.01f) << "the list follows the finger";
  Up(0, {300, 500});
  Frame();
  // The recorder also collects the scroll notifications, so the list is searched for the click
  // instead of being expected to be empty.
  for (const auto& c : probe->calls) EXPECT_NE(c, "Hit");
  EXPECT_EQ(itemProbe->ups, 1);
}

TEST_F(ScrollViewTest, AFlungListGlidesAndSlowsDown) {
  Down(0, {300, 150});
  Frame();
  // The finger moves 40 pixels in each of five frames, so the view has a steady speed to carry on
  // with at release. Jumping the 200 pixels in one move would not give that.
  for (int i = 1; i <= 5; ++i) {
    MoveTo(0, {300, 150 + 40.f * i});
    Frame();
  }
  Up(0, {300, 350});
  Frame();
  const float released = crt->anchoredPosition.y;
  const float v0 = scroll->velocity().y;
  EXPECT_GT(v0, 100) << "moving up at release";
  Frame(10);
  EXPECT_GT(crt->anchoredPosition.y, released) << "it glides on";
  EXPECT_LT(scroll->velocity().y, v0) << "slowing down";
  // The velocity must reach exactly zero and not just become small, so that a list at rest stops
  // moving and sending changes.
  Frame(600);
  EXPECT_EQ(scroll->velocity(), Vec2(0, 0)) << "and stops";
  EXPECT_LE(crt->anchoredPosition.y, 800.01f) << "within the list";
}

// The list is already at its top, so pulling down by 200 pixels goes past the end. It follows with
// resistance, between 0 and -200, and once released is drawn back to 0.
TEST_F(ScrollViewTest, BeyondAnEndTheListStretchesAndSpringsBack) {
  Down(0, {300, 400});
  Frame();
  MoveTo(0, {300, 200});  // pulling the top of the list down into the view
  Frame();
  const float stretched = crt->anchoredPosition.y;
  EXPECT_LT(stretched, 0);
  EXPECT_GT(stretched, -200) << "less than the finger moved";
  Up(0, {300, 200});
  Frame(120);
  EXPECT_NEAR(crt->anchoredPosition.y, 0, 0.5f) << "back at the top";
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(ScrollViewTest, ClampedListsStopAtTheEnd) {
  scroll->movementType = ScrollMovement::Clamped;
  Down(0, {300, 400});
  Frame();
  MoveTo(0, {300, 200});
  Frame();
  // The same pull as in the stretching case leaves the list exactly at its end, during the drag
  // and not just after release.
  EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 0);
  Up(0, {300, 200});
  Frame();
}

TEST_F(ScrollViewTest, ItemsOutsideTheViewportTakeNoTouches) {
  // The item's top is at 500 - 350 = 150 and its bottom at 50, while the view ends at 100. The
  // lower half is therefore outside, and y = 60 lies in the item's rectangle but not in the view.
  GameObject* below = Item("Below", 350);  // half out of the view at the bottom
  below->AddComponent<UiProbe>();
  Frame();
  const Rect r = below->GetComponent<RectTransform>()->screenRect();
  ASSERT_LT(r.y, 100);
  EXPECT_NE(ui.PressTarget({300, r.y + 10}), below) << "cut off by the viewport";
  EXPECT_EQ(ui.PressTarget({300, 120}), below) << "the visible part";
  // Scrolling by 300 lifts the item's bottom from 50 to 350, so the same spot near its lower edge
  // is now at 360, inside the view.
  crt->anchoredPosition.y = 300;
  Frame();
  const Rect r2 = below->GetComponent<RectTransform>()->screenRect();
  EXPECT_EQ(ui.PressTarget({300, r2.y + 10}), below) << "scrolled into view";
}

}  // namespace
}  // namespace cc::test
