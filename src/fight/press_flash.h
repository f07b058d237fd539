#pragma once
// A touch button's answer to a finger: its flash picture lights up at the press and fades out
// over `seconds` of real time, so the player sees the press land even before the strike shows
// (a strike fires when the finger lifts).
#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class Image;

class PressFlash : public Component {
 public:
  Ref<Image> flash;       // drawn over the button; its authored alpha is the brightest it gets
  float seconds = 0.18f;  // real seconds of the fade

  void OnCreate() override;
  void OnUpdate() override;
  void OnPointerDown(const PointerEvent& e) override;

 private:
  float peak_ = 1;  // the flash's authored alpha
  float left_ = 0;  // real seconds of the fade still to run
};

}  // namespace cc
