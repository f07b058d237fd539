#pragma once
// A headless world over tests/data/menus with the interface service and a small roster: each
// character a root with its variants beneath, every variant a fighter stand-in with DinoStats.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fighters/dino_stats.h"
#include "menus/duel_character_displayer.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"
#include "support/test_context.h"

namespace cc::test {

class MenusFixture : public TestContext {
 protected:
  MenusFixture() : TestContext({CC_TEST_DATA_DIR "/menus"}) {}
  UiSystem& ui = UiSystem::Install(*world);
  PrefStore& prefs = world->prefs();

  // variants[i] is the number of variants of character i; variant t of character i is named
  // "C<i>V<t>" with a name colour whose components are all 0.1 × (t + 1).
  DuelCharacterDisplayer* MakeRoster(const std::vector<int>& variants, bool showcase = false) {
    LogCapture quiet;  // the stand-in fighters have no bodies; their notes are not the point
    GameObject* spot = Inactive("Spot");
    auto* d = spot->AddComponent<DuelCharacterDisplayer>();
    d->isMainMenuDisplay = showcase;
    for (size_t i = 0; i < variants.size(); ++i) {
      DuelCharacterData entry;
      entry.charName = "C" + std::to_string(i);
      GameObject* root = world->CreateObject(entry.charName, spot);
      entry.character = root;
      for (int t = 0; t < variants[i]; ++t) {
        GameObject* v = world->CreateObject(entry.charName + "V" + std::to_string(t), root);
        auto* s = v->AddComponent<DinoStats>();
        s->fighterName = v->name;
        const float c = 0.1f * static_cast<float>(t + 1);
        s->colorTheme = Color(c, c, c, 1);
        s->dinoHead.path = "art/heads/" + v->name + ".svg";
        entry.charType.emplace_back(v);
      }
      d->characters.push_back(entry);
    }
    spot->SetActive(true);
    return d;
  }
  // The one visible variant under the roster, as "C<i>V<t>", or "" / "many".
  static std::string Visible(const DuelCharacterDisplayer& d) {
    std::string found;
    int n = 0;
    for (const auto& c : d.characters)
      for (const auto& v : c.charType)
        if (v->activeInHierarchy()) found = v->name, ++n;
    return n <= 1 ? found : "many";
  }
};

}  // namespace cc::test
