/*
 * Checks how a roster display picks its one visible variant and how a shower turns a stored choice
 * into that pick. The choice is two integers: title plus "ID" holds the character, title plus the
 * character number holds the variant. Variants are named after their indices, so a name such as
 * C2V1 proves both lookups at once. Preferences and name colours are set before MakeShower, which
 * activates the shower and runs one frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/pref_keys.h"
#include "menus/duel_character_shower.h"
#include "menus/menus_fixture.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"

namespace cc::test {
namespace {

TEST_F(MenusFixture, DisplayShowsExactlyOneVariantOfOneCharacter) {
  DuelCharacterDisplayer* d = MakeRoster({2, 2, 3});
  d->Display(0, 0);
  EXPECT_EQ(Visible(*d), "C0V0");
  // If C0V0 stayed visible after this switch, Visible would count two and return "many".
  d->Display(2, 1);
  EXPECT_EQ(Visible(*d), "C2V1");
  EXPECT_FALSE(d->characters[0].character->activeSelf());
  EXPECT_EQ(d->GetHero()->name, "C2V1");
  EXPECT_EQ(d->GetStats()->fighterName, "C2V1");
  // Hidden variants are still there to be read.
  GameObject* hidden = d->GetHero(0, 1);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->name, "C0V1");
  EXPECT_FALSE(hidden->activeInHierarchy());
  EXPECT_EQ(d->GetTotalType(2), 3);
}

TEST_F(MenusFixture, ShowcaseMakesEveryVariantHarmless) {
  DuelCharacterDisplayer* d = MakeRoster({2, 3}, true);
  // The stats are read after one frame, and on each variant rather than only the one on show.
  Frames(1);
  for (auto& c : d->characters)
    for (int t = 0; t < static_cast<int>(c.charType.size()); ++t) {
      EXPECT_EQ(c.GetStats(t)->defense, 999);
      EXPECT_EQ(c.GetStats(t)->attack, 0);
    }
}

// A bad character index falls back to character 0, but a bad variant keeps the character and falls
// back to its variant 0. The getters have no such fallback and return null.
TEST_F(MenusFixture, DisplayOutsideTheRosterFallsBackToTheFirstEntry) {
  DuelCharacterDisplayer* d = MakeRoster({2, 2});
  LogCapture log;
  d->Display(5, 0);
  EXPECT_EQ(Visible(*d), "C0V0");
  d->Display(1, 7);
  EXPECT_EQ(Visible(*d), "C1V0");
  // Counted before the getters run, so these are the lines of the two Display calls, one each.
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(d->GetHero(1, 7), nullptr);
  EXPECT_EQ(d->GetStats(9, 0), nullptr);
}

class ShowerTest : public MenusFixture {
 protected:
  Text* name = nullptr;
  Outline* outline = nullptr;
  // The shower is handed only the text. The outline sits on the same object, and OutlineTest
  // expects it to be coloured too.
  DuelCharacterShower* MakeShower(DuelCharacterDisplayer* d, const std::string& title) {
    GameObject* label = world->CreateObject("Name");
    name = label->AddComponent<Text>();
    outline = label->AddComponent<Outline>();
    GameObject* g = Inactive("Shower");
    auto* s = g->AddComponent<DuelCharacterShower>();
    s->displayer = d;
    s->nameTxt = name;
    s->selectionTitle = title;
    g->SetActive(true);
    Frames(1);
    return s;
  }
};

TEST_F(ShowerTest, NothingStoredShowsTheFirstCharacterInItsFirstVariant) {
  DuelCharacterDisplayer* d = MakeRoster({2, 2});
  MakeShower(d, "P");
  EXPECT_EQ(Visible(*d), "C0V0");
  EXPECT_EQ(name->text, "C0V0");
}

TEST_F(ShowerTest, ShowsTheChoiceStoredUnderItsTitleWithComposedKeys) {
  // Twelve characters, so the variant key of character 12 shows the decimal composition.
  DuelCharacterDisplayer* d = MakeRoster({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3});
  prefs.SetInt("PID", 12);
  prefs.SetInt("P12", 2);
  prefs.SetInt("P1", 0);  // another character's variant: not read
  DuelCharacterShower* s = MakeShower(d, "P");
  EXPECT_EQ(prefkeys::IdKey("P"), "PID");
  EXPECT_EQ(prefkeys::TypeKey("P", 12), "P12");
  EXPECT_EQ(s->GetSelectedId(), 12);
  EXPECT_EQ(s->GetSelectedType(), 2);
  EXPECT_EQ(Visible(*d), "C12V2");
  EXPECT_EQ(s->GetCurrentCharacterAvatar().path, "art/heads/C12V2.svg");
  // Reads another character's avatar without changing the choice. Character 3 has one variant, so
  // variant 5 below gives an empty reference.
  EXPECT_EQ(s->GetCharacterAvatar(3, 0).path, "art/heads/C3V0.svg");
  EXPECT_TRUE(s->GetCharacterAvatar(3, 5).empty());
}

// A stored choice the roster does not hold (a store from a larger roster, or edited by hand)
// names its key in an error line and shows the fallback.
TEST_F(ShowerTest, AStoredChoiceOutsideTheRosterIsNamedByItsKey) {
  struct Case {
    int id, type;
    const char* key;
    const char* shown;
  };
  // Id 7 fails at the character, so PID is named and C0V0 shown. Id 1 exists but has no variant 4,
  // so P1 is named and character 1 is kept.
  for (const Case& c : {Case{7, 0, "PID", "C0V0"}, Case{1, 4, "P1", "C1V0"}}) {
    DuelCharacterDisplayer* d = MakeRoster({2, 2});
    prefs.SetInt("PID", c.id);
    prefs.SetInt(prefkeys::TypeKey("P", c.id), c.type);
    LogCapture log;
    MakeShower(d, "P");
    EXPECT_EQ(Visible(*d), c.shown) << c.key;
    EXPECT_EQ(log.Count(std::string("key ") + c.key + " holds"), 1) << c.key;
  }
}

TEST_F(ShowerTest, EmptyTitleUsesTheBareKeys) {
  DuelCharacterDisplayer* d = MakeRoster({1, 2});
  prefs.SetInt("ID", 1);
  // The variant key is the bare character number; its value 1 picks the second variant.
  prefs.SetInt("1", 1);
  MakeShower(d, "");
  EXPECT_EQ(Visible(*d), "C1V1");
}

struct OutlineCase {
  const char* name;
  float brightest;
  Color outline;
};
class OutlineTest : public ShowerTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(OutlineTest, LightNamesGetABlackOutlineDarkOnesAWhiteOne) {
  DuelCharacterDisplayer* d = MakeRoster({1});
  // Green is the largest component in each case, so the brightest one decides, not the average:
  // with green 0.7 the mean is only about 0.33, yet the name counts as light.
  d->characters[0].GetStats(0)->colorTheme = Color(0.2f, GetParam().brightest, 0.1f, 1);
  MakeShower(d, "P");
  EXPECT_EQ(name->color.g, GetParam().brightest);
  EXPECT_EQ(outline->effectColor.r, GetParam().outline.r);
  EXPECT_EQ(outline->effectColor.a, 1);
}

// The last argument names each instance after its case. These names must be unique and hold no
// spaces, or GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P(Table, OutlineTest,
                         ::testing::Values(OutlineCase{"Dark", 0.5f, Color(1, 1, 1, 1)},
                                           OutlineCase{"Light", 0.7f, Color(0, 0, 0, 1)},
                                           // 0.6f is a hair above 0.6 once widened: light.
                                           OutlineCase{"StoredPointSix", 0.6f, Color(0, 0, 0, 1)},
                                           OutlineCase{"JustBelow", 0.59f, Color(1, 1, 1, 1)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cc::test
