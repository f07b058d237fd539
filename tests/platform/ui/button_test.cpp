// Buttons: the colour set by state, the fade between states, and clicks.
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace cc::test {
namespace {

// Drives one button through mouse, touch and code, and checks its state, the tint it puts on its
// image, and the clicks that reach a UiProbe through onClick. The fixture builds the widget in its
// member initialisers, so their order matters: the object must exist before its components. SetUp
// then gives the states distinct colours, turns fading off so that one frame is enough to show a
// new state, and runs a frame to settle. Tests about fading set their own duration.
class ButtonTest : public UiFixture {
 protected:
  GameObject* go = Widget("Button", canvas, {800, 400}, {300, 100});
  Image* image = go->AddComponent<Image>();
  Button* button = go->AddComponent<Button>();
  UiProbe* probe = world->CreateObject("Probe")->AddComponent<UiProbe>();
  // The button covers x 800 to 1100 and y 400 to 500, so this is its centre.
  const Vec2 inside{950, 450};
  const Vec2 outside{100, 100};

  void SetUp() override {
    button->normalColor = {1, 0, 0, 1};
    button->highlightedColor = {0, 1, 0, 1};
    button->pressedColor = {0, 0, 1, 1};
    button->selectedColor = {1, 1, 0, 1};
    button->disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    button->fadeDuration = 0;
    button->onClick.push_back(UiBinding::To(*probe, "Hit"));
    Frame();
  }
};

// Compares by channel with a small tolerance, since tints come out of float arithmetic.
void ExpectColor(const Color& c, const Color& e, const std::string& what) {
  EXPECT_NEAR(c.r, e.r, 1e-4f) << what;
  EXPECT_NEAR(c.g, e.g, 1e-4f) << what;
  EXPECT_NEAR(c.b, e.b, 1e-4f) << what;
  EXPECT_NEAR(c.a, e.a, 1e-4f) << what;
}

TEST_F(ButtonTest, EachStateShowsItsColour) {
  ExpectColor(image->tint(), {1, 0, 0, 1}, "normal at the start");
  EXPECT_EQ(button->state(), ButtonState::Normal);

  input.FeedMouseMove(inside);
  Frame();
  EXPECT_EQ(button->state(), ButtonState::Highlighted) << "the mouse hovers";
  ExpectColor(image->tint(), {0, 1, 0, 1}, "highlighted");

  input.FeedMouseButton(0, true, inside);
  Frame();
  EXPECT_EQ(button->state(), ButtonState::Pressed);
  ExpectColor(image->tint(), {0, 0, 1, 1}, "pressed");

  input.FeedMouseMove(outside);
  Frame();
  EXPECT_EQ(button->state(), ButtonState::Selected) << "held but dragged off";

  // The release comes before the move back, so the pointer returns with nothing held and must not
  // complete a click.
  input.FeedMouseButton(0, false, outside);
  input.FeedMouseMove(inside);
  Frame();
  Frame();
  EXPECT_EQ(button->state(), ButtonState::Selected) << "the last pressed stays selected";
  ExpectColor(image->tint(), {1, 1, 0, 1}, "selected");
  EXPECT_TRUE(probe->calls.empty()) << "released off the button: no click";

  // The mouse was last fed at the inside point, so once the selection is gone the hover shows
  // again.
  Tap(0, outside);
  Frame();
  EXPECT_EQ(button->state(), ButtonState::Highlighted) << "a press elsewhere deselects";

  button->interactable = false;
  Frame();
  EXPECT_EQ(button->state(), ButtonState::Disabled);
  ExpectColor(image->tint(), {0.5f, 0.5f, 0.5f, 0.5f}, "disabled");
  ExpectColor(image->drawColor(), {0.5f, 0.5f, 0.5f, 0.5f}, "tint times the white image");
}

TEST_F(ButtonTest, TheMultiplierScalesTheStateColourAndDrawingClamps) {
  // Doubling gives 0.8, 1.2, 0.4 and alpha 1. The tint keeps the 1.2; clamping happens after
  // multiplying by the image's colour, where blue becomes 0.4 × 0.5 = 0.2.
  button->normalColor = {0.4f, 0.6f, 0.2f, 0.5f};
  button->colorMultiplier = 2;
  image->color = {1, 1, 0.5f, 1};
  Frame();
  ExpectColor(image->tint(), {0.8f, 1.2f, 0.4f, 1}, "the tint");
  ExpectColor(image->drawColor(), {0.8f, 1, 0.2f, 1}, "drawn: colour × tint, clamped");
}

TEST_F(ButtonTest, StatesFadeOverTheFadeDurationInRealTime) {
  button->fadeDuration = 0.1f;
  world->SetTimeScale(0);  // a paused game's panels still fade
  Down(0, inside);
  Frame(3);  // 0.05 s
  ExpectColor(image->tint(), {0.5f, 0, 0.5f, 1}, "half-way from normal to pressed");
  Frame(3);
  ExpectColor(image->tint(), {0, 0, 1, 1}, "pressed after 0.1 s");
  Up(0, inside);
  // One frame is 1/60 s, a sixth of the 0.1 s fade, so blue has dropped from 1 to 5/6 on its way
  // to 0.
  Frame(1);
  EXPECT_NEAR(image->tint().b, 5.f / 6, 1e-3f) << "the fade to selected starts from where it is";
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Hit"});
}

TEST_F(ButtonTest, ATapThatStartsAndEndsOnTheButtonClicksIt) {
  Tap(0, inside);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Hit"});

  Down(0, inside);
  Frame();
  MoveTo(0, outside);
  Frame();
  Up(0, outside);
  Frame();
  EXPECT_EQ(probe->calls.size(), 1u) << "lifted elsewhere";

  // The reverse of the drag above: ending on the button is not enough, the press must start there
  // too.
  Down(0, outside);
  Frame();
  MoveTo(0, inside);
  Frame();
  Up(0, inside);
  Frame();
  EXPECT_EQ(probe->calls.size(), 1u) << "pressed elsewhere";

  button->interactable = false;
  Tap(0, inside);
  // Click() from code obeys interactable just as a tap does.
  button->Click();
  EXPECT_EQ(probe->calls.size(), 1u) << "not interactable";

  button->interactable = true;
  int heard = 0;
  // Listeners run beside the onClick bindings. The returned id is what removes this one, after
  // which a further click leaves heard at 1.
  const int id = button->AddListener([&] { ++heard; });
  button->Click();
  EXPECT_EQ(probe->calls.size(), 2u) << "Click() from code";
  EXPECT_EQ(heard, 1);
  button->RemoveListener(id);
  button->Click();
  EXPECT_EQ(heard, 1);
}

TEST_F(ButtonTest, ALabelOnTheButtonPressesTheButton) {
  GameObject* label = Widget("Label", go, {0, 0}, {300, 100});
  auto* text = label->AddComponent<Text>();
  text->text = "Play";
  // The label covers the whole button and can now take the hit itself, so the press has to pass up
  // to the parent.
  text->raycastTarget = true;
  Tap(0, inside);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Hit"});
}

TEST_F(ButtonTest, ADecorationWithABehaviourOfItsOwnStillPressesTheButton) {
  GameObject* hint = Widget("Hint", go, {0, 0}, {300, 100});
  hint->AddComponent<Image>();
  auto* hintProbe = hint->AddComponent<UiProbe>();  // a pulsing hint, say
  Tap(0, inside);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Hit"});
  // The probe on the hint must not swallow the press: it sees no down, and the button gets the
  // click.
  EXPECT_EQ(hintProbe->downs, 0);
}

TEST_F(ButtonTest, AHiddenButtonComesBackShowingItsState) {
  button->fadeDuration = 0.5f;
  Down(0, inside);
  // 40 frames are about 0.67 s, past the 0.5 s fade, so the button is fully in its pressed colour
  // when hidden.
  Frame(40);
  go->SetActive(false);
  Up(0, inside);
  Frame(2);
  go->SetActive(true);
  // One frame would cover just 1/30 of a fade, so matching the selected colour here proves that
  // showing the button skips it.
  Frame();
  ExpectColor(image->tint(), {1, 1, 0, 1}, "selected at once, not a fade from pressed");
}

}  // namespace
}  // namespace cc::test
