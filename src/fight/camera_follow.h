#pragma once
// The fight camera. With a target it follows that fighter, `distance` ahead on the side it faces
// and `heightModifier` above, eased and kept inside bounds, zooming with the taller fighter's
// height. Without a target, in a two-player scene, it frames both fighters. The setting
// "CameraMovement" picks the tracked point: 0 the fighter's root, otherwise its head.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cc {

class Camera;
class DinoGameManager;

class CameraFollow : public Component {
 public:
  // References
  Ref<Transform> target;             // the fighter followed; none selects the two-fighter framing
  Ref<DinoGameManager> gameManager;  // fighter1 and fighter2 for the two-fighter framing
  bool isMultiplayer = false;        // two-player scene; also forces body camera in overrides
  // Camera Movement
  float transitionSpeed = 5;          // easing rate per second
  float distance = 3;                 // world units from the tracked point, on the facing side
  float bodyCameraAddedDistance = 5;  // added once in body camera when no override is active
  float heightModifier = 0;           // world units above the tracked point
  bool isOverriding = false;          // a body-camera distance override is in force
  // Paddings
  bool enableXPaddings = false;
  float maxYPaddings = 10;
  float minYPaddings = -10;
  float maxXPaddings = 10;
  float minXPaddings = -10;
  // Auto Zoom
  float fighter1Y = 0;  // fighter heights, written by the fight manager
  float fighter2Y = 0;
  float maxFighterY = 0;
  float fighterMinYLimit = 0;   // height at which the zoom starts to grow
  float fighterMaxYLimit = 10;  // divisor of the height-to-zoom mapping
  float minCamSize = 10;        // orthographic size, world units
  float maxCamSize = 15;
  Ref<Transform> trackingTarget;  // the point actually tracked: root or head
  Vec3 targetCamPosition;         // last goal position
  float distanceDirection = 1;    // side of the tracked point the camera sits on

  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  void SetInitialTarget();
  void SnapToTarget();
  void FollowTarget();
  void AdjustZoomBasedOnY();
  void AutoAdjustDualPlayerCam();
  bool headCamera() const;

  Ref<Camera> cam;
};

}  // namespace cc
