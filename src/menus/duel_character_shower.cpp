/*
 * Reads a saved character id and variant, has the displayer show them, then writes the fighter's
 * name in its theme colour with a contrasting outline. Show can be run again, as it reads the
 * store afresh each time. The portrait getters look up stats by id and variant, while ShownFighter
 * asks the displayer what is active, so its answer does not depend on the store.
 */
#include "menus/duel_character_shower.h"

#include <string>

#include "common/pref_keys.h"
#include "fighters/dino_stats.h"
#include "menus/duel_character_data.h"
#include "menus/duel_character_displayer.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace cc {

namespace {
// Name colours brighter than this get a black outline, darker ones a white one.
constexpr double kLightNameValue = 0.6;
}  // namespace

void DuelCharacterShower::OnStart() {
  Show();
}

void DuelCharacterShower::Show() {
  DuelCharacterDisplayer* d = displayer.get();
  if (!d) return;
  // The menus store only ids of their own tiles; anything else came from elsewhere (an older
  // roster, a hand-edited store) and is named here before the displayer falls back.
  const int id = GetSelectedId();
  // The variant is checked only once the id is known to be in the roster, so one bad id gives one
  // message and GetTotalType is asked about a real entry.
  const int count = static_cast<int>(d->characters.size());
  if (id < 0 || id >= count) {
    Log::Error("DuelCharacterShower on '" + gameObject().name + "': key " +
               prefkeys::IdKey(selectionTitle) + " holds " + std::to_string(id) +
               ", not a character of the roster of " + std::to_string(count) +
               "; character 0 is shown");
  } else if (const int type = GetSelectedType(); type < 0 || type >= d->GetTotalType(id)) {
    Log::Error("DuelCharacterShower on '" + gameObject().name + "': key " +
               prefkeys::TypeKey(selectionTitle, id) + " holds " + std::to_string(type) +
               ", not one of the " + std::to_string(d->GetTotalType(id)) +
               " variants; variant 0 is shown");
  }
  d->Display(GetSelectedId(), GetSelectedType());
  Text* t = nameTxt.get();
  const DinoStats* stats = d->GetStats();
  // The name is optional: the fighter is already on display when this returns early.
  if (!t || !stats) return;
  t->text = stats->fighterName;
  t->color = stats->colorTheme;
  float h = 0, s = 0, v = 0;
  // The value v is the largest of the three channels, so pure blue (0, 0, 1) has v = 1 and gets a
  // black outline, while (0.5, 0.3, 0.2) has v = 0.5 and gets a white one.
  Color::RGBToHSV(t->color, h, s, v);
  // Widened before the comparison: a stored 0.6f is slightly above 0.6 and counts as light.
  if (Outline* o = t->GetComponent<Outline>())
    o->effectColor =
        static_cast<double>(v) > kLightNameValue ? Color(0, 0, 0, 1) : Color(1, 1, 1, 1);
}

int DuelCharacterShower::GetSelectedId() const {
  return world().prefs().GetInt(prefkeys::IdKey(selectionTitle));
}

int DuelCharacterShower::GetSelectedType() const {
  // The key contains the selected id, so each character remembers its own variant.
  return world().prefs().GetInt(prefkeys::TypeKey(selectionTitle, GetSelectedId()));
}

Asset<Sprite> DuelCharacterShower::GetCharacterAvatar(int id, int type) const {
  const DuelCharacterDisplayer* d = displayer.get();
  // A missing displayer and missing stats both end in an empty sprite, so callers need no check of
  // their own before asking.
  const DinoStats* stats = d ? d->GetStats(id, type) : nullptr;
  return stats ? stats->dinoHead : Asset<Sprite>{};
}

Asset<Sprite> DuelCharacterShower::GetCurrentCharacterAvatar() const {
  return GetCharacterAvatar(GetSelectedId(), GetSelectedType());
}

GameObject* DuelCharacterShower::ShownFighter() const {
  const DuelCharacterDisplayer* d = displayer.get();
  if (!d) return nullptr;
  // Both indices are checked before use, so an active id or variant outside the lists gives null
  // instead of a read past the end.
  const int id = d->activeId();
  if (id < 0 || id >= static_cast<int>(d->characters.size())) return nullptr;
  const DuelCharacterData& entry = d->characters[static_cast<size_t>(id)];
  const int type = entry.activeType();
  if (type < 0 || type >= static_cast<int>(entry.charType.size())) return nullptr;
  return entry.charType[static_cast<size_t>(type)].get();
}

CC_COMPONENT(DuelCharacterShower) {
  r.Base<FighterShowcase>()
      .Field("displayer", &DuelCharacterShower::displayer)
      .Field("nameTxt", &DuelCharacterShower::nameTxt)
      .Field("selectionTitle", &DuelCharacterShower::selectionTitle)
      .Op("Show", &DuelCharacterShower::Show);
}

}  // namespace cc
