/*
 * Builds a menu of four arena tiles over four background objects and checks which tile is lit,
 * which background is active and what is stored under ArenaID. A stored choice must be in the
 * preferences before MakeMenu, which activates the menu and runs one frame. Tiles and backgrounds
 * are read back as strings of digits, so "3" means number 3 alone, while "03" would mean two at
 * once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/background_preparer.h"
#include "menus/duel_arena_selector.h"
#include "menus/duel_arena_selector_manager.h"
#include "menus/duel_arena_shower.h"
#include "menus/menus_fixture.h"
#include "platform/ui/image.h"

namespace cc::test {
namespace {

// Highlighted tells the two colours apart by red alone, 1 against 0.3, so their red parts must
// differ.
const Color kOn(1, 1, 0, 1);
const Color kOff(0.3f, 0.3f, 0.3f, 1);

class ArenaTest : public MenusFixture {
 protected:
  std::vector<GameObject*> backgrounds;
  std::vector<DuelArenaSelector*> tiles;
  DuelArenaSelectorManager* manager = nullptr;

  // Empties the list first, so Shown reads only the newest set. The component gets its four
  // entries before its object is activated.
  BackgroundPreparer* MakeBackgrounds(const std::string& name) {
    backgrounds.clear();
    GameObject* g = Inactive(name);
    auto* p = g->AddComponent<BackgroundPreparer>();
    for (int i = 0; i < 4; ++i) {
      backgrounds.push_back(world->CreateObject("Arena" + std::to_string(i), g));
      p->backgrounds.emplace_back(backgrounds.back());
    }
    g->SetActive(true);
    return p;
  }
  void MakeMenu() {
    BackgroundPreparer* preview = MakeBackgrounds("Preview");
    GameObject* root = Inactive("ArenaMenu");
    manager = root->AddComponent<DuelArenaSelectorManager>();
    manager->bgPreparer = preview;
    manager->selectionTitle = "Arena";
    for (int i = 0; i < 4; ++i) {
      GameObject* g = world->CreateObject("Tile" + std::to_string(i), root);
      auto* t = g->AddComponent<DuelArenaSelector>();
      t->manager = manager;
      t->frame = g->AddComponent<Image>();
      t->bgID = i;
      t->selectedColor = kOn;
      t->originalColor = kOff;
      manager->bgSelectors.emplace_back(t);
      tiles.push_back(t);
    }
    // Activated last, when each tile has its manager, frame and id.
    root->SetActive(true);
    Frames(1);
  }
  std::string Highlighted() const {
    std::string out;
    for (auto* t : tiles)
      if (t->frame->color.r == kOn.r) out += std::to_string(t->bgID);
    return out;
  }
  std::string Shown() const {
    std::string out;
    for (size_t i = 0; i < backgrounds.size(); ++i)
      if (backgrounds[i]->activeSelf()) out += std::to_string(i);
    return out;
  }
};

TEST_F(ArenaTest, NothingStoredHighlightsAndPreviewsArenaZero) {
  MakeMenu();
  EXPECT_EQ(Highlighted(), "0");
  EXPECT_EQ(Shown(), "0");
}

TEST_F(ArenaTest, ChoosingATileStoresItAndAFightSceneWithTheSameTitleShowsIt) {
  MakeMenu();
  tiles[3]->Select();
  EXPECT_EQ(prefs.GetInt("ArenaID"), 3);
  EXPECT_EQ(Highlighted(), "3");
  EXPECT_EQ(Shown(), "3");

  // The duel scene: the shower's first tick runs before the preparer's, and still wins.
  GameObject* g = Inactive("ArenaShower");
  auto* shower = g->AddComponent<DuelArenaShower>();
  shower->selectionTitle = "Arena";
  g->SetActive(true);
  // Replaces the preview's objects in the list, so the check below reads the fight set.
  shower->displayer = MakeBackgrounds("FightBackgrounds");
  Frames(1);
  EXPECT_EQ(Shown(), "3");
}

TEST_F(ArenaTest, StoredArenaWithoutATileFallsBackToArenaZero) {
  // The tiles carry ids 0 to 3, so 7 matches none.
  prefs.SetInt("ArenaID", 7);
  LogCapture log;
  MakeMenu();
  EXPECT_EQ(Highlighted(), "0");
  EXPECT_EQ(Shown(), "0");
  EXPECT_EQ(log.Count("arena 7 has no tile"), 1);
}

}  // namespace
}  // namespace cc::test
