/*
 * Finds the fighter that a menu component has on show by asking for its FighterShowcase side, then
 * goes from that fighter's root object to its DinoControl.
 */
#include "fight/duel_shower_link.h"

#include <string>

#include "fight/fighter_showcase.h"
#include "fighters/dino_control.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/type_registry.h"

namespace cc {

GameObject* DuelShowerLink::Hero(Component* shower) {
  if (!shower) return nullptr;
  // The result is null for a component of another type, so a wrong wiring is logged, while an
  // unset one returns quietly above.
  const auto* s = ComponentAs<FighterShowcase>(shower);
  if (!s) {
    Log::Error("'" + shower->gameObject().name + "': a " + shower->type().name() +
               " is wired where a DuelCharacterShower belongs; no fighter is taken from it");
    return nullptr;
  }
  return s->ShownFighter();
}

DinoControl* DuelShowerLink::Controller(Component* shower) {
  GameObject* hero = Hero(shower);
  return hero ? hero->GetComponent<DinoControl>() : nullptr;
}

}  // namespace cc
