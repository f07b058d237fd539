#include "fight/duel_shower_link.h"

#include <string>

#include "fighters/dino_control.h"
#include "menus/duel_character_data.h"
#include "menus/duel_character_displayer.h"
#include "menus/duel_character_shower.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/type_registry.h"

namespace cc {

// Only the showers' data and inline accessors are used here, so the fight links without the
// menus library (the menus build on the fight's scenery, not the other way round).
GameObject* DuelShowerLink::Hero(Component* shower) {
  if (!shower) return nullptr;
  if (shower->type().name() != "DuelCharacterShower") {
    Log::Error("'" + shower->gameObject().name + "': a " + shower->type().name() +
               " is wired where a DuelCharacterShower belongs; no fighter is taken from it");
    return nullptr;
  }
  const auto* s = static_cast<const DuelCharacterShower*>(shower);
  const DuelCharacterDisplayer* d = s->displayer.get();
  if (!d) return nullptr;
  const int id = d->activeId();
  if (id < 0 || id >= static_cast<int>(d->characters.size())) return nullptr;
  const DuelCharacterData& entry = d->characters[static_cast<size_t>(id)];
  const int type = entry.activeType();
  if (type < 0 || type >= static_cast<int>(entry.charType.size())) return nullptr;
  return entry.charType[static_cast<size_t>(type)].get();
}

DinoControl* DuelShowerLink::Controller(Component* shower) {
  GameObject* hero = Hero(shower);
  return hero ? hero->GetComponent<DinoControl>() : nullptr;
}

}  // namespace cc
