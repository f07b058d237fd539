/*
 * Drives a menu of five tiles over one preview roster and checks that the lit tile, the visible
 * variant and the stored integers agree. The chosen character is kept under PID and each
 * character's variant under its own key, such as P2, so changing character does not lose a
 * variant. Preferences written before MakeMenu act as the saved state, because the menu is
 * activated and given its first frame there. A locked preview moves the highlight and the display
 * but leaves PID alone until a tile is selected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/duel_character_selector.h"
#include "menus/duel_character_selector_manager.h"
#include "menus/menus_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "progression/unlockable.h"

namespace cc::test {
namespace {

// Highlighted compares red exactly, so the two colours must differ there: 1 against 0.2.
const Color kOn(1, 0.8f, 0, 1);
const Color kOff(0.2f, 0.2f, 0.2f, 1);

class SelectionTest : public MenusFixture {
 protected:
  DuelCharacterDisplayer* preview = nullptr;
  DuelCharacterSelectorManager* manager = nullptr;
  std::vector<DuelCharacterSelector*> tiles;
  Unlockable* lock = nullptr;
  GameObject* lockOverlay = nullptr;
  Text* bigName = nullptr;
  Outline* bigOutline = nullptr;

  // Five characters; character 3 has a single variant.
  void MakeMenu(bool reselectAtStart = false) {
    preview = MakeRoster({3, 3, 3, 1, 3});
    lockOverlay = world->CreateObject("LockOverlay");
    GameObject* label = world->CreateObject("BigName");
    bigName = label->AddComponent<Text>();
    bigOutline = label->AddComponent<Outline>();
    GameObject* root = Inactive("Menu");
    manager = root->AddComponent<DuelCharacterSelectorManager>();
    manager->selectionTitle = "P";
    GameObject* lockObject = world->CreateObject("Lock", root);
    lock = lockObject->AddComponent<Unlockable>();
    lock->locker = {Ref<GameObject>(lockOverlay)};
    lock->isCampaignLocker = false;
    // When set, the lock selects the stored character again at its first tick, which falls within
    // the frame run below.
    lock->showInitial = reselectAtStart;
    lock->selectorManager = manager;
    for (int i = 0; i < 5; ++i) {
      GameObject* g = world->CreateObject("Tile" + std::to_string(i), root);
      auto* t = g->AddComponent<DuelCharacterSelector>();
      t->manager = manager;
      t->displayer = preview;
      t->frame = g->AddComponent<Image>();
      GameObject* n = world->CreateObject("Name", g);
      t->nameText = n->AddComponent<Text>();
      // Red grows by 0.1 per tile, and so does the outline's blue, so a test can tell whose
      // colours reached the large name: tile 2 gives 0.2 in both.
      t->nameText->color = Color(0.1f * static_cast<float>(i), 0.5f, 0.5f, 1);
      t->nameOutline = n->AddComponent<Outline>();
      t->nameOutline->effectColor = Color(0, 0, 0.1f * static_cast<float>(i), 1);
      t->charID = i;
      t->selectedColor = kOn;
      t->originalColor = kOff;
      t->displayCharacterNameText = bigName;
      t->displayCharacterNameOutline = bigOutline;
      // All five tiles share this one lock.
      t->unlockable = lock;
      manager->characterSelectors.emplace_back(t);
      tiles.push_back(t);
    }
    // Activated only once the tiles, the lock and the manager refer to each other.
    root->SetActive(true);
    Frames(1);
  }
  std::string Highlighted() const {
    std::string out;
    for (auto* t : tiles)
      if (t->frame->color.r == kOn.r) out += std::to_string(t->charID);
    return out;
  }
};

TEST_F(SelectionTest, NothingStoredShowsCharacterZeroInVariantZero) {
  MakeMenu();
  EXPECT_EQ(Highlighted(), "0");
  EXPECT_EQ(Visible(*preview), "C0V0");
  EXPECT_EQ(bigName->text, "C0V0");
}

TEST_F(SelectionTest, ChoosingATileStoresItAndShowsItsStoredVariant) {
  prefs.SetInt("P2", 1);
  MakeMenu();
  tiles[1]->NextCharacterType();  // tile 1 is not on show; the variant goes to character 0
  // Switched on by hand so that the last check shows Select turned it off.
  lockOverlay->SetActive(true);
  tiles[2]->Select();
  EXPECT_EQ(prefs.GetInt("PID"), 2);
  EXPECT_EQ(Highlighted(), "2");
  EXPECT_EQ(Visible(*preview), "C2V1");
  EXPECT_EQ(bigName->text, "C2V1");
  EXPECT_EQ(bigName->color.r, tiles[2]->nameText->color.r);
  EXPECT_EQ(bigOutline->effectColor.b, tiles[2]->nameOutline->effectColor.b);
  EXPECT_FALSE(lockOverlay->activeSelf());  // the open lock hid its overlay
}

// One press of an arrow: the stored variant before it, the direction, and the variant expected
// after it.
struct CycleCase {
  const char* name;
  int character;
  int storedVariant;
  bool next;
  int expected;
};
class CycleTest : public SelectionTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(CycleTest, ArrowsCycleWithWrapAndStoreAtOnce) {
  const CycleCase& c = GetParam();
  prefs.SetInt("PID", c.character);
  prefs.SetInt("P" + std::to_string(c.character), c.storedVariant);
  MakeMenu();
  if (c.next)
    manager->NextCharacterType();
  else
    manager->PrevCharacterType();
  // No frame runs between the press and this read, so the new variant must be stored within the
  // call itself.
  EXPECT_EQ(prefs.GetInt("P" + std::to_string(c.character)), c.expected);
  EXPECT_EQ(Visible(*preview),
            "C" + std::to_string(c.character) + "V" + std::to_string(c.expected));
}

// Character 1 has three variants, so next from 2 wraps to 0 and previous from 0 wraps to 2.
// Character 3 has one, so both arrows stay at 0.
INSTANTIATE_TEST_SUITE_P(Table, CycleTest,
                         ::testing::Values(CycleCase{"NextStep", 1, 0, true, 1},
                                           CycleCase{"NextWraps", 1, 2, true, 0},
                                           CycleCase{"PrevWraps", 1, 0, false, 2},
                                           CycleCase{"SingleVariantNext", 3, 0, true, 0},
                                           CycleCase{"SingleVariantPrev", 3, 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionTest, PreviewStoresVariantsForThePreviewedCharacterButNotTheChoice) {
  prefs.SetInt("PID", 1);
  MakeMenu();
  // Shows character 4 without choosing it: the arrow below writes P4, while PID keeps 1.
  manager->SelectCharacterLocked(4);
  EXPECT_TRUE(manager->isPreviewing());
  EXPECT_EQ(Highlighted(), "4");
  EXPECT_EQ(Visible(*preview), "C4V0");
  manager->NextCharacterType();
  EXPECT_EQ(prefs.GetInt("P4"), 1);
  EXPECT_EQ(prefs.GetInt("PID"), 1);
  EXPECT_EQ(Visible(*preview), "C4V1");
  tiles[0]->Select();  // a tile ends the preview
  EXPECT_FALSE(manager->isPreviewing());
  EXPECT_EQ(prefs.GetInt("PID"), 0);
}

TEST_F(SelectionTest, LockReselectsTheStoredCharacterAtItsFirstTick) {
  prefs.SetInt("PID", 3);
  MakeMenu(true);
  EXPECT_EQ(Highlighted(), "3");
  EXPECT_EQ(Visible(*preview), "C3V0");
  EXPECT_EQ(prefs.GetInt("PID"), 3);
  EXPECT_FALSE(lockOverlay->activeSelf());
}

TEST_F(SelectionTest, StoredIdWithoutATileFallsBackToTileZero) {
  // The tiles carry ids 0 to 4, so 9 matches none.
  prefs.SetInt("PID", 9);
  LogCapture log;
  MakeMenu();
  EXPECT_EQ(Highlighted(), "0");
  EXPECT_EQ(Visible(*preview), "C0V0");
  EXPECT_EQ(log.Count("character 9 has no tile"), 1);
}

TEST_F(SelectionTest, StoredVariantOutsideTheCharacterFallsBackToVariantZero) {
  prefs.SetInt("PID", 3);
  // Character 3 has only variant 0, so 4 is out of range. The character itself is still valid and
  // stays on show.
  prefs.SetInt("P3", 4);
  LogCapture log;
  MakeMenu();
  EXPECT_EQ(Visible(*preview), "C3V0");
  EXPECT_EQ(log.Count("stored variant 4"), 1);
}

}  // namespace
}  // namespace cc::test
