#pragma once
// Head-up display of one fighter: health and skill bars scaled 0..1, name in the theme colour
// with a contrasting outline, head portrait, and a combo counter shown while a combo runs.
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class DinoStats;
class Image;
class Text;

class HPBarManager : public Component {
 public:
  Ref<GameObject> target;     // the fighter shown; set by the fight set-up
  Ref<GameObject> greenBar;   // health, x scale 0 (empty) to 1 (full)
  Ref<GameObject> yellowBar;  // skill meter, same scaling
  Ref<Text> heroName;         // with an Outline on the same object
  Ref<GameObject> combo;      // shown only while a combo runs
  Ref<Text> comboNumber;
  Ref<Image> head;
  bool delayedRefresh = false;  // bind 0.1 s after the first tick (fighters spawned at start)

  void OnStart() override;
  void OnUpdate() override;
  void Initialization();

 private:
  Ref<DinoStats> stats;
  float shownCombo_ = -1;  // the count comboNumber holds, so the text is rebuilt only on change
};

}  // namespace cc
