/*
 * Measures a fighter once, at its first tick, from the sprite edges held in its DinoStats. OnStart
 * finds the camera and the stats, then the camera setting decides between the body and the head
 * measurement. Both store their result in this component, where GetOverrideDistance reads it
 * later, and both write it into the shared CameraFollow unless the fighter is on the "Hero2" side.
 */
#include "fight/camera_distance_override.h"

#include <cmath>
#include <cstdio>

#include "common/pref_keys.h"
#include "fight/camera_follow.h"
#include "fighters/dino_stats.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {
constexpr const char* kPlayerSide = "Hero1";
constexpr const char* kOpponentSide = "Hero2";

void LogNumber(float v) {
  // Checked first so that no number is formatted while debug lines are off.
  if (!Log::debugEnabled()) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  Log::Debug(buf);
}
}  // namespace

void CameraDistanceOverride::OnStart() {
  cameraFollow = world().FindObjectOfType<CameraFollow>();
  if (!cameraFollow) return;
  const int layer = gameObject().layer;
  // A layer outside 0..31 gives an empty side, which matches neither fighter, so
  // calculatedDistance keeps its authored value.
  const std::string side =
      layer >= 0 && layer < 32 ? world().project().layers[static_cast<size_t>(layer)] : "";
  Log::Debug(side);
  stats = GetComponent<DinoStats>();
  if (!stats) {
    Log::Error("CameraDistanceOverride on '" + gameObject().name +
               "': no DinoStats on the fighter; nothing is measured");
    return;
  }
  const bool head = world().prefs().GetFloat(prefkeys::kCameraMovement, 0.f) != 0.f;
  // A multiplayer camera takes the body measure whatever the setting; CameraFollow's two-fighter
  // framing asks for "body" distances.
  if (!head || cameraFollow->isMultiplayer) {
    BodyMeasurement(side);
  } else {
    stats->ChangeBound();
    HeadMeasurement(side);
  }
}

void CameraDistanceOverride::BodyMeasurement(const std::string& side) {
  fighterRightmostX = stats->rightmostXPosition;
  fighterLeftmostX = stats->leftmostXPosition;
  const float rootX = transform().position().x;
  // A root at x = -4 with its right edge at 1.5 measures 5.5; with a modifier of 2 the camera's
  // distance becomes 7.5.
  if (side == kPlayerSide)
    calculatedDistance = std::fabs(fighterRightmostX - rootX);
  else if (side == kOpponentSide)
    calculatedDistance = std::fabs(fighterLeftmostX - rootX);
  LogNumber(calculatedDistance);
  overrideDistanceForBody = calculatedDistance;
  if (side == kOpponentSide) return;
  // Stops CameraFollow::OnLateUpdate from adding bodyCameraAddedDistance on top of the distance
  // set here.
  cameraFollow->isOverriding = true;
  cameraFollow->distance = bodyOverrideDistanceModifier + overrideDistanceForBody;
  cameraFollow->heightModifier = overrideHeight;
}

void CameraDistanceOverride::HeadMeasurement(const std::string& side) {
  Transform* head = transform().Find("Body/Neck/Head");
  // Without this child nothing is measured and the camera keeps its distance.
  if (!head) return;
  const float headX = head->position().x;
  LogNumber(headX);
  fighterRightmostX = stats->rightmostXPosition;
  fighterLeftmostX = stats->leftmostXPosition;
  LogNumber(fighterLeftmostX);
  if (side == kPlayerSide)
    calculatedDistance = std::fabs(fighterRightmostX - headX);
  else if (side == kOpponentSide)
    calculatedDistance = std::fabs(fighterLeftmostX - headX);
  overrideDistanceForHead = calculatedDistance;
  if (side == kOpponentSide) return;
  // Only the distance is written in head camera; heightModifier and isOverriding stay as they
  // were.
  cameraFollow->distance = headOverrideDistanceModifier + overrideDistanceForHead;
  Log::Debug("Head Override");
}

// Returns the larger of the stored measure and its default: a body measure of 12 gives 20, one of
// 26 gives 26.
float CameraDistanceOverride::GetOverrideDistance(const std::string& Distancetype) const {
  if (Distancetype == "head")
    return defaultHeadCamDistance > overrideDistanceForHead ? defaultHeadCamDistance
                                                            : overrideDistanceForHead;
  if (Distancetype == "body")
    return defaultBodyCamDistance > overrideDistanceForBody ? defaultBodyCamDistance
                                                            : overrideDistanceForBody;
  return 20;
}

CC_COMPONENT(CameraDistanceOverride) {
  r.Field("calculatedDistance", &CameraDistanceOverride::calculatedDistance)
      .Field("overrideDistanceForBody", &CameraDistanceOverride::overrideDistanceForBody)
      .Field("overrideHeight", &CameraDistanceOverride::overrideHeight)
      .Field("bodyOverrideDistanceModifier", &CameraDistanceOverride::bodyOverrideDistanceModifier)
      .Field("overrideDistanceForHead", &CameraDistanceOverride::overrideDistanceForHead)
      .Field("headOverrideDistanceModifier", &CameraDistanceOverride::headOverrideDistanceModifier);
}

}  // namespace cc
