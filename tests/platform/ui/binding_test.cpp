// Widget bindings: which argument an operation gets, bad bindings, and widgets loaded from
// scene content.
#include "platform/ui/ui_binding.h"

#include <gtest/gtest.h>

#include "platform/input/scripted_input.h"
#include "platform/internal/content_loader.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace cc::test {
namespace {

using BindingTest = UiFixture;

// Checks how a binding picks the value it hands to an operation, how it fails, and how it is built
// from scene text. Most tests point bindings at a UiProbe, whose calls list records operation and
// argument as one string, so a single comparison checks both. Bindings are invoked directly first;
// the later tests reach them through taps on widgets, where input must be followed by frames
// before the probe hears of it.
TEST_F(BindingTest, TheArgumentAnOperationGets) {
  auto* probe = world->CreateObject("Probe")->AddComponent<UiProbe>();
  // The four values differ in kind, so the recorded string shows which field was used. For
  // example, Count with no argument kind gives 7 from intValue, while Count with Float converts
  // 0.5 and gives 0.
  auto bind = [&](const char* op, BindingArgument arg) {
    UiBinding b = UiBinding::To(*probe, op);
    b.argument = arg;
    b.intValue = 7;
    b.floatValue = 0.5f;
    b.stringValue = "Menu";
    b.boolValue = true;
    return b;
  };
  const struct {
    const char* op;
    BindingArgument arg;
    OpArg sent;
    // With kind None, a sent value wins over the binding's own: Value gets 0.25, not 0.5. A stated
    // kind reverses that, and Float gives 0.5 although 0.25 was sent.
    std::string expected;
  } cases[] = {
      {"Hit", BindingArgument::None, {}, "Hit"},
      {"Hit", BindingArgument::String, {}, "Hit"},
      {"Named", BindingArgument::None, {}, "Named:Menu"},
      {"Count", BindingArgument::None, {}, "Count:7"},
      {"Value", BindingArgument::None, {}, "Value:" + std::to_string(0.5f)},
      {"Value", BindingArgument::None, OpArg(0.25f), "Value:" + std::to_string(0.25f)},
      {"Value", BindingArgument::Float, OpArg(0.25f), "Value:" + std::to_string(0.5f)},
      {"Value", BindingArgument::Int, {}, "Value:" + std::to_string(7.f)},
      {"Count", BindingArgument::Float, {}, "Count:0"},
  };
  for (const auto& c : cases) {
    probe->calls.clear();
    EXPECT_TRUE(bind(c.op, c.arg).Invoke(c.sent)) << c.expected;
    EXPECT_EQ(probe->calls, std::vector<std::string>{c.expected});
  }
}

TEST_F(BindingTest, BadOrDeadTargetsAreSkipped) {
  auto* probe = world->CreateObject("Probe")->AddComponent<UiProbe>();
  std::vector<UiBinding> list{UiBinding::To(*probe, "Fly"), UiBinding::To(*probe, "Hit")};
  // The capture has to exist before the first InvokeAll, because the bad operation is reported on
  // that call and not again.
  LogCapture log;
  UiBinding::InvokeAll(list);
  UiBinding::InvokeAll(list);
  EXPECT_EQ(log.Count("has no operation 'Fly'"), 1) << "reported once, not every click";
  EXPECT_TRUE(log.Contains("'Probe'"));
  EXPECT_EQ(probe->calls.size(), 2u) << "the good binding still runs";
  // The list still holds its bindings after their target is gone, so Invoke has to notice the dead
  // target and return false.
  world->Destroy(&probe->gameObject());
  Frame();
  EXPECT_FALSE(list[1].Invoke());
}

TEST_F(BindingTest, SetActiveShowsAndHidesTheTargetsObject) {
  GameObject* panel = world->CreateObject("Panel", canvas);
  auto* rt = panel->AddComponent<RectTransform>();
  // The target is a component, but SetActive acts on the object that owns it.
  UiBinding hide = UiBinding::To(*rt, "SetActive");
  hide.argument = BindingArgument::Bool;
  hide.boolValue = false;
  EXPECT_TRUE(hide.Invoke());
  EXPECT_FALSE(panel->activeSelf());
  // The copy keeps target, operation and argument kind, so changing boolValue is enough. It also
  // shows that a binding still reaches a target whose object is inactive.
  UiBinding show = hide;
  show.boolValue = true;
  show.Invoke();
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(BindingTest, WidgetsAndTheirBindingsLoadFromAScene) {
  // Anchors and pivots at zero make anchoredPosition the bottom-left corner: Play covers x 100 to
  // 300 and y 100 to 180, Volume x 500 to 900. The slider's binding states no argument, so it
  // passes on the slider's new value.
  const char* scene = R"({"objects": [
    {"name": "Probe", "components": [{"type": "UiProbe"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 2}],
     "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [100, 100], "sizeDelta": [200, 80]},
        {"type": "Image", "color": "#336699", "fillMethod": "horizontal", "fillAmount": 0.5},
        {"type": "Button", "pressedColor": [0.5, 0.5, 0.5], "fadeDuration": 0,
         "onClick": [{"target": {"ref": "Probe", "component": "UiProbe"}, "operation": "Named",
                      "argument": "string", "stringValue": "Menu"}]}]},
      {"name": "Volume", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [500, 100], "sizeDelta": [400, 40]},
        {"type": "Image"},
        {"type": "Slider", "value": 0.5,
         "onValueChanged": [{"target": {"ref": "Probe", "component": "UiProbe"},
                             "operation": "Value"}]}]}
    ]}
  ]})";
  std::vector<GameObject*> roots;
  ASSERT_TRUE(world->content().BuildSceneFromText(scene, "ui_scene", roots));
  EXPECT_TRUE(world->content().errors().empty());
  world->content().Activate(roots);
  Frame();
  auto* probe = world->FindObjectOfType<UiProbe>();
  ASSERT_NE(probe, nullptr);
  GameObject* play = world->Find("Canvas/Play");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->GetComponent<Image>()->fillMethod, FillMethod::Horizontal);
  Tap(0, {150, 120});
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Named:Menu"});
  // 800 lies 300 along a slider 400 wide, hence 0.75.
  Tap(0, {800, 120});
  EXPECT_EQ(probe->calls.back(), "Value:" + std::to_string(0.75f)) << "the slider's value";
}

TEST_F(BindingTest, AScriptedTapClicksAButton) {
  auto* probe = world->CreateObject("Probe")->AddComponent<UiProbe>();
  GameObject* go = Widget("Pause", canvas, {1800, 980}, {100, 100});
  go->AddComponent<Image>();
  go->AddComponent<Button>()->onClick.push_back(UiBinding::To(*probe, "Hit"));
  // On the 1920×1080 screen this is about (1843, 1026), inside the button's 1800 to 1900 by 980 to
  // 1080; ny counts up from the bottom.
  input.Replay(ScriptedInput::Parse(R"([{"t": 0.5, "tap": {"nx": 0.96, "ny": 0.95}}])", "tap"));
  // Stops short of the tap at 0.5 s; the next 0.1 s passes it and leaves time for the release.
  test::Run(*world, 0.45);
  EXPECT_TRUE(probe->calls.empty());
  test::Run(*world, 0.1);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Hit"});
}

}  // namespace
}  // namespace cc::test
