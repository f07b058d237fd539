#pragma once
// At its first tick, puts the character and variant saved under its selection title on its
// displayer and labels it with the fighter's name. In a duel fight scene one shower per side
// puts the chosen fighter on stage.
#include <string>

#include "fight/fighter_showcase.h"
#include "platform/asset.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/render/sprite.h"

namespace cc {

class DuelCharacterDisplayer;
class Text;

class DuelCharacterShower : public FighterShowcase {
 public:
  Ref<DuelCharacterDisplayer> displayer;  // required
  Ref<Text> nameTxt;                      // optional, with an Outline on its object
  std::string selectionTitle;

  void OnStart() override;

  void Show();
  int GetSelectedId() const;    // title + "ID"
  int GetSelectedType() const;  // title + the selected id
  // The portrait of a variant, shown or not; empty for one outside the roster.
  Asset<Sprite> GetCharacterAvatar(int id, int type) const;
  Asset<Sprite> GetCurrentCharacterAvatar() const;
  // The variant the displayer shows, for the duel fight.
  GameObject* ShownFighter() const override;
};

}  // namespace cc
