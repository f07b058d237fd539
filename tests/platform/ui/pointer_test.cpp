// Pointer routing: which widget a touch lands on, and that every touch stays with the widget
// it pressed.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/overlay.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace cc::test {
namespace {

using PointerTest = UiFixture;

// Each finger is tied to the object it pressed until it lifts, wherever it moves. Finger 0 presses
// the stick area and ends up over the button; finger 1 presses and releases on the button itself.
// Clicks must come from finger 1 alone, and the area must get its release even though finger 0
// lifts far outside it.
TEST_F(PointerTest, OneFingerHoldsTheStickAreaWhileAnotherPressesAButton) {
  GameObject* area = Widget("StickArea", canvas, {0, 0}, {600, 600});
  area->AddComponent<Image>()->color = Color::Clear();  // an invisible touch area
  auto* stick = area->AddComponent<UiProbe>();
  GameObject* knob = Widget("Knob", area, {250, 250}, {100, 100});
  knob->AddComponent<Image>();
  GameObject* attack = Widget("Attack", canvas, {1600, 100}, {200, 200});
  attack->AddComponent<Image>();
  auto* button = attack->AddComponent<Button>();
  // The recorder is a separate object outside the canvas, so it counts only what the button's
  // binding calls and never receives touches of its own.
  auto* hits = world->CreateObject("Hits")->AddComponent<UiProbe>();
  button->onClick.push_back(UiBinding::To(*hits, "Hit"));

  Down(0, {300, 300});  // on the knob: a plain image, so the area takes the press
  Frame();
  EXPECT_EQ(stick->downs, 1);
  EXPECT_EQ(stick->lastPointer, 0);
  EXPECT_EQ(ui.PressedBy(0), area);

  // The point is the centre of the button, which spans x 1600 to 1800 and y 100 to 300, so from
  // here on both fingers are at the same place and only their ids tell them apart.
  MoveTo(0, {1700, 200});  // dragged right across the button
  Frame();
  Down(1, {1700, 200});
  Frame();
  EXPECT_EQ(ui.PressedBy(1), attack);
  Up(1, {1700, 200});
  Frame();
  EXPECT_EQ(hits->calls.size(), 1u) << "the second finger clicked the button";
  EXPECT_EQ(stick->downs, 1);
  EXPECT_EQ(stick->ups, 0) << "the first finger still holds the stick";

  // A second full tap shows that the button is ready again while the other finger is still down.
  Tap(1, {1700, 200});
  EXPECT_EQ(hits->calls.size(), 2u) << "and again";

  Up(0, {1700, 200});
  Frame();
  EXPECT_EQ(stick->ups, 1) << "the stick's finger lifts on the button, the stick lets go";
  EXPECT_EQ(hits->calls.size(), 2u) << "a finger that pressed the stick never clicks the button";
  // Lifting the finger also clears its entry, so the id can be used for a new press.
  EXPECT_EQ(ui.PressedBy(0), nullptr);
}

// Frames with nobody touching leave the hit-test list for later; widgets that came and went
// meanwhile are never pressed, and the first touch after them lands on what is there now.
TEST_F(PointerTest, ATouchAfterQuietFramesPressesTheWidgetsThereNow) {
  GameObject* old = Widget("Old", canvas, {100, 100}, {200, 200});
  old->AddComponent<Image>();
  old->AddComponent<UiProbe>();
  Frame(3);
  // The replacement below takes exactly the same rectangle, so a stale hit-test list would answer
  // this spot with the destroyed object.
  world->Destroy(old);
  Frame(2);
  GameObject* now = Widget("Now", canvas, {100, 100}, {200, 200});
  now->AddComponent<Image>();
  auto* nowProbe = now->AddComponent<UiProbe>();
  Frame(2);
  Down(0, {150, 150});
  Frame();
  EXPECT_EQ(ui.PressedBy(0), now);
  EXPECT_EQ(nowProbe->downs, 1);
}

// Order is decided first by the canvas's sorting order and then by the hierarchy, where a widget's
// children come before its next sibling. On the main canvas that gives Back, Child, Front from
// bottom to top, so Front covers Child although Child is nested deeper.
TEST_F(PointerTest, TheTopmostWidgetThatTakesTouchesWins) {
  GameObject* back = Widget("Back", canvas, {0, 0}, {1000, 1000});
  back->AddComponent<Image>();
  back->AddComponent<UiProbe>();
  GameObject* front = Widget("Front", canvas, {0, 0}, {500, 500});  // a later sibling
  front->AddComponent<Image>();
  front->AddComponent<UiProbe>();
  GameObject* child = Widget("Child", back, {100, 100}, {100, 100});  // under Front
  child->AddComponent<Image>();
  child->AddComponent<UiProbe>();
  GameObject* top = MakeCanvas("Top", 5);
  GameObject* popup = Widget("Popup", top, {800, 800}, {100, 100});
  popup->AddComponent<Image>();
  popup->AddComponent<UiProbe>();
  GameObject* low = MakeCanvas("Low", -5);
  GameObject* under = Widget("Under", low, {800, 800}, {1000, 200});
  under->AddComponent<Image>();
  under->AddComponent<UiProbe>();

  // The points are chosen by overlap: (850, 850) lies in Back, Popup and Under at once, while
  // (1500, 850) is past Back's right edge at 1000 and inside Under alone.
  const struct {
    Vec2 at;
    GameObject* expected;
    const char* why;
  } cases[] = {
      {{150, 150}, front, "a later sibling draws over the earlier one and its children"},
      {{700, 700}, back, "only the back is there"},
      {{850, 850}, popup, "a canvas of a higher sorting order is on top"},
      {{1500, 850}, under, "a lower canvas still takes what nothing covers"},
      {{1800, 50}, nullptr, "nothing"},
  };
  for (const auto& c : cases) EXPECT_EQ(ui.PressTarget(c.at), c.expected) << c.why;

  // From here each change builds on the last and peels off one layer. No frame runs between a
  // change and the next query, so PressTarget must reflect the current state by itself.
  front->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(ui.PressTarget({150, 150}), child) << "a graphic without raycastTarget lets through";
  child->SetActive(false);
  EXPECT_EQ(ui.PressTarget({150, 150}), back) << "an inactive widget takes nothing";
  // With Popup's canvas off, the point still lies in both Back and Under; Back wins because
  // Under's canvas has sorting order -5.
  top->GetComponent<Canvas>()->enabled = false;
  EXPECT_EQ(ui.PressTarget({850, 850}), back) << "nor does a disabled canvas";
}

// A press goes to the object and not to one chosen component, so two probes on it each get the
// down, while the disabled third is passed over. The finger id 3 shows that the pointer's number
// is handed on unchanged.
TEST_F(PointerTest, PressAndReleaseReachEveryEnabledComponentOfTheObject) {
  GameObject* area = Widget("Area", canvas, {0, 0}, {200, 200});
  area->AddComponent<Image>();
  auto* a = area->AddComponent<UiProbe>();
  auto* b = area->AddComponent<UiProbe>();
  auto* off = area->AddComponent<UiProbe>();
  off->enabled = false;
  Tap(3, {50, 60});
  EXPECT_EQ(a->downs, 1);
  EXPECT_EQ(a->ups, 1);
  EXPECT_EQ(b->downs, 1);
  EXPECT_EQ(b->lastPointer, 3);
  EXPECT_EQ(off->downs, 0);
}

TEST_F(PointerTest, TheMouseIsATouchToo) {
  GameObject* area = Widget("Area", canvas, {0, 0}, {200, 200});
  area->AddComponent<Image>();
  auto* p = area->AddComponent<UiProbe>();
  // A mouse button feeds the same press and release path as a finger, under the reserved id
  // kMouseFingerId, so components need no mouse handling of their own.
  input.FeedMouseButton(0, true, {10, 10});
  Frame();
  EXPECT_EQ(p->downs, 1);
  EXPECT_EQ(p->lastPointer, Input::kMouseFingerId);
  input.FeedMouseButton(0, false, {10, 10});
  Frame();
  EXPECT_EQ(p->ups, 1);
}

TEST_F(PointerTest, AShownOverlayTakesEveryTouch) {
  GameObject* area = Widget("Area", canvas, {0, 0}, {200, 200});
  area->AddComponent<Image>();
  auto* p = area->AddComponent<UiProbe>();
  auto* fader = world->CreateObject("Fader", canvas)->AddComponent<Overlay>();
  // A faint overlay blocks as fully as an opaque one: what matters is that it is shown, not how
  // dark it is.
  fader->opacity = 0.3f;
  Tap(0, {10, 10});
  EXPECT_EQ(p->downs, 0) << "during a fade nothing underneath is pressed";
  fader->Hide();
  EXPECT_FALSE(fader->shown());
  // The same tap at the same point now gets through, so it was the overlay that stopped the first
  // one.
  Tap(0, {10, 10});
  EXPECT_EQ(p->downs, 1);
}

TEST_F(PointerTest, AnOverlayOutsideAnyCanvasCoversEverything) {
  GameObject* area = Widget("Area", canvas, {0, 0}, {200, 200});
  area->AddComponent<Image>();
  auto* p = area->AddComponent<UiProbe>();
  // No RectTransform, canvas or opacity is set: a new overlay is shown by default and covers the
  // screen without a canvas to place it.
  world->CreateObject("Fader")->AddComponent<Overlay>();
  Tap(0, {10, 10});
  EXPECT_EQ(p->downs, 0);
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

// This test builds its own world instead of using the fixture, because the canvas and widgets must
// exist before UiSystem::Install. The install has to pick up objects already there, including a
// canvas that is disabled at that moment and switched on later.
TEST(UiSystemInstall, CanvasesMadeBeforeTheServiceAreServed) {
  auto world = MakeWorld();
  GameObject* canvas = world->CreateObject("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>()->enabled = false;
  GameObject* area = world->CreateObject("Area", canvas);
  // The default anchors and pivot centre the area, so at 200×200 it reaches 100 pixels to each
  // side of the middle, where the touch below lands.
  area->AddComponent<RectTransform>()->sizeDelta = {200, 200};
  area->AddComponent<Image>();
  auto* probe = area->AddComponent<UiProbe>();
  Input& input = Input::Install(*world);
  UiSystem& ui = UiSystem::Install(*world);
  EXPECT_EQ(ui.PressTarget({960, 540}), nullptr) << "a disabled canvas";
  canvas->GetComponent<Canvas>()->enabled = true;
  input.FeedTouch(0, TouchPhase::Began, {960, 540});
  world->Frame(1.f / 60.f);
  EXPECT_EQ(probe->downs, 1);
}

}  // namespace
}  // namespace cc::test
