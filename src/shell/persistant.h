#pragma once
// Keeps its object alive across scene loads, at most one object per archetype: the same variant
// arriving again leaves the old object running, a different variant (or a newcomer marked
// alwaysNew) replaces it.
#include "platform/component.h"

namespace cc {

class Persistant : public Component {
 public:
  int archType = 0;
  int type = 0;  // the variant within the archetype
  bool alwaysNew = false;

  void OnCreate() override;
  void UnKeep();  // ends its survival: destroys its object now
};

}  // namespace cc
