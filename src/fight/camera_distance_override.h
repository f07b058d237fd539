#pragma once
// Fits the fight camera to one fighter's size. At the fighter's first tick it measures how far
// the sprite edge facing the opponent lies from the tracked point (root in body camera, head in
// head camera); the side comes from the layer name ("Hero1" player, "Hero2" opponent). A
// "Hero1"-side fighter writes that measure, plus a modifier, into the camera's distance.
#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace cc {

class CameraFollow;
class DinoStats;

class CameraDistanceOverride : public Component {
 public:
  float calculatedDistance = 0;  // last measure; used as authored on a layer of neither side
  // Body Camera Overrides
  float overrideDistanceForBody = 0;
  float overrideHeight = 0;  // the camera's heightModifier in body camera
  float bodyOverrideDistanceModifier = 0;
  // Head Camera Overrides
  float overrideDistanceForHead = 0;
  float headOverrideDistanceModifier = 0;

  void OnStart() override;
  // "head" or "body" (exact, case-sensitive), never below 15 and 20; anything else 20.
  float GetOverrideDistance(const std::string& Distancetype) const;

 private:
  void BodyMeasurement(const std::string& side);
  void HeadMeasurement(const std::string& side);

  Ref<CameraFollow> cameraFollow;
  Ref<DinoStats> stats;
  float fighterRightmostX = 0;
  float fighterLeftmostX = 0;
  float defaultHeadCamDistance = 15;
  float defaultBodyCamDistance = 20;
};

}  // namespace cc
