#pragma once
// One roster entry of the duel mode: a character and its variants, all placed in the scene
// beneath the character's root.
#include <string>
#include <vector>

#include "platform/object.h"

namespace cc {

class DinoControl;
class DinoStats;
class GameObject;

struct DuelCharacterData {
  std::string charName;       // a label for the author; players see the variant's fighterName
  Ref<GameObject> character;  // the root: hiding it hides the whole entry
  std::vector<Ref<GameObject>> charType;  // the variants, each with DinoStats and DinoControl

  // Shows the character with exactly one variant; a type outside the list shows variant 0.
  void Show(int type);
  void ShowAll();
  void UnShow();
  GameObject* GetHero() const;  // the variant shown last
  GameObject* GetHero(int type) const;
  DinoStats* GetStats() const;
  DinoStats* GetStats(int type) const;
  DinoControl* GetController() const;
  DinoControl* GetController(int type) const;
  int activeType() const { return activeCharacterType; }

 private:
  int activeCharacterType = 0;  // the variant shown last
};

}  // namespace cc
