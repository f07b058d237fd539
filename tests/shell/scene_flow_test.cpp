/*
 * Exercises the way from one scene to the next: fades and timed changes, objects that outlive a
 * load, and the back key with the panels that answer it. Components are built inactive, given
 * their fields and then activated, after which the tests feed keys or call methods and run frames
 * of a chosen length. Most of the waiting is measured in game time, so a time scale of 0 also
 * holds back timers such as the one that re-arms the back key. The back-key fixtures build on the
 * scene-changer fixture, and both keep pointers that their Make methods fill. Outcomes are read
 * from the scene name, the time scale, the overlay or panel, and the logged events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/app_lifecycle.h"
#include "platform/log.h"
#include "platform/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/overlay.h"
#include "shell/back_manager.h"
#include "shell/modal_panel.h"
#include "shell/persistant.h"
#include "shell/scene_changer.h"
#include "shell/shell_fixture.h"

namespace cc::test {
namespace {

class SceneFlowTest : public ShellFixture {
 protected:
  Overlay* fader = nullptr;

  // A scene changer, optionally with a fader overlay, whose fields are set before creation.
  SceneChanger* MakeChanger(bool withFader, bool timed = false, std::string target = "") {
    // Without a fader the pointer stays null and the changer is built with none, which makes it
    // load at once.
    if (withFader) fader = world->CreateObject("Fader")->AddComponent<Overlay>();
    GameObject* g = Inactive("Flow");
    auto* s = g->AddComponent<SceneChanger>();
    s->fader = fader;
    s->timedChange = timed;
    s->timedTarget = std::move(target);
    Activate(g);
    return s;
  }
};

// A step takes off 1/20 = 0.05, so 19 steps leave 0.05, compared loosely because rounding adds up.
// The twentieth has to land on exactly 0, hide the overlay and end the repetition. No frame runs
// in between, so the timer adds no steps of its own.
TEST_F(SceneFlowTest, OpeningFadeIsOpaqueAndClearsInTwentySteps) {
  SceneChanger* s = MakeChanger(true);
  EXPECT_TRUE(fader->shown());
  EXPECT_FLOAT_EQ(fader->opacity, 1);
  for (int i = 0; i < 19; ++i) s->SceneFadeOut();
  EXPECT_TRUE(fader->shown());
  EXPECT_NEAR(fader->opacity, 0.05f, 1e-4f);
  s->SceneFadeOut();
  EXPECT_FALSE(fader->shown());
  EXPECT_EQ(fader->opacity, 0);
  EXPECT_FALSE(s->IsInvoking("SceneFadeOut"));
}

TEST_F(SceneFlowTest, OpeningFadeRunsOnGameTimeAtOneStepPerHundredth) {
  MakeChanger(true);
  Frames(18, 0.01f);  // the first step is at once: 19 steps so far
  EXPECT_TRUE(fader->shown());
  // The twentieth step is due at 0.19 s; the second frame leaves room for rounding in the added
  // frame times.
  Frames(2, 0.01f);
  EXPECT_FALSE(fader->shown());
}

TEST_F(SceneFlowTest, ClosingFadeLoadsTheTargetAfterTwentyStepsWithTheOverlayOpaque) {
  SceneChanger* s = MakeChanger(true);
  Frames(30, 0.01f);  // opening fade done
  s->ChangeScene("Level");
  EXPECT_TRUE(fader->shown());
  EXPECT_EQ(fader->opacity, 0);
  EXPECT_EQ(s->savedScene, "Level");
  EXPECT_TRUE(s->IsInvoking("SceneFadeIn"));
  s->CancelInvoke("SceneFadeIn");  // the steps are counted by hand below
  for (int i = 0; i < 19; ++i) s->SceneFadeIn();
  // A frame of zero length lets a requested load happen without moving game time on. After 19
  // steps none may have been requested.
  Frames(1, 0.f);
  EXPECT_NE(world->sceneName(), "Level");
  EXPECT_NEAR(fader->opacity, 0.95f, 1e-4f);
  s->SceneFadeIn();
  EXPECT_EQ(fader->opacity, 1);
  EXPECT_TRUE(fader->shown());
  Frames(1, 0.f);
  EXPECT_EQ(world->sceneName(), "Level");
}

TEST_F(SceneFlowTest, ChangeDuringTheOpeningFadeHidesTheOverlayAndStillLoads) {
  SceneChanger* s = MakeChanger(true);
  Frames(4, 0.01f);
  ASSERT_TRUE(s->IsInvoking("SceneFadeOut"));
  // The opening fade is still running here. The change has to stop it, or one timer would lower
  // the opacity while the other raises it.
  s->ChangeScene("Level");
  Frames(1, 0.01f);
  EXPECT_FALSE(s->IsInvoking("SceneFadeOut"));
  bool shownAgain = false;
  int frames = 0;
  // The limit of 100 frames ends the loop if the scene never loads. Twenty steps at one per frame,
  // with one frame already run above, explain the bounds of 18 to 21.
  while (world->sceneName() != "Level" && frames < 100) {
    shownAgain |= fader->shown();
    Frames(1, 0.01f);
    ++frames;
  }
  EXPECT_EQ(world->sceneName(), "Level");
  EXPECT_FALSE(shownAgain);
  EXPECT_GE(frames, 18);
  EXPECT_LE(frames, 21);
}

TEST_F(SceneFlowTest, ChangeWithoutFaderLoadsAtOnceAndDestroysTheListedObjects) {
  GameObject* doomed = world->CreateObject("Doomed");
  // Both objects are marked to survive loads, so only the destroyOnLoad list can explain why this
  // one goes.
  world->DontDestroyOnLoad(doomed);
  GameObject* kept = world->CreateObject("Kept");
  world->DontDestroyOnLoad(kept);
  SceneChanger* s = MakeChanger(false);
  s->destroyOnLoad = {Ref<GameObject>(doomed)};
  Ref<GameObject> doomedRef(doomed), keptRef(kept);
  s->ChangeScene("Level");
  Frames(1);
  EXPECT_EQ(world->sceneName(), "Level");
  EXPECT_FALSE(doomedRef);
  EXPECT_TRUE(keptRef);
  EXPECT_EQ(Events(*world, "scene_change").size(), 1u);
  EXPECT_NE(Events(*world, "scene_change")[0].find("\"target\":\"Level\""), std::string::npos);
}

struct TimedCase {
  const char* name;
  bool withFader;
  // The scene has to be unchanged at notYet and loaded at the second time. Twenty closing steps of
  // 0.01 s add about 0.2 s to the one-second delay, hence 1.15 and 1.25 around 1.2 with a fader.
  double notYet, loaded;  // game seconds
};
class TimedChangeTest : public SceneFlowTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedChangeTest, LoadsTheTimedTargetAfterTimeChange) {
  const TimedCase& c = GetParam();
  MakeChanger(c.withFader, true, "Level");
  test::Run(*world, c.notYet);
  EXPECT_NE(world->sceneName(), "Level");
  test::Run(*world, c.loaded - c.notYet);
  EXPECT_EQ(world->sceneName(), "Level");
}

INSTANTIATE_TEST_SUITE_P(Table, TimedChangeTest,
                         ::testing::Values(TimedCase{"NoFader", false, 0.95, 1.05},
                                           // One second, then the twenty closing steps.
                                           TimedCase{"WithFader", true, 1.15, 1.25}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SurvivalCase {
  const char* name;
  int oldArch, oldType;
  int newArch, newType;
  bool newAlwaysNew;
  bool oldSurvives, newSurvives;
};
class PersistantTest : public SceneFlowTest, public ::testing::WithParamInterface<SurvivalCase> {
 protected:
  // Sets the three fields before activation, since the object compares itself with the existing
  // ones as it starts.
  GameObject* Survivor(const std::string& name, int arch, int type, bool alwaysNew) {
    GameObject* g = Inactive(name);
    auto* p = g->AddComponent<Persistant>();
    p->archType = arch;
    p->type = type;
    p->alwaysNew = alwaysNew;
    Activate(g);
    return g;
  }
};

TEST_P(PersistantTest, KeepsOneObjectPerArchetype) {
  const SurvivalCase& c = GetParam();
  Ref<GameObject> old(Survivor("Old", c.oldArch, c.oldType, false));
  // The old object gets a frame to settle before the newcomer appears, so which of them came first
  // is clear.
  Frames(1);
  Ref<GameObject> newcomer(Survivor("New", c.newArch, c.newType, c.newAlwaysNew));
  Frames(1);
  EXPECT_EQ(static_cast<bool>(old), c.oldSurvives);
  EXPECT_EQ(static_cast<bool>(newcomer), c.newSurvives);
}

// Only objects with the same archType compete. With the same type the old one stays, unless the
// newcomer is alwaysNew; with another type the newcomer replaces it. Different archTypes, 1 and 2
// here, leave both alive.
INSTANTIATE_TEST_SUITE_P(
    Table, PersistantTest,
    ::testing::Values(SurvivalCase{"SameVariantKeepsTheOld", 1, 0, 1, 0, false, true, false},
                      SurvivalCase{"OtherVariantReplaces", 1, 0, 1, 2, false, false, true},
                      SurvivalCase{"AlwaysNewReplaces", 1, 0, 1, 0, true, false, true},
                      SurvivalCase{"OtherArchetypeLeavesBoth", 1, 0, 2, 0, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// This is a plain test on a parameterized fixture, so GetParam() has no value here and must not be
// called.
TEST_F(PersistantTest, SurvivesSceneLoadsAndANewcomerFromTheSceneOfTheSameVariantGoes) {
  Ref<GameObject> old(Survivor("OldAudio", 1, 0, false));
  ASSERT_TRUE(world->LoadSceneNow("Fight"));
  EXPECT_TRUE(old);
  ASSERT_TRUE(world->LoadSceneNow("Survivor"));
  Frames(1);
  EXPECT_TRUE(old);
  EXPECT_EQ(world->Find("NewAudio"), nullptr);
}

TEST_F(PersistantTest, UnKeepEndsItsSurvival) {
  GameObject* g = Survivor("Old", 1, 0, false);
  Ref<GameObject> ref(g);
  // Ends the object at once, within the next frame, and not only at the next scene load.
  g->GetComponent<Persistant>()->UnKeep();
  Frames(1);
  EXPECT_FALSE(ref);
}

class BackKeyTest : public SceneFlowTest {
 protected:
  GameObject* panel = nullptr;
  BackManager* back = nullptr;

  // Without a changer the field stays null, which is enough for tests that only open and close the
  // panel. The panel itself starts active and is hidden by the manager's first tick.
  void Make(bool confirmation, SceneChanger* changer = nullptr) {
    panel = world->CreateObject("ConfirmPanel");
    GameObject* g = Inactive("Back");
    back = g->AddComponent<BackManager>();
    back->confirmPanel = panel;
    back->isNeedingConfirmation = confirmation;
    back->sceneBefore = "Menu";
    back->sceneChanger = changer;
    Activate(g);
  }
  // Sends only the key going down, so the key counts as held until Release(). Tests depend on this
  // to tell a held key from a second press.
  void Press() { input.FeedKey(Key::Escape, true); }
  void Release() { input.FeedKey(Key::Escape, false); }
};

TEST_F(BackKeyTest, PanelFreezesTimeAndASecondPressClosesIt) {
  Make(true);
  Frames(1);
  EXPECT_FALSE(panel->activeSelf());  // hidden at the first tick
  Press();
  Frames(1);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(world->timeScale(), 0);
  EXPECT_FALSE(back->isReady);
  // Time stands still; holding the key changes nothing.
  Frames(60);
  EXPECT_TRUE(panel->activeSelf());
  // A second press closes it, though the frozen re-arming never ran.
  Release();
  // Re-arming waits on game time, which stands still while the panel is up. Closing must therefore
  // not depend on isReady, or the panel could never be closed with the key.
  Frames(2);
  Press();
  Frames(1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(world->timeScale(), 1);
  // One event for opening and one for closing; the frames in which the key was held added none.
  EXPECT_EQ(Events(*world, "confirm_panel").size(), 2u);
  // Held on, the key does not open it again once re-armed.
  Frames(60);
  EXPECT_TRUE(back->isReady);
  EXPECT_FALSE(panel->activeSelf());
  // Even when re-armed, the key opens the panel only on a new press, so it has to go up first.
  Release();
  Frames(1);
  Press();
  Frames(1);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(BackKeyTest, TheKeyRearmsHalfASecondAfterThePanelsOwnHide) {
  Make(true);
  Frames(1);
  Press();
  Frames(1);
  Release();
  ASSERT_TRUE(panel->activeSelf());
  back->Hide();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(world->timeScale(), 1);
  // Just short of the half second that starts with Hide(). The press that follows is dropped and
  // not kept for later: the panel is still closed once the remaining 0.1 s has passed.
  test::Run(*world, 0.45);
  EXPECT_FALSE(back->isReady);
  Press();
  Frames(1);
  Release();
  EXPECT_FALSE(panel->activeSelf()) << "a press while the key rests is dropped";
  test::Run(*world, 0.1);
  EXPECT_TRUE(back->isReady);
  Press();
  Frames(1);
  EXPECT_TRUE(panel->activeSelf());
}

// Paused in the slow motion of a fight's end, the game resumes in slow motion.
TEST_F(BackKeyTest, ResumingRestoresTheSpeedThePauseFound) {
  Make(true);
  Frames(1);
  world->SetTimeScale(0.25f);
  back->Show();
  EXPECT_EQ(world->timeScale(), 0);
  // The second call finds the scale at 0. If it saved that value, Hide() would bring back 0 and
  // the game would stay frozen.
  back->Show();  // twice: still the speed from before the first
  back->Hide();
  EXPECT_EQ(world->timeScale(), 0.25f);
  back->Hide();  // not up: plain speed, as ever
  EXPECT_EQ(world->timeScale(), 1);
}

TEST_F(BackKeyTest, HoldingTheKeyWithoutConfirmationStartsExactlyOneChange) {
  SceneChanger* changer = MakeChanger(false);
  Make(false, changer);
  Frames(1);
  Press();
  Frames(1);
  // The key has stayed down for eleven frames by now, through the load of the new scene, and still
  // only one change may be logged.
  Frames(10);
  EXPECT_EQ(Events(*world, "scene_change").size(), 1u);
  EXPECT_EQ(world->sceneName(), "Menu");
}

TEST_F(BackKeyTest, ConfirmationWithoutAPanelIgnoresTheKeyRatherThanFreezing) {
  Make(true);
  LogCapture log;
  // Cleared after activation but before the first tick, which is where the missing panel is
  // noticed and logged.
  back->confirmPanel = nullptr;
  Frames(1);
  EXPECT_EQ(log.Count("without a confirmPanel"), 1);
  Press();
  Frames(2);
  // Stopping time without a panel would leave the player no way to resume, so the press has to do
  // nothing.
  EXPECT_EQ(world->timeScale(), 1);
}

// A fight's win, loss and revive panels take the back key while they are up: it presses the
// panel's own way out, or does nothing, and the pause panel never opens over them.
struct ModalCase {
  const char* name;
  bool exitButton;
  int clicks;  // of the exit button, after one press
};

class ModalPanelTest : public BackKeyTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(ModalPanelTest, TheBackKeyIsThePanels) {
  const ModalCase& c = GetParam();
  Make(true);
  // Stays inactive until the back manager has had its first tick, as a result panel that comes up
  // during a fight would.
  GameObject* result = Inactive("WinPanel");
  auto* modal = result->AddComponent<ModalPanel>();
  int clicks = 0;
  if (c.exitButton) {
    auto* menu = world->CreateObject("MenuButton", result)->AddComponent<Button>();
    menu->AddListener([&] { ++clicks; });
    modal->exitButton = menu;
  }
  Frames(1);
  Activate(result);
  Press();
  Frames(1);
  Release();
  EXPECT_EQ(clicks, c.clicks);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(world->timeScale(), 1);
  back->Show();  // the pause button, say: no second modal either
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(world->timeScale(), 1);
  // Once the panel is gone the key pauses again.
  result->SetActive(false);
  // Longer than the half second the key rests after a press, so the next press is taken.
  test::Run(*world, 0.6);
  Press();
  Frames(1);
  EXPECT_TRUE(panel->activeSelf());
  // The hidden panel must no longer take the key, so its exit button has no further click.
  EXPECT_EQ(clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Table, ModalPanelTest,
                         ::testing::Values(ModalCase{"PressesItsWayOut", true, 1},
                                           ModalCase{"WithoutOneDoesNothing", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reward notice over the win panel: the back key closes the notice (its own way out), and
// only the next press leaves by the win panel's.
TEST_F(BackKeyTest, OfTwoPanelsUpTheKeyIsTheTopOnes) {
  Make(true);
  std::vector<std::string> pressed;
  GameObject* panels[2] = {Inactive("WinPanel"), Inactive("RewardPanel")};
  for (GameObject* p : panels) {
    auto* way = world->CreateObject("Exit", p)->AddComponent<Button>();
    // Captures p by value, because the loop variable is gone by the time the button is pressed;
    // pressed outlives the presses and is shared by reference.
    way->AddListener([&pressed, p] {
      pressed.push_back(p->name);
      p->SetActive(false);
    });
    p->AddComponent<ModalPanel>()->exitButton = way;
  }
  Frames(1);
  // The order of activation decides: the reward panel comes up last and so is the top one, which
  // gets the key first.
  for (GameObject* p : panels) Activate(p);
  Press();
  Frames(1);
  Release();
  EXPECT_EQ(pressed, std::vector<std::string>{"RewardPanel"});
  // Lets the key re-arm; a second press straight after the first would be dropped.
  test::Run(*world, 0.6);
  Press();
  Frames(1);
  Release();
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(pressed, (std::vector<std::string>{"RewardPanel", "WinPanel"}));
  EXPECT_FALSE(panel->activeSelf());
}

// Leaving the game pauses a fight (the pause panel shows, time stands still) at the next frame;
// returning changes nothing until the player resumes.
struct LeaveCase {
  const char* name;
  AppEvent event;
  bool pauseWhenLeft;  // a fight's back manager; the title's quit question does not
  int modal;           // 0 none up, 1 a result panel, 2 the revive offer (pauses when left)
  bool paused;
};

class LeaveTest : public BackKeyTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, PausesARunningFight) {
  const LeaveCase& c = GetParam();
  // Installed before the back manager is made, so the service is there when the manager starts.
  AppLifecycle& life = AppLifecycle::Install(*world);
  Make(true);
  back->pauseWhenLeft = c.pauseWhenLeft;
  // The panel is created active, so it is already up when the event comes. Only kind 2 sets
  // pauseWhenLeft, which lets the pause panel open over it.
  if (c.modal)
    world->CreateObject("Panel")->AddComponent<ModalPanel>()->pauseWhenLeft = c.modal == 2;
  Frames(1);
  life.Notify(c.event);
  EXPECT_FALSE(panel->activeSelf()) << "not before the frame";
  Frames(1);
  EXPECT_EQ(panel->activeSelf(), c.paused);
  EXPECT_EQ(world->timeScale(), c.paused ? 0 : 1);
  life.Notify(AppEvent::FocusGained);
  life.Notify(AppEvent::DidEnterForeground);
  Frames(30);
  EXPECT_EQ(panel->activeSelf(), c.paused) << "only the player resumes";
  // The event is logged once on leaving, also where nothing pauses, and coming back adds no second
  // one.
  EXPECT_EQ(Events(*world, "app_leave").size(), 1u);
}

// Low memory counts as leaving, like losing focus. A result panel blocks the pause, since no
// second panel may open over it, while the revive offer lets it through so that its countdown
// stops.
INSTANTIATE_TEST_SUITE_P(
    Table, LeaveTest,
    ::testing::Values(LeaveCase{"FocusLost", AppEvent::FocusLost, true, 0, true},
                      LeaveCase{"Minimized", AppEvent::Minimized, true, 0, true},
                      LeaveCase{"Background", AppEvent::WillEnterBackground, true, 0, true},
                      LeaveCase{"LowMemory", AppEvent::LowMemory, true, 0, true},
                      LeaveCase{"TitleMenuStaysPut", AppEvent::FocusLost, false, 0, false},
                      LeaveCase{"ResultPanelUp", AppEvent::FocusLost, true, 1, false},
                      LeaveCase{"ReviveCountdownWaits", AppEvent::FocusLost, true, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes the platform's place and notes each address instead of opening it. The list belongs to the
// test and has to live for as long as OpenUrl() may be called.
class RecordingApp : public AppServices {
 public:
  explicit RecordingApp(std::vector<std::string>* opened) : opened_(opened) {}
  void OpenUrl(const std::string& url) override { opened_->push_back(url); }

 private:
  std::vector<std::string>* opened_;
};

struct UrlCase {
  const char* name;
  const char* url;
  bool opened;
};
class OpenUrlTest : public BackKeyTest, public ::testing::WithParamInterface<UrlCase> {};

// An accepted address arrives unchanged, with its query and semicolon, and logs nothing. A refused
// one leaves the list empty and logs a single line.
TEST_P(OpenUrlTest, OnlyHttpsAddressesReachThePlatform) {
  const UrlCase& c = GetParam();
  std::vector<std::string> opened;
  world->SetAppServices(std::make_unique<RecordingApp>(&opened));
  Make(true);
  LogCapture log;
  back->OpenUrl(std::string(c.url));
  if (c.opened) {
    EXPECT_EQ(opened, std::vector<std::string>{c.url});
    EXPECT_TRUE(log.lines().empty());
  } else {
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log.Count("refused to open"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OpenUrlTest,
                         ::testing::Values(UrlCase{"Https", "https://example.com/page?a=1;b", true},
                                           UrlCase{"PlainHttp", "http://example.com", false},
                                           UrlCase{"File", "file:///etc/passwd", false},
                                           UrlCase{"ShellCommand", "; rm -rf ~", false},
                                           UrlCase{"ScriptScheme", "javascript:alert(1)", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenUrlTest, StorePageComesFromTheProjectAndControlsReachItWithAnEmptyArgument) {
  std::vector<std::string> opened;
  world->SetAppServices(std::make_unique<RecordingApp>(&opened));
  Make(true);
  // Without an argument the project's store page is opened.
  back->OpenUrl();
  const OperationInfo* op = back->type().FindOperation("OpenUrl");
  ASSERT_NE(op, nullptr);
  // Goes through the type registry, as a control in a scene does, where the argument is always a
  // string. An empty one has to mean the same as none, while a filled one is opened itself, which
  // gives the three addresses below.
  back->type().Call(*back, *op, std::string());
  back->type().Call(*back, *op, std::string("https://example.com/news"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example.com/maker",
                                              "https://store.example.com/maker",
                                              "https://example.com/news"}));
}

}  // namespace
}  // namespace cc::test
