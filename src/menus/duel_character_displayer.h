#pragma once
// The roster of one scene position (a menu showcase spot or one side of a duel) showing exactly
// one variant of one character there.
#include <vector>

#include "menus/duel_character_data.h"
#include "platform/component.h"

namespace cc {

class DuelCharacterDisplayer : public Component {
 public:
  std::vector<DuelCharacterData> characters;
  bool isMainMenuDisplay = false;  // a showcase: its fighters are made harmless

  void OnStart() override;

  void UnDisplayAll();
  // An id outside the roster shows character 0 (one log line).
  void Display(int id, int type);
  GameObject* GetHero() const;
  DinoStats* GetStats() const;
  DinoControl* GetController() const;
  GameObject* GetHero(int id, int type) const;
  DinoStats* GetStats(int id, int type) const;
  DinoControl* GetController(int id, int type) const;
  int GetTotalType(int id) const;  // 0 for an id outside the roster
  int activeId() const { return activeCharacterID; }

 private:
  const DuelCharacterData* Entry(int id) const;
  int activeCharacterID = 0;  // the character shown last
};

}  // namespace cc
