#pragma once
// Resets a vertical scroll view to the top one frame after it opens and shows its position.
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class ScrollView;
class Text;

class LogValue : public Component {
 public:
  Ref<ScrollView> scrollRect;
  float value = 0;  // last read vertical position
  Ref<Text> valueText;

  void OnCreate() override;
  void ChangeValue();  // the view's value-changed notification
};

}  // namespace cc
