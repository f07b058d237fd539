#pragma once
// How the fight reaches the fighter a roster shower (DuelCharacterShower of the duel menus)
// has put on stage, without building on the menus: through the FighterShowcase it implements.
namespace cc {

class Component;
class DinoControl;
class GameObject;

class DuelShowerLink {
 public:
  // The controller of the fighter the shower's displayer shows, or nullptr.
  static DinoControl* Controller(Component* shower);
  // That fighter's root object, or nullptr.
  static GameObject* Hero(Component* shower);
};

}  // namespace cc
