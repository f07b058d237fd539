/*
 * Shows one character of a roster at a time and hands out its object, stats and controller.
 * Display hides the whole roster, settles the character index, lets that entry settle its variant,
 * then traces the result. The getters without arguments follow the last Display, and those with an
 * id and type can look at an entry that is not on show.
 */
#include "menus/duel_character_displayer.h"

#include "fighters/dino_control.h"
#include "fighters/dino_stats.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/trace.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {
// Showcase fighters deal no damage and take none from any hit below this.
constexpr int kShowcaseDefense = 999;
}  // namespace

// Goes through the variants of each character, not just the one on show, so a later Display needs
// no further change to the stats.
void DuelCharacterDisplayer::OnStart() {
  if (!isMainMenuDisplay) return;
  for (DuelCharacterData& c : characters)
    for (int t = 0; t < static_cast<int>(c.charType.size()); ++t)
      if (DinoStats* s = c.GetStats(t)) {
        s->defense = kShowcaseDefense;
        s->attack = 0;
      }
}

void DuelCharacterDisplayer::UnDisplayAll() {
  for (DuelCharacterData& c : characters) c.UnShow();
}

// The two indices are corrected in different places: id here, type inside the entry's Show. With 4
// characters, Display(9, 1) shows character 0 with variant 1, if it has one.
void DuelCharacterDisplayer::Display(int id, int type) {
  UnDisplayAll();
  if (characters.empty()) return;
  if (id < 0 || id >= static_cast<int>(characters.size())) {
    Log::Info("DuelCharacterDisplayer on " + gameObject().name + ": character " +
              std::to_string(id) + " is not one of its " + std::to_string(characters.size()) +
              "; showing character 0");
    id = 0;
  }
  activeCharacterID = id;
  characters[id].Show(type);
  const GameObject* hero = characters[id].GetHero();
  // Emitted after Show, so the type in the trace is the variant really shown rather than the one
  // asked for.
  world().trace().Emit("roster_shown", {{"displayer", gameObject().name},
                                        {"id", id},
                                        {"type", characters[id].activeType()},
                                        {"fighter", hero ? hero->name : ""}});
}

// Unlike Display, a bad id gives null here instead of character 0, and the getters pass that null
// on. The pointer refers into the characters vector, so it must not be kept across a change to
// that list.
const DuelCharacterData* DuelCharacterDisplayer::Entry(int id) const {
  if (id < 0 || id >= static_cast<int>(characters.size())) return nullptr;
  return &characters[id];
}

// Before the first Display both recorded indices are 0, so this returns variant 0 of character 0
// even though nothing was put on show.
GameObject* DuelCharacterDisplayer::GetHero() const {
  const DuelCharacterData* e = Entry(activeCharacterID);
  return e ? e->GetHero() : nullptr;
}
DinoStats* DuelCharacterDisplayer::GetStats() const {
  const DuelCharacterData* e = Entry(activeCharacterID);
  return e ? e->GetStats() : nullptr;
}
DinoControl* DuelCharacterDisplayer::GetController() const {
  const DuelCharacterData* e = Entry(activeCharacterID);
  return e ? e->GetController() : nullptr;
}
GameObject* DuelCharacterDisplayer::GetHero(int id, int type) const {
  const DuelCharacterData* e = Entry(id);
  return e ? e->GetHero(type) : nullptr;
}
DinoStats* DuelCharacterDisplayer::GetStats(int id, int type) const {
  const DuelCharacterData* e = Entry(id);
  return e ? e->GetStats(type) : nullptr;
}
DinoControl* DuelCharacterDisplayer::GetController(int id, int type) const {
  const DuelCharacterData* e = Entry(id);
  return e ? e->GetController(type) : nullptr;
}
int DuelCharacterDisplayer::GetTotalType(int id) const {
  const DuelCharacterData* e = Entry(id);
  return e ? static_cast<int>(e->charType.size()) : 0;
}

CC_COMPONENT(DuelCharacterDisplayer) {
  r.Field("characters", &DuelCharacterDisplayer::characters)
      .Field("isMainMenuDisplay", &DuelCharacterDisplayer::isMainMenuDisplay)
      .Op("UnDisplayAll", &DuelCharacterDisplayer::UnDisplayAll);
}

}  // namespace cc
