/*
 * Covers rewards, costumes and campaign locks that depend on counters in the preference store. A
 * reward is announced when its counter reaches its point, and equipping it writes the character's
 * name + "Selected", the same key the costume page reads at its first tick and writes while
 * browsing. The helpers fill components on inactive objects, activate them and run one frame. So a
 * value stored before MakeSystem() or MakePage() is seen by the first tick, and one stored later
 * only by the calls that follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pref_keys.h"
#include "fighters/dino_stats.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/character_picker.h"
#include "progression/costume_locker.h"
#include "progression/progression_fixture.h"
#include "progression/unlock_notification_system.h"
#include "progression/unlockable.h"

namespace cc::test {
namespace {

class RewardTest : public ProgressionFixture {
 protected:
  // These point at the objects of the latest MakeSystem() call. A second call replaces them, so
  // the old panel has to be destroyed before it.
  GameObject* panel = nullptr;
  Text* itemName = nullptr;
  Image* itemIcon = nullptr;

  // The reward counts as reached once the integer under key is at least point: 12 passes a point
  // of 10, and 5 passes a point of 5.
  static UnlockNotification Reward(const char* who, int costume, const char* key, int point,
                                   const char* item) {
    UnlockNotification u;
    u.charName = who;
    u.unlockId = costume;
    u.requirementName = key;
    u.requirementPoint = point;
    u.itemName = item;
    u.icon.path = std::string("art/") + item + ".svg";
    return u;
  }
  // A fight scene's notification system: two rewards, the panel hidden.
  UnlockNotificationSystem* MakeSystem() {
    panel = world->CreateObject("Panel");
    panel->SetActive(false);
    itemName = world->CreateObject("Name")->AddComponent<Text>();
    itemIcon = world->CreateObject("Icon")->AddComponent<Image>();
    GameObject* g = Inactive("Rewards");
    auto* s = g->AddComponent<UnlockNotificationSystem>();
    s->unlockers = {Reward("Rex", 2, "topCombo", 10, "golden"),
                    Reward("Trike", 1, "RaptorKills", 5, "spiked")};
    s->panel = panel;
    s->itemName = itemName;
    s->itemIcon = itemIcon;
    g->SetActive(true);
    // This first tick marks rewards that are already reached, without announcing them. Tests that
    // want an announcement raise the counter after this call.
    Frames(1);
    return s;
  }
};

TEST_F(RewardTest, RewardIsAnnouncedOnceAndTheNextSceneMarksTheSecondSilently) {
  UnlockNotificationSystem* s = MakeSystem();
  s->CheckUnlocked();
  EXPECT_FALSE(panel->activeSelf());  // nothing reached yet

  prefs.SetInt("topCombo", 12);
  prefs.SetInt("RaptorKills", 5);  // both reached in the same fight
  // One check announces one reward, the first in list order, so index 0 is shown and the second is
  // left waiting.
  s->CheckUnlocked();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(itemName->text, "golden");
  EXPECT_EQ(itemIcon->sprite.path, "art/golden.svg");
  EXPECT_EQ(s->lastIndex, 0);
  ASSERT_EQ(Events(*world, "reward").size(), 1u);

  // The next fight scene: its first tick marks the second reward as reached.
  world->Destroy(s->gameObject().parentObject() ? s->gameObject().parentObject()
                                                : &s->gameObject());
  world->Destroy(panel);
  Frames(1);
  // Both counters are still stored, so the frame inside MakeSystem() marks both rewards, and the
  // check below finds nothing new. panel now means the new scene's panel.
  UnlockNotificationSystem* next = MakeSystem();
  next->CheckUnlocked();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Events(*world, "reward").size(), 1u);
}

TEST_F(RewardTest, RewardReachedBeforeTheSceneIsNeverAnnouncedThere) {
  prefs.SetInt("topCombo", 50);
  UnlockNotificationSystem* s = MakeSystem();
  s->CheckUnlocked();
  EXPECT_FALSE(panel->activeSelf());
  // Silencing the first reward must not hold back the second, which is reached only now: 6 against
  // a point of 5.
  prefs.SetInt("RaptorKills", 6);
  s->CheckUnlocked();
  EXPECT_EQ(itemName->text, "spiked");
  EXPECT_EQ(s->lastIndex, 1);
}

TEST_F(RewardTest, EquipStoresTheAnnouncedCostumeForItsCharacter) {
  UnlockNotificationSystem* s = MakeSystem();
  prefs.SetInt("RaptorKills", 5);
  s->CheckUnlocked();
  // Acts on the reward announced last: costume 1 of Trike, stored under "TrikeSelected". Rex's
  // reward was not reached, so his key stays absent.
  s->Equip();
  EXPECT_EQ(prefs.GetInt("TrikeSelected"), 1);
  EXPECT_FALSE(prefs.HasKey("RexSelected"));
  const auto costume = Events(*world, "costume");
  ASSERT_EQ(costume.size(), 1u);
  EXPECT_NE(costume[0].find("\"character\":\"Trike\""), std::string::npos);
  EXPECT_NE(costume[0].find("\"index\":1"), std::string::npos);
}

TEST_F(RewardTest, EquipWithAnIndexOutsideTheListWritesNothing) {
  UnlockNotificationSystem* s = MakeSystem();
  // The list has two rewards, so only 0 and 1 are usable; 7 must be refused with one log line and
  // no write.
  s->lastIndex = 7;
  LogCapture log;
  s->Equip();
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_FALSE(prefs.HasKey("RexSelected"));
  EXPECT_FALSE(prefs.HasKey("TrikeSelected"));
}

class CostumeTest : public ProgressionFixture {
 protected:
  std::vector<GameObject*> costumes;
  // Holds overlays only for the lockable costumes, so it is shifted by one: overlays[0] covers
  // costume 1 and overlays[1] covers costume 2.
  std::vector<GameObject*> overlays;
  Text* name = nullptr;
  Text* current = nullptr;
  Text* needed = nullptr;
  CharacterPicker* picker = nullptr;

  // Rex in three costumes: 0 always open, 1 locked by "topCombo" >= 5, 2 by "level9" >= 1.
  void MakePage(bool display = true) {
    name = world->CreateObject("Name")->AddComponent<Text>();
    GameObject* root = Inactive("CostumePage");
    for (const char* fighter : {"Rex", "Golden Rex", "Night Rex"}) {
      GameObject* c = world->CreateObject(fighter, root);
      c->AddComponent<DinoStats>()->fighterName = fighter;
      costumes.push_back(c);
    }
    picker = root->AddComponent<CharacterPicker>();
    picker->charname = "Rex";
    picker->charText = name;
    picker->display = display;
    for (GameObject* c : costumes) picker->characters.emplace_back(c);
    // The authored flags. With display on, the lockers' checks decide instead, so costume 2 can
    // open although its flag here is false.
    picker->unlockedCharacters = {true, false, false};
    // Makes room for AddLock(), which assigns by index. Entry 0 stays empty, since costume 0 has
    // no lock.
    picker->costumeLockers.resize(3);
    current = world->CreateObject("Current", root)->AddComponent<Text>();
    needed = world->CreateObject("Needed", root)->AddComponent<Text>();
    // The locks need the picker and both texts to exist, and must be in place before root is
    // activated and ticked.
    AddLock(1, "topCombo", 5);
    AddLock(2, "level9", 1);
    {
      LogCapture quiet;  // the stand-in fighters have no bodies; their notes are not the point
      root->SetActive(true);
    }
    Frames(1);
  }
  void AddLock(int index, const char* key, int minimum) {
    GameObject* overlay = world->CreateObject("Lock" + std::to_string(index));
    overlays.push_back(overlay);
    auto* l = world->CreateObject("Locker" + std::to_string(index))->AddComponent<CostumeLocker>();
    l->targetData = key;
    l->minimum = minimum;
    l->index = index;
    // Both lockers write to the same two texts, which therefore show the progress for the costume
    // being viewed.
    l->currentTxt = current;
    l->targetTxt = needed;
    l->locker = overlay;
    l->picker = picker;
    picker->costumeLockers[index] = l;
  }
  // Gives the index of the one active costume, or -2 when none or several are active, so expecting
  // an index also proves that the others are hidden.
  int Shown() const {
    int shown = -1, n = 0;
    // The comma joins both assignments into the body of the if, so n counts only active costumes.
    for (size_t i = 0; i < costumes.size(); ++i)
      if (costumes[i]->activeSelf()) shown = static_cast<int>(i), ++n;
    return n == 1 ? shown : -2;
  }
};

TEST_F(CostumeTest, BrowsingShowsLocksWithProgressAndStoresOnlyOpenCostumes) {
  // Below the 5 that costume 1 needs, while "level9" meets the 1 that costume 2 needs: one lock
  // stays shut and one opens.
  prefs.SetInt("topCombo", 3);
  prefs.SetInt("level9", 1);
  MakePage();
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(name->text, "Rex");
  // Costume 1 is locked, but an overlay appears only while its own costume is on view.
  EXPECT_FALSE(overlays[0]->activeSelf());
  EXPECT_FALSE(overlays[1]->activeSelf());

  picker->Next();  // to the locked costume 1
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(name->text, "Golden Rex");
  EXPECT_TRUE(overlays[0]->activeSelf());
  EXPECT_FALSE(overlays[1]->activeSelf());
  EXPECT_EQ(current->text, "3");
  EXPECT_EQ(needed->text, "5");
  // A locked costume can be looked at, but choosing it is not stored.
  EXPECT_FALSE(prefs.HasKey("RexSelected"));

  picker->Next();  // on to the open costume 2
  EXPECT_EQ(Shown(), 2);
  EXPECT_FALSE(overlays[0]->activeSelf());
  EXPECT_EQ(prefs.GetInt("RexSelected"), 2);
  EXPECT_EQ(Events(*world, "costume").size(), 1u);

  picker->Next();  // wraps to the first
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(prefs.GetInt("RexSelected"), 0);
  picker->Prev();  // wraps to the last
  EXPECT_EQ(Shown(), 2);
}

TEST_F(CostumeTest, TheStoredCostumeIsShownAtTheFirstTick) {
  // Stored before the page is built, because the picker reads it at its first tick. The costume is
  // shown even though its lock is shut.
  prefs.SetInt("RexSelected", 2);
  MakePage();
  EXPECT_EQ(picker->selected, 2);
  EXPECT_EQ(Shown(), 2);
  EXPECT_EQ(name->text, "Night Rex");
  EXPECT_TRUE(overlays[1]->activeSelf());  // "level9" never written: locked
}

TEST_F(CostumeTest, WithoutDisplayStepsPickByTheAuthoredFlagsAndShowNothing) {
  // Enough to open costume 1 if its lock were checked; without display it is not, and the authored
  // false still counts.
  prefs.SetInt("topCombo", 99);
  MakePage(false);
  // All three are switched on by hand, so a picker that hid any of them would be caught below.
  for (GameObject* c : costumes) c->SetActive(true);
  picker->Next();
  EXPECT_EQ(picker->selected, 1);
  EXPECT_FALSE(prefs.HasKey("RexSelected"));  // the authored flag says locked; no refresh ran
  picker->Select(0);
  EXPECT_EQ(prefs.GetInt("RexSelected"), 0);
  for (GameObject* c : costumes) EXPECT_TRUE(c->activeSelf());
  EXPECT_TRUE(overlays[0]->activeSelf());  // overlays keep their authored state
}

// stored is what the page finds in "RexSelected" at its first tick; select is passed to Select()
// later. With three costumes the valid range is 0 to 2, so 3 is just past the end.
struct BadIndexCase {
  const char* name;
  int stored;
  int select;
};
class CostumeBadIndexTest : public CostumeTest,
                            public ::testing::WithParamInterface<BadIndexCase> {};

TEST_P(CostumeBadIndexTest, IndicesOutsideTheCostumesFallBackWithOneLine) {
  prefs.SetInt("RexSelected", GetParam().stored);
  LogCapture log;
  MakePage();
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(log.Count("RexSelected"), 1);
  // Drops the line about the stored index, so the next count covers the Select() call alone.
  log.Clear();
  picker->Select(GetParam().select);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(log.Count("Select("), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, CostumeBadIndexTest,
                         ::testing::Values(BadIndexCase{"PastTheEnd", 3, 3},
                                           BadIndexCase{"Negative", -1, -4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressionFixture, OpenLocksHideEveryOverlayAndEnableTheNextButton) {
  GameObject* next = world->CreateObject("Next");
  auto* button = next->AddComponent<Button>();
  button->interactable = false;
  GameObject* lockA = world->CreateObject("LockA");
  GameObject* lockB = world->CreateObject("LockB");
  GameObject* g = Inactive("Locks");
  auto* u = g->AddComponent<Unlockable>();
  u->locker = {Ref<GameObject>(lockA), Ref<GameObject>(lockB)};
  u->nextButton = next;
  g->SetActive(true);
  Frames(1);  // a campaign lock opens itself at its first tick
  EXPECT_TRUE(button->interactable);
  EXPECT_FALSE(lockA->activeSelf());
  EXPECT_FALSE(lockB->activeSelf());
  // Closes one lock and disables the button again, so the checks after the loop show that Check()
  // opens them itself, not just the first tick.
  lockA->SetActive(true);
  button->interactable = false;
  // Check() answers true whatever the id, including negative and very large ones.
  for (int id : {0, 3, -1, 1000}) EXPECT_TRUE(u->Check(id));
  EXPECT_FALSE(lockA->activeSelf());
  EXPECT_TRUE(button->interactable);
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

TEST_F(ProgressionFixture, AuthoredCostumeFlagsLoadFromTheSceneAndSurviveACopy) {
  // Opened before the load, because the bad flag is reported while the scene is being read.
  LogCapture log;
  ASSERT_TRUE(world->LoadSceneNow("Costumes"));
  auto* picker = world->Find("Page")->GetComponent<CharacterPicker>();
  EXPECT_EQ(picker->unlockedCharacters, (std::vector<bool>{true, false, true}));
  // The copy must carry the authored flags itself; they are compared directly, before any frame
  // runs.
  GameObject* copy = world->Instantiate(*world->Find("Page"));
  EXPECT_EQ(copy->GetComponent<CharacterPicker>()->unlockedCharacters,
            (std::vector<bool>{true, false, true}));
  // A flag that is no flag is a content error naming its place; the rest still loads.
  EXPECT_EQ(log.Count("/unlockedCharacters/1"), 1);
  EXPECT_EQ(world->Find("BadFlags")->GetComponent<CharacterPicker>()->unlockedCharacters[0], true);
}

}  // namespace
}  // namespace cc::test
