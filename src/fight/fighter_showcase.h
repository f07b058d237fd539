#pragma once
// A component that has put one fighter on show: the duel menus' roster shower is one. The fight
// takes its duel fighters from it through this interface, so the fight never builds on the
// menus that implement it. It is a registered component type of its own, so the fight tells a
// showcase from another component by comparing type ids.
#include "platform/component.h"

namespace cc {

class GameObject;

class FighterShowcase : public Component {
 public:
  // The root of the fighter on show, or nullptr when none is.
  virtual GameObject* ShownFighter() const = 0;
};

}  // namespace cc
