/*
 * Checks which clip plays in which scene and how the stored volumes reach the music player, the
 * click sound and the settings sliders. The tests build objects inactive, set their fields,
 * activate them and run a frame, because much of the tested behaviour happens at a component's
 * first tick. Results are read from the list of started clips, the preference store, the log and
 * the components' own fields. MakePlayer() and MakeSlider() leave pointers in the fixture that the
 * test bodies then use, so they have to run first. The last test goes through whole scenes
 * instead, with the player that the menu scene brings.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shell/click_volume_setting.h"
#include "shell/music_controller.h"
#include "shell/music_settings.h"
#include "shell/scene_changer.h"
#include "shell/shell_fixture.h"

namespace cc::test {
namespace {

constexpr const char* kMenuClip = "music/menu.json";
constexpr const char* kFightClip = "music/fight.json";
constexpr const char* kLevelClip = "music/level3.json";

class MusicTest : public ShellFixture {
 protected:
  AudioSource* source = nullptr;
  MusicController* music = nullptr;

  // The persistent "GlobalAudio" player with the scene table of these tests.
  void MakePlayer(float volume = 1) {
    // Created inactive so that the clip table, volume and tag are in place before the components
    // wake in Activate().
    GameObject* g = Inactive("GlobalAudio");
    g->tag = "GlobalAudio";
    source = g->AddComponent<AudioSource>();
    source->volume = volume;
    music = g->AddComponent<MusicController>();
    auto row = [](const char* scene, const char* clip) {
      SceneMusicMapping m;
      m.sceneName = scene;
      m.musicClip.path = clip;
      return m;
    };
    // "Fight" is listed twice on purpose: the first row wins, so kLevelClip is not what the scene
    // name picks. "Costumes" has a row but no clip, which has to count as having no music.
    music->musicMappings = {row("Fight", kFightClip), row("FightChangerFirst", kFightClip),
                            row("FightOverrideFirst", kFightClip), row("Costumes", ""),
                            row("Fight", kLevelClip)};
    music->defaultMenuMusicClip.path = kMenuClip;
    // Keeps the player alive through the scene loads in LevelOverrideTest.
    world->DontDestroyOnLoad(g);
    Activate(g);
  }
};

struct SelectorCase {
  const char* name;
  const char* current;
  const char* target;
  const char* plays;  // clips started, "" for none
  const char* currentAfter;
  bool warns;
};
class MusicSelectorTest : public MusicTest, public ::testing::WithParamInterface<SelectorCase> {};

TEST_P(MusicSelectorTest, PicksTheSceneClipOrFallsBack) {
  const SelectorCase& c = GetParam();
  MakePlayer();
  // The first tick passes before the state is staged, and plays up to here are dropped, so Plays()
  // shows only what MusicSelector() starts.
  Frames(1);
  audio.ClearPlays();
  music->currentScene = c.current;
  LogCapture log;
  music->MusicSelector(c.target);
  EXPECT_EQ(Plays(), c.plays);
  EXPECT_EQ(music->currentScene, c.currentAfter);
  const std::string warning =
      std::string("No music found for scene: ") + c.target + ", Changing to Default Music";
  EXPECT_EQ(log.Count(warning), c.warns ? 1 : 0);
}

// A fallback records "Menu" as the current scene, not the name asked for. So from "Menu" to
// "Level" nothing starts, as the default already plays, yet the warning is logged; from "Fight" to
// "Level" the default starts. "Menu" has no row itself, so reaching it from "Fight" warns too,
// while "Menu" to "Menu" is left alone before any lookup can warn.
INSTANTIATE_TEST_SUITE_P(
    Table, MusicSelectorTest,
    ::testing::Values(
        SelectorCase{"MenuToMenuChangesNothing", "Menu", "Menu", "", "Menu", false},
        SelectorCase{"MenuToUnmappedKeepsMenuMusic", "Menu", "Level", "", "Menu", true},
        SelectorCase{"MenuToMappedPlaysItsClip", "Menu", "Fight", kFightClip, "Fight", false},
        SelectorCase{"FightToUnmappedPlaysDefault", "Fight", "Level", kMenuClip, "Menu", true},
        SelectorCase{"ReenteringRestartsTheClip", "Fight", "Fight", kFightClip, "Fight", false},
        SelectorCase{"RowWithoutClipFallsBack", "Fight", "Costumes", kMenuClip, "Menu", true},
        SelectorCase{"NamesAreCaseSensitive", "Menu", "fight", "", "Menu", true},
        SelectorCase{"FightToUnmappedMenuPlaysDefault", "Fight", "Menu", kMenuClip, "Menu", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicTest, StoredMusicVolumeReachesThePlayerAtItsFirstTick) {
  // Stored before the player exists, since the value is taken over at the player's first tick.
  world->prefs().SetFloat(prefkeys::kMusicVolume, 0.25f);
  MakePlayer(0.8f);
  Frames(1);
  EXPECT_FLOAT_EQ(source->volume, 0.25f);
}

TEST_F(MusicTest, WithoutAStoredVolumeTheAuthoredOneStays) {
  MakePlayer(0.8f);
  Frames(1);
  EXPECT_FLOAT_EQ(source->volume, 0.8f);
  EXPECT_EQ(Plays(), "");  // "Menu" at start chooses nothing
}

struct OverrideCase {
  const char* name;
  const char* scene;
  int targetLevel;
  const char* plays;
};
// Both scene orders expect the same list, the scene's clip and then the level's, so the level clip
// is the one left playing. Level 4 has no clip of its own and adds nothing.
class LevelOverrideTest : public MusicTest, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(LevelOverrideTest, LevelClipWinsOverTheSceneHandOverWhateverTheOrder) {
  const OverrideCase& c = GetParam();
  MakePlayer();
  Frames(1);
  // The level has to be stored before the load, because the scene's objects read it as they start.
  world->prefs().SetInt(prefkeys::kTargetLevel, c.targetLevel);
  ASSERT_TRUE(world->LoadSceneNow(c.scene));
  Frames(3);
  EXPECT_EQ(Plays(), c.plays);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelOverrideTest,
                         ::testing::Values(OverrideCase{"ChangerFirst", "FightChangerFirst", 3,
                                                        "music/fight.json music/level3.json"},
                                           OverrideCase{"OverrideFirst", "FightOverrideFirst", 3,
                                                        "music/fight.json music/level3.json"},
                                           OverrideCase{"UnlistedLevelKeepsSceneMusic",
                                                        "FightChangerFirst", 4,
                                                        "music/fight.json"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PercentCase {
  float value;
  float percent;
};
class PercentTest : public ::testing::TestWithParam<PercentCase> {};

// Exact halves go to the even neighbour: 0.125 gives 12.5 and then 12, 0.375 gives 37.5 and then
// 38. The product has to be taken in float: 0.725f lies slightly above 0.725, and float
// multiplication rounds it to 72.5 and so to 72, while in double it would be about 72.500002 and
// give 73.
TEST_P(PercentTest, WholePercentWithHalvesToEven) {
  EXPECT_EQ(MusicSettings::ToPercent(GetParam().value), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Table, PercentTest,
                         ::testing::Values(PercentCase{0.125f, 12}, PercentCase{0.375f, 38},
                                           PercentCase{0.7f, 70}, PercentCase{0.725f, 72},
                                           PercentCase{0.735f, 74}, PercentCase{0.f, 0},
                                           PercentCase{1.f, 100}, PercentCase{0.004f, 0}));

class VolumeSliderTest : public MusicTest {
 protected:
  Slider* slider = nullptr;
  Text* label = nullptr;
  MusicSettings* settings = nullptr;

  // The parameter music hides the fixture's player pointer of the same name inside this method.
  void MakeSlider(bool music, float authored) {
    GameObject* g = Inactive(music ? "MusicSlider" : "SoundSlider");
    slider = g->AddComponent<Slider>();
    slider->value = authored;
    label = world->CreateObject("Label")->AddComponent<Text>();
    // A mark that no percentage can equal, so a test can tell that the label was never written.
    label->text = "-";
    settings = g->AddComponent<MusicSettings>();
    settings->volumeSlider = slider;
    settings->volumeText = label;
    settings->isMusicSetting = music;
    Activate(g);
  }
};

TEST_F(VolumeSliderTest, FirstSoundSliderWritesTheDefaultAndStoresItsNextMove) {
  MakeSlider(false, 0.3f);
  Frames(1);
  // With nothing stored, the default 0.7 goes to the store only; the slider keeps its authored 0.3
  // and the label follows the slider.
  EXPECT_FLOAT_EQ(world->prefs().GetFloat(prefkeys::kSfxVolume), 0.7f);
  EXPECT_FLOAT_EQ(slider->value, 0.3f);
  EXPECT_EQ(label->text, "30%");
  slider->SetValue(0.555f);
  EXPECT_FLOAT_EQ(world->prefs().GetFloat(prefkeys::kSfxVolume), 0.555f);
  // 0.555 gives 55.5, a half, which goes to the even 56.
  EXPECT_EQ(label->text, "56%");
}

TEST_F(VolumeSliderTest, SoundSliderShowsTheStoredVolume) {
  world->prefs().SetFloat(prefkeys::kSfxVolume, 0.375f);
  MakeSlider(false, 1);
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value, 0.375f);
  EXPECT_EQ(label->text, "38%");
}

TEST_F(VolumeSliderTest, MusicSliderFollowsAndSetsThePlayer) {
  // The player has to exist before the slider, which takes its starting value from it: 0.4
  // replaces the authored 1.
  MakePlayer(0.4f);
  MakeSlider(true, 1);
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value, 0.4f);
  EXPECT_EQ(label->text, "40%");
  EXPECT_FALSE(world->prefs().HasKey(prefkeys::kMusicVolume));  // setting it stored nothing
  slider->SetValue(0.8f);
  EXPECT_FLOAT_EQ(source->volume, 0.8f);
  EXPECT_FLOAT_EQ(world->prefs().GetFloat(prefkeys::kMusicVolume), 0.8f);
  EXPECT_EQ(label->text, "80%");
}

TEST_F(VolumeSliderTest, MusicSliderWithoutAPlayerStaysInert) {
  MakeSlider(true, 0.5f);
  Frames(1);
  slider->SetValue(0.9f);
  EXPECT_EQ(label->text, "-");
  EXPECT_FALSE(world->prefs().HasKey(prefkeys::kMusicVolume));
}

// Only the setting is destroyed and the slider stays. A listener left behind would still store
// 0.9; the 0.7 is the default written when the setting started.
TEST_F(VolumeSliderTest, DestroyedSettingDetachesFromTheSlider) {
  MakeSlider(false, 0.3f);
  Frames(1);
  world->Destroy(settings);
  Frames(1);
  slider->SetValue(0.9f);
  EXPECT_FLOAT_EQ(world->prefs().GetFloat(prefkeys::kSfxVolume), 0.7f);
}

TEST_F(MusicTest, ClickSoundKeepsTheVolumeReadAtItsFirstTick) {
  GameObject* g = Inactive("Click");
  auto* click = g->AddComponent<AudioSource>();
  g->AddComponent<ClickVolumeSetting>()->clickAudioSource = click;
  Activate(g);
  EXPECT_FLOAT_EQ(world->prefs().GetFloat(prefkeys::kSfxVolume), 0.7f);  // at creation
  Frames(1);
  EXPECT_FLOAT_EQ(click->volume, 0.7f);
  world->prefs().SetFloat(prefkeys::kSfxVolume, 0.2f);
  click->volume = 0.9f;
  // The click source is set back from 0.9 to the value kept since the first tick, and the 0.2
  // stored meanwhile is not looked at.
  Frames(1);
  EXPECT_FLOAT_EQ(click->volume, 0.7f);
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

// The game's pattern: the menu scene brings the persistent music player; every scene's changer
// hands its name over at its first tick; reopening the menu brings a second player that goes.
// Its Persistant comes before its AudioSource, so a doomed newcomer never starts its own clip.
TEST_F(ShellFixture, MusicPlayerCarriesItsMusicAcrossSceneChanges) {
  ASSERT_TRUE(world->LoadSceneNow("Menu"));
  Frames(1);
  // A Ref turns empty when its object is destroyed, so the check at the end proves that this first
  // player is the one that stayed.
  Ref<GameObject> player(world->FindWithTag("GlobalAudio"));
  ASSERT_TRUE(player);
  EXPECT_EQ(Plays(), "music/menu.json");  // authored to play on awake

  auto change = [&](const char* scene) {
    world->Find("Flow")->GetComponent<SceneChanger>()->ChangeScene(scene);
    // One frame for the load and one for the new scene's first tick, in which its changer hands
    // over the name.
    Frames(2);
    ASSERT_EQ(world->sceneName(), scene);
  };
  LogCapture log;
  change("Shop");  // from the menu into a scene without music: the menu music plays on
  EXPECT_EQ(Plays(), "music/menu.json");
  EXPECT_EQ(log.Count("No music found for scene: Shop"), 1);
  change("Arena");
  EXPECT_EQ(Plays(), "music/menu.json music/fight.json");
  change("Menu");  // no row for "Menu": the default menu clip, and the new player goes
  // Only one more menu clip: a second one would mean that the newcomer had started its own before
  // going.
  EXPECT_EQ(Plays(), "music/menu.json music/fight.json music/menu.json");
  EXPECT_TRUE(player);
  EXPECT_EQ(world->FindGameObjectsWithTag("GlobalAudio").size(), 1u);
  EXPECT_EQ(player->GetComponent<MusicController>()->currentScene, "Menu");
}

}  // namespace
}  // namespace cc::test
