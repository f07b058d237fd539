#pragma once
// The name players read for an arena ("Volcano Dusk"), kept on the arena's root object so
// anything that lists fights (the Replays page) shows the arena as the arena pages do, not by
// the object's name.
#include <string>

#include "platform/component.h"

namespace cc {

class ArenaTitle : public Component {
 public:
  std::string title;
};

}  // namespace cc
