// Fighters taken from the duel roster's showers: the fight manager and the loaders reach the
// fighter a shower put on stage.
#include <gtest/gtest.h>

#include "fight/character_loader.h"
#include "fight/dino_game_manager.h"
#include "fight/fight_fixture.h"
#include "fight/hp_bar_manager.h"
#include "menus/duel_character_displayer.h"
#include "menus/duel_character_shower.h"
#include "platform/pref_store.h"

namespace cc::test {
namespace {

class ShowerLinkTest : public FightTest {
 protected:
  // A roster side of two characters with two variants each, showing the stored choice.
  DuelCharacterShower* Side(const std::string& title) {
    // The title names the objects and also forms the pref keys. For "P", PID holds the chosen
    // character and P followed by that index holds its variant.
    GameObject* g = w->CreateObject(title + "Side");
    auto* displayer = g->AddComponent<DuelCharacterDisplayer>();
    for (int c = 0; c < 2; ++c) {
      DuelCharacterData entry;
      GameObject* root = w->CreateObject(title + "Char" + std::to_string(c));
      entry.character = root;
      // Variants are children of their character's root, named title, character, dash, variant:
      // "P1-0" and "P1-1" for the second character of side P.
      for (int v = 0; v < 2; ++v)
        entry.charType.emplace_back(
            &MakeFighter(title + std::to_string(c) + "-" + std::to_string(v), {}, root)
                 ->gameObject());
      // The entry is copied into the list, so its variants have to be filled in before this line.
      displayer->characters.push_back(entry);
    }
    auto* shower = g->AddComponent<DuelCharacterShower>();
    shower->displayer = displayer;
    shower->selectionTitle = title;
    return shower;
  }
};

TEST_F(ShowerLinkTest, TheFightManagerTakesBothFightersFromTheShowers) {
  // PID 1 with P1 1 picks "P1-1"; EID 0 with E0 1 picks "E0-1". The characters differ, so mixed-up
  // sides would show in the names.
  w->prefs().SetInt("PID", 1);
  w->prefs().SetInt("P1", 1);
  w->prefs().SetInt("EID", 0);
  w->prefs().SetInt("E0", 1);
  auto* gm = w->CreateObject("Manager")->AddComponent<DinoGameManager>();
  gm->playerShower = Side("P");
  gm->enemyShower = Side("E");
  RunGame(0.15);
  // Stops the test here if a link failed, since the lines below dereference both fighters.
  ASSERT_TRUE(gm->fighter1 && gm->fighter2);
  EXPECT_EQ(gm->fighter1->gameObject().name, "P1-1");
  EXPECT_EQ(gm->fighter2->gameObject().name, "E0-1");
  EXPECT_TRUE(gm->fighter1->isLocked);
  EXPECT_EQ(gm->fighter1->target.get(), &gm->fighter2->gameObject());
}

TEST_F(ShowerLinkTest, ALoaderWithAShowerButNoSideFlagWiresFighterTwoOnly) {
  w->prefs().SetInt("EID", 1);
  w->prefs().SetInt("E1", 0);
  w->prefs().SetInt("rexSelected", 1);  // ignored: the shower decides
  auto* gm = w->CreateObject("Manager")->AddComponent<DinoGameManager>();
  auto* bar = w->CreateObject("Bar")->AddComponent<HPBarManager>();
  auto* loader = w->CreateObject("Loader")->AddComponent<CharacterLoader>();
  // Without the flag the loader serves the enemy side: it fills fighter2 and leaves fighter1 null.
  loader->isMainCharacter = false;
  loader->charname = "rex";
  loader->duelCharShower = Side("E");
  loader->gameManager = gm;
  loader->barManager = bar;
  // Ends before the manager's own 0.1 s set-up, and the manager has no shower here, so fighter2
  // can have come from the loader alone.
  RunGame(0.07);
  ASSERT_TRUE(gm->fighter2);
  EXPECT_EQ(gm->fighter2->gameObject().name, "E1-0");
  EXPECT_EQ(bar->target.get(), &gm->fighter2->gameObject());
  EXPECT_EQ(gm->fighter1.get(), nullptr);
}

TEST_F(ShowerLinkTest, AComponentThatIsNoShowerGivesNoFighter) {
  auto* gm = w->CreateObject("Manager")->AddComponent<DinoGameManager>();
  // A component of the wrong type in the shower field: it must be reported once, and the fighter1
  // set below must survive.
  gm->playerShower = w->CreateObject("Bar")->AddComponent<HPBarManager>();
  gm->fighter1 = MakeFighter("Rex");
  LogCapture log;
  RunGame(0.15);
  EXPECT_EQ(gm->fighter1->gameObject().name, "Rex");
  EXPECT_EQ(log.Count("where a DuelCharacterShower belongs"), 1);
}

}  // namespace
}  // namespace cc::test
