#pragma once
// The way to the "Controls" page from a page or a paused fight: remembers where to come back to
// and which layouts to open on, then changes scene.
#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class SceneChanger;

class ControlsOpener : public Component {
 public:
  std::string returnScene;  // "" : the scene this opener is in
  int view = 0;             // 0 the one-player layout, 1 the two players' halves
  Ref<SceneChanger> sceneChanger;

  void Open();
};

}  // namespace cc
