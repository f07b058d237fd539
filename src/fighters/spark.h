#pragma once
// One particle of a hit's sparks or a landing's dust: it flies off, falls, slows, fades and
// removes itself. Presentation only: no collider, no random draws, nothing read back by the
// fight. It counts game time, so slow motion slows it and a pause holds it.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class SpriteRenderer;

class Spark : public Component {
 public:
  float life = 0.35f;         // seconds from full to gone
  float gravity = -14;        // units/s² added to the vertical speed
  float drag = 3;             // share of the speed lost per second
  float grow = -1.5f;         // scale change per second (negative shrinks)
  float spin = 0;             // degrees per second
  bool alignToMotion = true;  // points the drawing along its flight (streaks)
  Ref<SpriteRenderer> spriteren;

  Vec2 velocity;  // units/s, set by the spawner before the first tick

  void OnStart() override;
  void OnUpdate() override;

  // At the end of its life it is then hidden rather than removed, to be shown again.
  void KeepWhenDone() { keep_ = true; }
  // A kept particle shown again: it starts its life over from the drawing's opacity then.
  void Restart();

 private:
  float age_ = 0;
  float alpha_ = 1;    // the template's opacity, faded from
  bool fresh_ = true;  // alpha_ is still to be read
  bool keep_ = false;
};

}  // namespace cc
