/*
 * Checks where a scroll view stands after a page opens, how a glide ends and how a pager steps
 * through its pages. Objects are created inactive, given their fields and then activated, so their
 * creation hooks find them complete. The tests then run frames or game time and read back the
 * view, the preferences and the log. Stored preferences go in first, then MakeView, then
 * MakeOpener, which copies the view pointer. The pager tests need no view, since they look at
 * which page objects are active.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "shell/log_value.h"
#include "shell/page_opener.h"
#include "shell/scroller.h"
#include "shell/shell_fixture.h"

namespace cc::test {
namespace {

class ScrollTest : public ShellFixture {
 protected:
  // Runs after the base constructor, so the world already exists when the canvas is created in it.
  GameObject* canvas = Canvas();
  ScrollView* view = nullptr;

  // A 400×400 view over 1600×1600 content, both scroll axes, starting in the middle.
  void MakeView() {
    GameObject* v = world->CreateObject("View", canvas);
    v->AddComponent<RectTransform>()->sizeDelta = {400, 400};
    view = v->AddComponent<ScrollView>();
    view->inertia = false;
    auto* content = world->CreateObject("Content", v)->AddComponent<RectTransform>();
    content->sizeDelta = {1600, 1600};
    view->content = content;
    ui.ApplyLayout();
  }
  // MakeView must have run, or the opener is handed a null view. One argument sets both vertical
  // flags, so an opener here is wholly vertical or wholly horizontal.
  PageOpener* MakeOpener(bool vertical, std::vector<CampaignPageScrollValue> campaigns = {},
                         std::string pageKey = "") {
    GameObject* g = Inactive("Opener");
    auto* p = g->AddComponent<PageOpener>();
    p->scrollRect = view;
    p->isDuelSelectorMenuScroller = vertical;
    p->isVerticalScroll = vertical;
    p->campaignKey = std::move(campaigns);
    p->pageKey = std::move(pageKey);
    Activate(g);
    return p;
  }
  static CampaignPageScrollValue Campaign(const char* key, float value) {
    CampaignPageScrollValue c;
    c.lastLevelKey = key;
    c.scrollValue = value;
    return c;
  }
};

// `reached` lists the level keys stored as 1 before the page opens, and `position` is the
// normalized horizontal position expected afterwards.
struct HorizontalCase {
  const char* name;
  std::vector<const char*> reached;
  float position;
};
class HorizontalRestoreTest : public ScrollTest,
                              public ::testing::WithParamInterface<HorizontalCase> {};

TEST_P(HorizontalRestoreTest, OpensAtTheFurthestCampaignReachedAfterThreeFrames) {
  const HorizontalCase& c = GetParam();
  for (const char* key : c.reached) world->prefs().SetInt(key, 1);
  MakeView();
  LogCapture log;
  MakeOpener(false, {Campaign("level0", 0.1f), Campaign("level10", 0.4f), Campaign("level20", 0.7f),
                     Campaign("level30", 0.9f)});
  // The view still stands at its middle, 0.5, after two frames and moves on the third. A restore
  // that came earlier or later would fail one of the two position checks.
  Frames(2);
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.5f, 1e-3f);  // not yet
  Frames(1);
  EXPECT_NEAR(view->horizontalNormalizedPosition(), c.position, 1e-3f);
  // The stream prints 0.4f as "0.4" and 0 as "0", so the expected line follows default float
  // formatting.
  std::ostringstream line;
  line << "Set horizontal scroll to: " << c.position;
  EXPECT_EQ(log.Count(line.str()), 1);
  // Here only the start of the line is counted, so a second restore to any other position would be
  // noticed too.
  Frames(5);
  EXPECT_EQ(log.Count("Set horizontal scroll to: "), 1);  // once per opening
}

// The gap case leaves level20 unset and still expects 0.9 from level30, so the search can't stop
// at the first unreached campaign. With nothing reached the result is 0, not the 0.1 of the first
// campaign.
INSTANTIATE_TEST_SUITE_P(
    Table, HorizontalRestoreTest,
    ::testing::Values(HorizontalCase{"NothingReachedOpensAtTheLeftEnd", {}, 0},
                      HorizontalCase{
                          "LastReachedWinsOverAGap", {"level0", "level10", "level30"}, 0.9f},
                      HorizontalCase{"SecondCampaign", {"level0", "level10"}, 0.4f}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards against comparing the stored flag with exactly 1.
TEST_F(ScrollTest, AlevelFlagOfTwoStillCountsAsReached) {
  world->prefs().SetInt("level10", 2);
  MakeView();
  MakeOpener(false, {Campaign("level10", 0.4f)});
  Frames(3);
  EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.4f, 1e-3f);
}

// `stored` says whether 0.25 is saved under DuelPage before opening. A vertical position of 1 is
// the top, the fallback when the page has no saved value.
struct VerticalCase {
  const char* name;
  const char* pageKey;
  bool stored;
  float position;
};
class VerticalRestoreTest : public ScrollTest,
                            public ::testing::WithParamInterface<VerticalCase> {};

TEST_P(VerticalRestoreTest, RestoresTheSavedPositionOrTheTop) {
  const VerticalCase& c = GetParam();
  if (c.stored) world->prefs().SetFloat("DuelPage", 0.25f);
  MakeView();
  LogCapture log;
  PageOpener* p = MakeOpener(true, {}, c.pageKey);
  Frames(3);
  EXPECT_NEAR(view->verticalNormalizedPosition(), c.position, 1e-3f);
  // The opener's own target has to agree with the view, so both are checked.
  EXPECT_FLOAT_EQ(p->targetValue, c.position);
  std::ostringstream line;
  line << "Set vertical scroll to: " << c.position;
  EXPECT_EQ(log.Count(line.str()), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, VerticalRestoreTest,
                         ::testing::Values(VerticalCase{"Saved", "DuelPage", true, 0.25f},
                                           VerticalCase{"NeverSaved", "DuelPage", false, 1},
                                           VerticalCase{"EmptyKey", "", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The value is readable straight after the call, with no frame run in between.
TEST_F(ScrollTest, SavedPositionIsWrittenUnderThePageKey) {
  MakeView();
  PageOpener* p = MakeOpener(true, {}, "DuelPage");
  p->ChangeSavedScrollValue(0.6f);
  EXPECT_FLOAT_EQ(world->prefs().GetFloat("DuelPage"), 0.6f);
}

// The second call comes 0.3 s into the glide. By the end of the next run 0.52 s have passed since
// the first call but only 0.22 s since the second, so the glide has stopped only if the later call
// did not restart the half second.
TEST_F(ScrollTest, GlideStopsHalfASecondAfterTheFirstOfTwoCalls) {
  MakeView();
  PageOpener* p = MakeOpener(false);
  // Lets the three-frame restore finish first, so it can't move the view during the glide.
  Frames(4);
  LogCapture log;
  p->ChangeScrollValue(0.3f);
  test::Run(*world, 0.3);
  p->ChangeScrollValue(0.3f);
  const float during = view->horizontalNormalizedPosition();
  EXPECT_LT(during, 0.5f);  // moving towards 0.3
  test::Run(*world, 0.22);
  EXPECT_FALSE(p->isFastScrolling);
  EXPECT_EQ(log.Count("Scrolling Stopped"), 1);
  const float stopped = view->horizontalNormalizedPosition();
  // A further 0.1 s must leave the position unchanged, which shows that the movement itself ended
  // and not just the flag.
  test::Run(*world, 0.1);
  EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), stopped);
}

// Activation alone fills the label, with two decimals and before any frame. After two frames
// ChangeValue refreshes it, and the view then reads 1.
TEST_F(ScrollTest, LogValueShowsThePositionBeforeTheResetThenTheTop) {
  MakeView();
  view->SetVerticalNormalizedPosition(0.3f);
  ui.ApplyLayout();
  GameObject* g = Inactive("Logger");
  auto* lv = g->AddComponent<LogValue>();
  lv->scrollRect = view;
  lv->valueText = world->CreateObject("Label", canvas)->AddComponent<Text>();
  Activate(g);
  EXPECT_EQ(lv->valueText->text, "0.30");
  Frames(2);
  lv->ChangeValue();
  EXPECT_EQ(lv->valueText->text, "1.00");
}

class ScrollerTest : public ScrollTest {
 protected:
  Scroller* scroller = nullptr;
  Button* up = nullptr;
  Button* down = nullptr;
  Text* label = nullptr;
  std::vector<GameObject*> pages;

  // Call once per test, because pages are appended to the list. Their order in it is the paging
  // order.
  void MakeScroller(int pageCount) {
    for (int i = 0; i < pageCount; ++i)
      pages.push_back(world->CreateObject("Page" + std::to_string(i), canvas));
    up = world->CreateObject("Up", canvas)->AddComponent<Button>();
    down = world->CreateObject("Down", canvas)->AddComponent<Button>();
    label = world->CreateObject("Number", canvas)->AddComponent<Text>();
    GameObject* g = Inactive("Pages");
    scroller = g->AddComponent<Scroller>();
    for (GameObject* p : pages) scroller->scrollPage.emplace_back(p);
    scroller->upButton = up;
    scroller->downButton = down;
    scroller->pageText = label;
    Activate(g);
  }
  // Returns the index of the page shown, or -2 unless exactly one is active. With pages 0 and 2
  // both active the count is 2 and the result -2, so comparing with a real index also proves that
  // the other pages are hidden.
  int ShownPage() const {
    int shown = -1, count = 0;
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i]->activeSelf()) shown = static_cast<int>(i), ++count;
    return count == 1 ? shown : -2;
  }
};

// The label counts from 1 while the index counts from 0. The down button stays interactable, so
// ScrollDown itself has to hold the index at 0, and it logs one line.
TEST_F(ScrollerTest, SinglePageDisablesUpAndLeavesDownAsAuthored) {
  MakeScroller(1);
  EXPECT_FALSE(up->interactable);
  EXPECT_TRUE(down->interactable);
  EXPECT_EQ(ShownPage(), 0);
  EXPECT_EQ(label->text, "1");
  LogCapture log;
  scroller->ScrollDown();  // the authored button let it through: kept on the page
  EXPECT_EQ(scroller->index, 0);
  EXPECT_EQ(ShownPage(), 0);
  EXPECT_EQ(log.lines().size(), 1u);
}

// Walks the indices 0, 1, 2, 1, 0. A button turns off on reaching its end of the list and has to
// come back on after one step away from it.
TEST_F(ScrollerTest, PagesStepWithinTheListAndTheButtonsFollow) {
  MakeScroller(3);
  scroller->ScrollDown();
  EXPECT_TRUE(up->interactable);
  EXPECT_TRUE(down->interactable);
  scroller->ScrollDown();
  EXPECT_FALSE(down->interactable);
  EXPECT_EQ(ShownPage(), 2);
  EXPECT_EQ(label->text, "3");
  scroller->ScrollUp();
  EXPECT_TRUE(down->interactable);
  EXPECT_EQ(ShownPage(), 1);
  EXPECT_EQ(label->text, "2");
  scroller->ScrollUp();
  EXPECT_FALSE(up->interactable);
  EXPECT_EQ(ShownPage(), 0);
}

}  // namespace
}  // namespace cc::test
