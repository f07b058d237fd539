// Keyboard and gamepad navigation: where the focus goes, what presses it, what it may never
// reach (a widget under a panel), and who owns the keys in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace cc::test {
namespace {

// Feeds key, gamepad and pointer input to a small set of buttons and checks where the focus ends
// up and what gets clicked. Input is fed first and takes effect in the next Frame(), after which
// the tests read ui.selected(), ui.focusShown() and the list of clicked names. Selection and its
// display are separate states: a widget can be selected while no focus is shown. Later tests add
// panels, sliders, a scrolling list and play controls, each changing which widgets may take the
// focus or who gets the keys.
class NavigationTest : public UiFixture {
 protected:
  std::vector<std::string> clicks;

  // A column of three buttons, one to the right of the middle one and one lower right:
  //   Top
  //   Middle   Side
  //   Bottom
  //            Far
  GameObject* top = MakeButton("Top", canvas, {800, 700}, {300, 100});
  // These initialisers run while the fixture is being constructed, after the base class, whose
  // canvas they use. Their order is the sibling order on the canvas, and so the Tab order: Top,
  // Middle, Bottom, Side, Far. Reordering the fields would break the tests that name the first or
  // next widget.
  GameObject* middle = MakeButton("Middle", canvas, {800, 500}, {300, 100});
  GameObject* bottom = MakeButton("Bottom", canvas, {800, 300}, {300, 100});
  GameObject* side = MakeButton("Side", canvas, {1300, 480}, {200, 100});
  GameObject* far = MakeButton("Far", canvas, {1300, 100}, {200, 100});

  void SetUp() override {
    input.FeedGamepadConnected(0, true);
    Frame();
  }

  GameObject* MakeButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject* g = Widget(name, parent, at, size);
    g->AddComponent<Image>();
    // The name is captured by value because the listener outlives this call. Clicks are recorded
    // by name, so a test can check both which buttons fired and in what order.
    g->AddComponent<Button>()->AddListener([this, name] { clicks.push_back(name); });
    return g;
  }
  // A full-screen panel on a canvas above, its backdrop taking every touch, as the game's
  // pause and result panels are.
  GameObject* MakePanel() {
    // Sorting order 5 puts this canvas above the fixture's buttons, and the 1920×1080 image covers
    // all of them. Neither button is marked focusFirst, so by default the first in hierarchy
    // order, Yes, gets the focus.
    GameObject* c = MakeCanvas("PanelCanvas", 5);
    GameObject* panel = Widget("Panel", c, {0, 0}, {1920, 1080});
    panel->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    MakeButton("Yes", panel, {810, 600}, {300, 100});
    MakeButton("No", panel, {810, 400}, {300, 100});
    return panel;
  }
  // The press and the release need a frame each; fed together before one frame, the key would not
  // be seen as held. Two frames are also far too short to set off the repeat of a held direction.
  void Press(Key k) {
    input.FeedKey(k, true);
    Frame();
    input.FeedKey(k, false);
    Frame();
  }
  void Pad(GamepadButton b) {
    input.FeedGamepadButton(0, static_cast<int>(b), true);
    Frame();
    input.FeedGamepadButton(0, static_cast<int>(b), false);
    Frame();
  }
  // Reports the selected widget even when the focus is not shown, so tests about visibility also
  // check focusShown().
  std::string Focused() const {
    const GameObject* g = ui.selected();
    return g ? g->name : "(none)";
  }
};

TEST_F(NavigationTest, FirstKeyOnlyShowsTheFocusThenKeysMoveItToTheNearestWidget) {
  EXPECT_FALSE(ui.focusShown()) << "nothing shows before a key is used";
  Press(Key::DownArrow);
  EXPECT_EQ(Focused(), "Top") << "the first in hierarchy order, not moved down yet";
  EXPECT_TRUE(ui.focusShown());
  EXPECT_TRUE(clicks.empty());

  // Moves weigh direction and distance and do not need the widgets to line up: Side is lower right
  // of Top, yet Right from Top reaches it. Where nothing lies in the pressed direction, as above
  // Top or left of Bottom, the focus stays put.
  const struct {
    GameObject* from;
    Key key;
    const char* to;
  } moves[] = {
      {top, Key::DownArrow, "Middle"},  {middle, Key::DownArrow, "Bottom"},
      {bottom, Key::UpArrow, "Middle"}, {middle, Key::RightArrow, "Side"},
      {side, Key::LeftArrow, "Middle"}, {top, Key::RightArrow, "Side"},
      {side, Key::DownArrow, "Far"},    {far, Key::LeftArrow, "Bottom"},
      {top, Key::UpArrow, "Top"},       {bottom, Key::LeftArrow, "Bottom"},
  };
  for (const auto& m : moves) {
    // Setting the focus directly makes each row independent of where the previous one ended.
    ui.Focus(m.from);
    Press(m.key);
    EXPECT_EQ(Focused(), m.to) << m.from->name << " " << Input::KeyName(m.key);
  }
  // The pad's d-pad and left stick move the same way.
  ui.Focus(top);
  Pad(GamepadButton::DpadDown);
  EXPECT_EQ(Focused(), "Middle");
  // The stick is pushed for one frame and then centred, which counts as one step. Left at 0.9 it
  // would act as a held direction and could repeat.
  input.FeedGamepadAxis(0, static_cast<int>(GamepadAxis::LeftX), 0.9f);
  Frame();
  input.FeedGamepadAxis(0, static_cast<int>(GamepadAxis::LeftX), 0.f);
  Frame();
  EXPECT_EQ(Focused(), "Side");
  EXPECT_TRUE(clicks.empty()) << "moving never clicks";
}

TEST_F(NavigationTest, EnterSpaceAndPadAClickTheFocusedButtonWhichLooksPressedWhileHeld) {
  ui.Focus(middle);
  for (Key k : {Key::Enter, Key::Space, Key::KeypadEnter}) Press(k);
  Pad(GamepadButton::A);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Middle", "Middle", "Middle", "Middle"}));
  // The clicks were compared before this point, so this Enter is free to click too; only the
  // button's look is checked from here on.
  input.FeedKey(Key::Enter, true);
  Frame();
  EXPECT_EQ(middle->GetComponent<Button>()->state(), ButtonState::Pressed);
  input.FeedKey(Key::Enter, false);
  Frame();
  EXPECT_EQ(middle->GetComponent<Button>()->state(), ButtonState::Selected)
      << "the focus shows through the selected colour";
}

TEST_F(NavigationTest, TabWalksHierarchyOrderBothWaysAndWraps) {
  ui.Focus(top);
  std::vector<std::string> seen;
  // Five buttons need five presses to come back to the start, so the last entry proves the wrap
  // from Far to Top.
  for (int i = 0; i < 5; ++i) {
    Press(Key::Tab);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Middle", "Bottom", "Side", "Far", "Top"}));
  // Shift stays down while Tab is pressed and released. The focus is on Top again, so going back
  // one wraps to Far, the last in order.
  input.FeedKey(Key::LeftShift, true);
  Press(Key::Tab);
  EXPECT_EQ(Focused(), "Far") << "Shift+Tab goes back";
}

TEST_F(NavigationTest, ANamedNeighbourWinsWhileItCanTakeTheFocus) {
  auto* b = top->GetComponent<Button>();
  // Far is neither the nearest below Top nor in its column, so reaching it can only come from the
  // named neighbour. Without the name, Down would go to Middle.
  b->selectOnDown = far;
  b->selectOnRight = top;  // itself: ignored
  ui.Focus(top);
  Press(Key::DownArrow);
  EXPECT_EQ(Focused(), "Far");
  ui.Focus(top);
  Press(Key::RightArrow);
  EXPECT_EQ(Focused(), "Side");
  // The name on Top still points to Far, but a button that is not interactable cannot hold the
  // focus, so the choice falls back to the nearest widget below.
  far->GetComponent<Button>()->interactable = false;
  ui.Focus(top);
  Press(Key::DownArrow);
  EXPECT_EQ(Focused(), "Middle") << "a neighbour that cannot take the focus gives way";
}

TEST_F(NavigationTest, WidgetsThatCannotBePressedNeverTakeTheFocus) {
  middle->GetComponent<Button>()->interactable = false;
  // A button with nothing to press (an animation's trigger), and one under another canvas's
  // opaque card.
  Widget("Trigger", canvas, {800, 420}, {300, 60})->AddComponent<Button>();
  // The card spans x 1250 to 1550 and y 450 to 650, which covers all of Side at x 1300 to 1500 and
  // y 480 to 580. Its canvas has the higher sorting order, so a press there would hit the card.
  GameObject* cover = MakeCanvas("Cover", 3);
  Widget("Card", cover, {1250, 450}, {300, 200})->AddComponent<Image>();
  ui.Focus(top);
  Press(Key::DownArrow);
  EXPECT_EQ(Focused(), "Bottom");
  Press(Key::RightArrow);
  EXPECT_EQ(Focused(), "Far") << "Side is under the card";
  // Top, Bottom and Far remain, so six presses go round the Tab order twice and would meet any
  // widget wrongly left in it.
  for (int i = 0; i < 6; ++i) {
    Press(Key::Tab);
    EXPECT_NE(Focused(), "Middle");
    EXPECT_NE(Focused(), "Side");
    EXPECT_NE(Focused(), "Trigger");
  }
  // The focused widget switched off: the focus goes to the layer's first widget.
  ui.Focus(bottom);
  Frame();
  bottom->SetActive(false);
  Frame();
  EXPECT_EQ(Focused(), "Top");
}

TEST_F(NavigationTest, AnOpenPanelKeepsTheFocusAndGivesItBackWhenItCloses) {
  ui.Focus(middle);
  Frame();
  GameObject* panel = MakePanel();
  // The mark is set before the next frame, which is when the panel's arrival is noticed and its
  // first widget chosen. Without it the focus would go to Yes.
  panel->transform().Find("No")->gameObject().GetComponent<Button>()->focusFirst = true;
  Frame();
  EXPECT_EQ(Focused(), "No") << "the panel's marked first widget, at once";
  // The sequence pushes against every side of the panel and wraps with Tab, while the fixture's
  // five buttons lie underneath with widgets in those directions.
  for (Key k : {Key::UpArrow, Key::LeftArrow, Key::RightArrow, Key::UpArrow, Key::DownArrow,
                Key::DownArrow, Key::Tab, Key::Tab, Key::Tab}) {
    Press(k);
    EXPECT_TRUE(Focused() == "Yes" || Focused() == "No") << Focused();
  }
  // Up leads to Yes from either button, so this check does not depend on where the loop stopped.
  Pad(GamepadButton::DpadUp);
  EXPECT_EQ(Focused(), "Yes");
  Pad(GamepadButton::A);
  EXPECT_EQ(clicks, std::vector<std::string>{"Yes"});
  panel->SetActive(false);
  Frame();
  EXPECT_EQ(Focused(), "Middle") << "back where it was before the panel";
}

TEST_F(NavigationTest, APointerPressHidesTheFocusUntilAKeyIsUsed) {
  ui.Focus(top);
  Frame();
  // The point is inside Bottom, which spans x 800 to 1100 and y 300 to 400, while the focus was on
  // Top. The press both clicks and moves the selection.
  Tap(0, {900, 350});
  EXPECT_EQ(clicks, std::vector<std::string>{"Bottom"});
  EXPECT_FALSE(ui.focusShown());
  EXPECT_EQ(Focused(), "Bottom") << "the pressed button is selected";
  // A panel opening over a touch player's screen puts no focus on it.
  GameObject* panel = MakePanel();
  Frame();
  EXPECT_FALSE(ui.focusShown());
  panel->SetActive(false);
  Frame();
  // The panel came and went without taking the selection, so this key only brings the focus back
  // into view on Bottom; the next Up is the first to move it.
  Press(Key::UpArrow);
  EXPECT_EQ(Focused(), "Bottom") << "the first key shows the focus where the press left it";
  EXPECT_TRUE(ui.focusShown());
  Press(Key::UpArrow);
  EXPECT_EQ(Focused(), "Middle");
}

TEST_F(NavigationTest, AHeldDirectionRepeatsAfterAPause) {
  ui.Focus(top);
  // Five tall buttons stacked under the column, so there is room to repeat.
  for (int i = 0; i < 5; ++i)
    MakeButton("Low" + std::to_string(i), canvas, {600, 250 - 50.f * i}, {100, 40});
  input.FeedKey(Key::DownArrow, true);
  Frame();
  EXPECT_EQ(Focused(), "Middle");
  Frame(20);  // a third of a second: still the first step
  EXPECT_EQ(Focused(), "Middle");
  // One frame plus 20 is still inside the pause, and ten more are enough for exactly one repeat. A
  // shorter pause or a faster repeat would land further down than Bottom.
  Frame(10);
  EXPECT_EQ(Focused(), "Bottom") << "repeats after the pause";
  input.FeedKey(Key::DownArrow, false);
  Frame(60);
  EXPECT_EQ(Focused(), "Bottom") << "and stops on release";
}

// One row of the slider table: a key, the value it should leave and whether the slider keeps the
// focus. Keys along the slider's axis step the value by 1; keys across it leave the value alone
// and move the focus.
struct SliderCase {
  SliderDirection direction;
  bool wholeNumbers;
  Key key;
  float expected;  // from 5 in 0..10
  bool stays;      // the focus stays on the slider
};

class NavigationSliders : public NavigationTest,
                          public ::testing::WithParamInterface<SliderCase> {};

TEST_P(NavigationSliders, KeysAlongTheSliderChangeItsValueOthersMoveOn) {
  const SliderCase& c = GetParam();
  GameObject* g = Widget("Volume", canvas, {200, 500}, {400, 80});
  g->AddComponent<Image>();
  auto* s = g->AddComponent<Slider>();
  s->minValue = 0;
  s->maxValue = 10;
  s->wholeNumbers = c.wholeNumbers;
  s->direction = c.direction;
  // The fractional start shows that a step adds to the value without rounding it: 5.3 becomes 6.3,
  // not 6.
  s->value = c.wholeNumbers ? 5 : 5.3f;
  ui.Focus(g);
  Press(c.key);
  EXPECT_NEAR(s->value, c.expected, 1e-4f);
  EXPECT_EQ(Focused() == "Volume", c.stays) << Focused();
}

// A reversed direction flips the sign as well as the axis rule: Left raises a right-to-left slider
// from 5 to 6, and Up lowers a top-to-bottom one from 5 to 4. The last two rows press a key across
// the axis.
INSTANTIATE_TEST_SUITE_P(
    Table, NavigationSliders,
    ::testing::Values(SliderCase{SliderDirection::LeftToRight, false, Key::RightArrow, 6.3f, true},
                      SliderCase{SliderDirection::LeftToRight, true, Key::LeftArrow, 4, true},
                      SliderCase{SliderDirection::RightToLeft, true, Key::LeftArrow, 6, true},
                      SliderCase{SliderDirection::BottomToTop, true, Key::UpArrow, 6, true},
                      SliderCase{SliderDirection::TopToBottom, true, Key::UpArrow, 4, true},
                      SliderCase{SliderDirection::LeftToRight, true, Key::UpArrow, 5, false},
                      SliderCase{SliderDirection::BottomToTop, true, Key::RightArrow, 5, false}));

TEST_F(NavigationTest, FocusScrollsItsButtonIntoView) {
  // The fixture's buttons are switched off so that the first key shows the focus on Item0 and Tab
  // wraps within the list.
  for (GameObject* g : {top, middle, bottom, side, far}) g->SetActive(false);
  GameObject* view = Widget("List", canvas, {700, 200}, {500, 400});
  view->AddComponent<Image>();
  auto* sv = view->AddComponent<ScrollView>();
  sv->horizontal = false;
  GameObject* content = Widget("Content", view, {0, 0}, {500, 1300});
  auto* crt = content->GetComponent<RectTransform>();
  crt->anchorMin = crt->anchorMax = crt->pivot = {0, 1};
  crt->anchoredPosition = {0, 0};
  sv->content = crt;
  std::vector<GameObject*> items;
  for (int i = 0; i < 10; ++i) {
    GameObject* b = MakeButton("Item" + std::to_string(i), content, {50, 0}, {400, 100});
    auto* rt = b->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    // Items are 130 apart from the content's top edge, so the last one ends at 30 + 9 × 130 + 100
    // = 1300, the content's full height. The view shows 400, enough for items 0 to 2; item 3
    // starts at 420 and must be scrolled to.
    rt->anchoredPosition = {50, -30 - 130.f * i};
    items.push_back(b);
  }
  Frame();
  Press(Key::DownArrow);
  ASSERT_EQ(Focused(), "Item0");
  // The view itself does not move while its content scrolls, so its rectangle is read once and
  // reused for every item.
  const Rect v = view->GetComponent<RectTransform>()->screenRect();
  for (int i = 1; i < 10; ++i) {
    Press(Key::DownArrow);
    ASSERT_EQ(Focused(), "Item" + std::to_string(i)) << "scrolled-out items still take it";
    const Rect r = items[i]->GetComponent<RectTransform>()->screenRect();
    EXPECT_GE(r.y, v.y - 0.5f) << i;
    EXPECT_LE(r.y + r.height, v.y + v.height + 0.5f) << i;
  }
  Press(Key::Tab);
  EXPECT_EQ(Focused(), "Item0") << "wraps to the top";
  const Rect r = items[0]->GetComponent<RectTransform>()->screenRect();
  EXPECT_LE(r.y + r.height, v.y + v.height + 0.5f);
}

// A fight: its keyboard controls hold the arrows, Enter and the pad. Only a panel over the
// whole screen takes them, and what the panel used the fight does not see.
TEST_F(NavigationTest, PlayControlsKeepTheKeysUnlessAPanelIsUp) {
  // Stands in for the component that steers a fighter from the keys.
  auto* play = world->CreateObject("Fighter")->AddComponent<UiProbe>();
  ui.AddPlayControls(*play);
  const int a = static_cast<int>(GamepadButton::A), b = static_cast<int>(GamepadButton::B);
  for (Key k : {Key::DownArrow, Key::Tab, Key::Enter}) Press(k);
  Pad(GamepadButton::A);
  EXPECT_EQ(Focused(), "(none)");
  EXPECT_FALSE(ui.focusShown());
  EXPECT_TRUE(clicks.empty());
  // The same button means two things: in play it reaches the game as an ordinary button press, and
  // on a panel it becomes the back key and is hidden from the game.
  input.FeedGamepadButton(0, b, true);
  Frame();
  EXPECT_FALSE(input.backDown()) << "B strikes in play";
  EXPECT_TRUE(input.GetGamepadButtonDown(0, b));
  input.FeedGamepadButton(0, b, false);
  Frame();

  GameObject* panel = MakePanel();
  Frame();
  EXPECT_EQ(Focused(), "Yes") << "B was used: a pad player, so the panel takes the focus at once";
  // The button is checked while still held, one frame after going down, because that is the frame
  // in which GetGamepadButtonDown would report it to the fight.
  input.FeedGamepadButton(0, a, true);
  Frame();
  EXPECT_EQ(clicks, std::vector<std::string>{"Yes"});
  EXPECT_FALSE(input.GetGamepadButtonDown(0, a)) << "the click is not also a strike";
  input.FeedGamepadButton(0, a, false);
  input.FeedGamepadButton(0, b, true);
  Frame();
  EXPECT_TRUE(input.backDown()) << "B is the back key on the panel";
  EXPECT_FALSE(input.GetGamepadButtonDown(0, b));
  input.FeedGamepadButton(0, b, false);
  Frame();

  panel->SetActive(false);
  Frame();
  Press(Key::UpArrow);
  EXPECT_FALSE(ui.focusShown()) << "the panel closed: the keys are the fight's again";
  // The registration remains but the component is disabled, and that alone gives the keys back to
  // navigation.
  play->enabled = false;
  Press(Key::UpArrow);
  EXPECT_TRUE(ui.focusShown()) << "no play controls: the keys navigate";
}

// A player walking with the arrow as the fight ends: the panel takes the focus, but the arrow
// held since the fight does not step through it.
TEST_F(NavigationTest, AnArrowHeldFromPlayIntoAPanelDoesNotStepThroughIt) {
  auto* play = world->CreateObject("Fighter")->AddComponent<UiProbe>();
  ui.AddPlayControls(*play);
  // Escape moves nothing, but it marks the player as one who uses keys, which is why the panel
  // takes the focus at once instead of staying unfocused as it does after a touch.
  Press(Key::Escape);  // a key player
  input.FeedKey(Key::DownArrow, true);
  Frame(30);
  MakePanel();
  // Sixty frames are well past the repeat pause, so a held arrow that still counted would have
  // stepped from Yes to No by now.
  Frame(60);
  EXPECT_EQ(Focused(), "Yes");
  input.FeedKey(Key::DownArrow, false);
  Frame();
  Press(Key::DownArrow);
  EXPECT_EQ(Focused(), "No") << "a fresh press moves";
}

}  // namespace
}  // namespace cc::test
