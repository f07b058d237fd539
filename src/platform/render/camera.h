#pragma once
// An orthographic camera looking down the z axis; its transform's position gives the point at
// the centre of the screen (its rotation and scale are not applied: the game's cameras only
// move and zoom). Screen points are pixels from the bottom-left corner, y up.
#include "platform/component.h"
#include "platform/math.h"

namespace cc {

class Camera : public Component {
 public:
  float orthographicSize = 5;                     // half the visible height, world units
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  // clears the screen before the world
  // The narrowest width to height the view keeps (0: none, the height alone sets the zoom). A
  // window narrower than this (a phone held upright, a tall desktop window) zooms out until
  // this much width fits, so what is authored for a wide screen stays in view and the extra
  // height shows more of the scene above and below.
  float minAspect = 0;
  // Moves the picture without moving the camera (world units), e.g. a shake: what is drawn
  // and pointed at follows it, while the transform that game logic and followers read does not.
  Vec2 viewOffset;

  // World to screen with the screen size and scale read once, for mapping many points.
  struct ScreenMapping {
    Vec2 centre;  // world point at the middle of the screen
    float pixelsPerUnit = 1;
    Vec2 halfScreen;  // pixels
    Vec2 operator()(Vec2 world) const { return (world - centre) * pixelsPerUnit + halfScreen; }
  };
  ScreenMapping screenMapping() const;
  Vec2 WorldToScreenPoint(Vec2 world) const { return screenMapping()(world); }
  Vec2 ScreenToWorldPoint(Vec2 screen) const;
  // Screen size in pixels (the render system's, or 1920×1080 when none is installed).
  Vec2 screenSize() const;
  float pixelsPerUnit() const;  // screen pixels per world unit at the current size
  Rect worldRect() const;       // the visible world area
  // The camera on an active object tagged "MainCamera", else the first enabled one, or nullptr.
  static Camera* main(World& world);
};

}  // namespace cc
