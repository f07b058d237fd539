/*
 * Checks a toggle button that keeps its state as a float preference, the writing of default
 * settings and the reset of progress. The preference store is the shared state: a test fills it,
 * builds or loads the objects that read it, then compares the button's colours, the label and the
 * stored values. MakeToggle builds the button, label and setting as one inactive object and
 * activates it last. The preference must be stored before that, because the toggle's first look
 * depends on it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shell/button_setting.h"
#include "shell/initial_settings.h"
#include "shell/progress_reset.h"
#include "shell/shell_fixture.h"

namespace cc::test {
namespace {

constexpr const char* kKey = "CameraMovement";

// Compares channel by channel with a small tolerance, since the derived colours come from float
// arithmetic. `what` names the colour in a failure message.
void ExpectColor(const Color& got, const Color& want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
  EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
  EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
}

class SettingTest : public ShellFixture {
 protected:
  Button* button = nullptr;
  Text* label = nullptr;
  ButtonSetting* setting = nullptr;

  // The disabled colour, multiplier and fade time get unusual values, so a test can tell whether
  // building the colour set left them alone.
  void MakeToggle(Color on, Color off, float satChange, float valueChange) {
    GameObject* g = Inactive("Toggle");
    button = g->AddComponent<Button>();
    button->disabledColor = Color(0.1f, 0.2f, 0.3f, 0.4f);
    button->colorMultiplier = 2;
    button->fadeDuration = 0.3f;
    label = world->CreateObject("Label", g)->AddComponent<Text>();
    setting = g->AddComponent<ButtonSetting>();
    setting->settingButton = button;
    setting->buttonText = label;
    setting->settingTrueColor = on;
    setting->settingFalseColor = off;
    setting->enabledText = "Head";
    setting->disabledText = "Body";
    setting->settingKey = kKey;
    setting->highlightedSaturationChange = satChange;
    // Despite the field's name, this amount lowers the brightness of the pressed colour and leaves
    // its hue as it was: red with 0.3 becomes 0.7, 0, 0.
    setting->pressedHueChange = valueChange;
    Activate(g);
  }
};

struct ColourCase {
  const char* name;
  Color base;
  float satChange, valueChange;
  Color normal, highlighted, pressed;
};
class ColourSetTest : public SettingTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourSetTest, DerivesTheColourSetFromTheBaseColour) {
  const ColourCase& c = GetParam();
  // Selects the true colour as the base. The false colour is blue, which no case expects, so
  // picking the wrong one would show.
  world->prefs().SetFloat(kKey, 1);
  MakeToggle(c.base, Color(0, 0, 1, 1), c.satChange, c.valueChange);
  Frames(1);
  ExpectColor(button->normalColor, c.normal, "normal");
  ExpectColor(button->highlightedColor, c.highlighted, "highlighted");
  ExpectColor(button->pressedColor, c.pressed, "pressed");
  // The selected state has no shade of its own and repeats the normal colour.
  ExpectColor(button->selectedColor, c.normal, "selected");
  ExpectColor(button->disabledColor, Color(0.1f, 0.2f, 0.3f, 0.4f), "disabled");
  EXPECT_EQ(button->colorMultiplier, 2);
  EXPECT_FLOAT_EQ(button->fadeDuration, 0.3f);
}

// Changes are subtracted and the result is held within 0 to 1. Red has saturation 1, and 1 - 0.4 =
// 0.6 raises its lower channels to 0.4. A change of -2 takes 0.5 to 2.5, which is held at 1 and
// gives pure red. Grey has no saturation to lose, so only its pressed shade differs, 0.5 - 0.2 =
// 0.3. Brightness 1 - 1.5 stops at 0, black with alpha still 0.5.
INSTANTIATE_TEST_SUITE_P(
    Table, ColourSetTest,
    ::testing::Values(
        ColourCase{
            "Red", {1, 0, 0, 1}, 0.4f, 0.3f, {1, 0, 0, 1}, {1, 0.4f, 0.4f, 1}, {0.7f, 0, 0, 1}},
        // Saturation 0.5 lowered by 0.9 stops at 0: a grey of the same value.
        ColourCase{"SaturationFloorsAtGrey",
                   {0.8f, 0.4f, 0.4f, 0.6f},
                   0.9f,
                   0,
                   {0.8f, 0.4f, 0.4f, 0.6f},
                   {0.8f, 0.8f, 0.8f, 0.6f},
                   {0.8f, 0.4f, 0.4f, 0.6f}},
        ColourCase{"NegativeChangeSaturatesAtMost1",
                   {1, 0.5f, 0.5f, 1},
                   -2,
                   0,
                   {1, 0.5f, 0.5f, 1},
                   {1, 0, 0, 1},
                   {1, 0.5f, 0.5f, 1}},
        ColourCase{"GreyHighlightEqualsNormal",
                   {0.5f, 0.5f, 0.5f, 1},
                   0.3f,
                   0.2f,
                   {0.5f, 0.5f, 0.5f, 1},
                   {0.5f, 0.5f, 0.5f, 1},
                   {0.3f, 0.3f, 0.3f, 1}},
        ColourCase{"PressedBlackKeepsAlpha",
                   {0.2f, 0.6f, 1, 0.5f},
                   0,
                   1.5f,
                   {0.2f, 0.6f, 1, 0.5f},
                   {0.2f, 0.6f, 1, 0.5f},
                   {0, 0, 0, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty `stored` means the key was never written, which is a different start from a stored 0
// even though both show as off.
struct FlipCase {
  const char* name;
  std::optional<float> stored;
  bool shownOn;
  float afterFlip;
};
class FlipTest : public SettingTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(FlipTest, AnyNonZeroIsOnAndAFlipWritesZeroOrOne) {
  const FlipCase& c = GetParam();
  if (c.stored) world->prefs().SetFloat(kKey, *c.stored);
  const Color on(0, 1, 0, 1), off(1, 0, 0, 1);
  // Zero changes keep the shades out of the way, so the normal colour alone tells on from off.
  MakeToggle(on, off, 0, 0);
  Frames(1);
  EXPECT_EQ(label->text, c.shownOn ? "Head" : "Body");
  ExpectColor(button->normalColor, c.shownOn ? on : off, "before the flip");
  LogCapture log;
  // No frame runs after the flip, so the preference, label and colour must all be updated within
  // the call.
  setting->ChangeSetting();
  EXPECT_EQ(world->prefs().GetFloat(kKey), c.afterFlip);
  EXPECT_EQ(log.Count(c.afterFlip == 1 ? "Setting accessed 1" : "Setting accessed 0"), 1);
  EXPECT_EQ(label->text, c.afterFlip != 0 ? "Head" : "Body");
  ExpectColor(button->normalColor, c.afterFlip != 0 ? on : off, "after the flip");
}

// Half and Negative show that on means non-zero, not 1 or above zero: 0.5 and -1 both read as on
// and flip to 0. Off flips to exactly 1.
INSTANTIATE_TEST_SUITE_P(Table, FlipTest,
                         ::testing::Values(FlipCase{"Absent", std::nullopt, false, 1},
                                           FlipCase{"Zero", 0.f, false, 1},
                                           FlipCase{"Half", 0.5f, true, 0},
                                           FlipCase{"Negative", -1.f, true, 0},
                                           FlipCase{"One", 1.f, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingTest, DefaultsAreWrittenOnlyForAbsentKeysBeforeTheToggleOfTheSceneReadsThem) {
  // A stored 0 is a choice of the player. It must survive, so defaults have to depend on whether
  // the key exists and not on its value.
  world->prefs().SetFloat("MusicOn", 0);
  // The toggle comes first in the scene file; creation hooks still run before first ticks.
  ASSERT_TRUE(world->LoadSceneNow("SettingsPage"));
  Frames(1);
  // This key was absent, so it receives its default of 1, and the toggle then shows its enabled
  // text.
  EXPECT_EQ(world->prefs().GetFloat(kKey), 1);
  EXPECT_EQ(world->prefs().GetFloat("MusicOn"), 0);
  EXPECT_EQ(world->Find("Toggle")->GetComponent<Text>()->text, "Head");
}

// Resetting progress zeroes what the player has earned and chosen but keeps the settings (all
// floats), and writes zeros rather than deleting keys: a page position or a volume that was
// saved must still read as saved.
TEST_F(SettingTest, ResetProgressZeroesIntsAndStringsAndKeepsTheFloats) {
  // One value of each stored type goes in, because the reset treats ints, strings and floats
  // differently.
  PrefStore& prefs = world->prefs();
  prefs.SetInt("level3", 1);
  prefs.SetInt("FirstTimeSetting", 1);
  prefs.SetInt("DuelPlayerID", 2);
  prefs.SetString("enemySpawned", "0;1");
  prefs.SetFloat("MusicVolumeSetting", 0.25f);
  prefs.SetFloat(kKey, 1);
  // The touch layouts are settings kept as text.
  prefs.SetString("touchLayout", "{\"version\":1}");
  // These two are the strings the reset has to spare, so it can't simply clear every string.
  prefs.SetString("touchLayoutP2", "{\"version\":1}");
  GameObject* g = world->CreateObject("Reset");
  g->AddComponent<ProgressReset>()->ResetProgress();
  // HasKey tells a written zero from a deleted key, which reading the value alone might not.
  for (const char* k : {"level3", "FirstTimeSetting", "DuelPlayerID"}) {
    EXPECT_TRUE(prefs.HasKey(k)) << k;
    EXPECT_EQ(prefs.GetInt(k), 0) << k;
  }
  EXPECT_EQ(prefs.GetString("enemySpawned"), "");
  // Exact comparison works here because 0.25 and 1 have exact binary float values.
  EXPECT_EQ(prefs.GetFloat("MusicVolumeSetting"), 0.25f);
  EXPECT_EQ(prefs.GetFloat(kKey), 1);
  EXPECT_EQ(prefs.GetString("touchLayout"), "{\"version\":1}");
  EXPECT_EQ(prefs.GetString("touchLayoutP2"), "{\"version\":1}");
}

}  // namespace
}  // namespace cc::test
