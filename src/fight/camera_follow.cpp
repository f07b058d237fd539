/*
 * Drives the fight camera in one of two modes. With a target, it eases toward the tracked
 * transform and adapts the zoom to the higher fighter; without one, a multiplayer scene is framed
 * from the positions of both fighters. OnLateUpdate chooses the transform, root or head, that
 * FollowTarget reads. CameraDistanceOverride writes distance, heightModifier and isOverriding from
 * outside, so these can change after the scene's values are loaded.
 */
#include "fight/camera_follow.h"

#include <cstdio>

#include "common/pref_keys.h"
#include "fight/camera_distance_override.h"
#include "fight/dino_game_manager.h"
#include "fighters/dino_control.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/render/camera.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

namespace {
constexpr const char* kHeadPath = "Body/Neck/Head";

void LogNumber(float v) {
  if (!Log::debugEnabled()) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  Log::Debug(buf);
}
}  // namespace

bool CameraFollow::headCamera() const {
  // Read every time so a change of the setting applies at once.
  return world().prefs().GetFloat(prefkeys::kCameraMovement, 0.f) != 0.f;
}

void CameraFollow::OnStart() {
  cam = GetComponent<Camera>();
  // The tracked transform has to be chosen first, because SnapToTarget does nothing without one.
  SetInitialTarget();
  SnapToTarget();
}

void CameraFollow::SetInitialTarget() {
  if (!target) return;
  trackingTarget = headCamera() ? target->Find(kHeadPath) : target.get();
}

void CameraFollow::SnapToTarget() {
  if (!trackingTarget) return;
  const Vec3 p = trackingTarget->position();
  // The starting jump adds the distance toward positive x whichever way the target faces, and
  // applies no padding limits.
  targetCamPosition = {p.x + distance, p.y + heightModifier, transform().position().z};
  transform().SetPosition(targetCamPosition);
}

void CameraFollow::OnUpdate() {
  // A target takes precedence: isMultiplayer matters only when none is set.
  if (target) {
    Log::Debug("single player");
    FollowTarget();
    AdjustZoomBasedOnY();
  } else if (isMultiplayer && gameManager) {
    Log::Debug("multi player");
    AutoAdjustDualPlayerCam();
  }
}

void CameraFollow::FollowTarget() {
  if (!trackingTarget) return;
  // A target with negative x scale is viewed from its positive x side, any other from its negative
  // side. With the tracked x at 2 and a distance of 6, the goal is 8 or -4.
  distanceDirection = target->localScale.x < 0 ? 1.f : -1.f;
  const Vec3 tracked = trackingTarget->position();
  const Vec3 here = transform().position();
  targetCamPosition = {tracked.x + distance * distanceDirection, tracked.y + heightModifier,
                       here.z};
  // The share of the remaining gap closed this frame: speed 3 over 0.02 s closes 6 %. The clamp
  // makes a long frame land on the goal instead of passing it.
  const float t = mathf::Clamp01(transitionSpeed * world().deltaTime());
  float x = here.x + (targetCamPosition.x - here.x) * t;
  // The x limits are optional, while the y limits below always apply.
  if (enableXPaddings) {
    if (x < minXPaddings)
      x = minXPaddings;
    else if (x > maxXPaddings)
      x = maxXPaddings;
  }
  float y = here.y + (targetCamPosition.y - here.y) * t;
  if (y > maxYPaddings) y = maxYPaddings;
  if (y < minYPaddings) y = minYPaddings;  // after the upper bound: the lower one wins
  transform().SetPosition({x, y, -10.f});
}

void CameraFollow::AdjustZoomBasedOnY() {
  if (!trackingTarget) return;
  maxFighterY = fighter1Y > fighter2Y ? fighter1Y : fighter2Y;
  if (maxFighterY <= 0) return;  // heights not written yet
  Camera* c = cam.get();
  if (!c) return;
  // The divisor is the upper limit itself, not the span of the two limits.
  const float t = mathf::Clamp01((maxFighterY - fighterMinYLimit) / fighterMaxYLimit);
  // With height limits 2 and 8 and sizes 5 to 9, a fighter at height 6 gives t = 0.5 and a goal of
  // 7; the largest size is reached at height 10, the sum of both limits.
  const float goal = minCamSize + t * (maxCamSize - minCamSize);
  // Closes a share of the gap equal to the frame time in seconds, so about one sixtieth per frame
  // at 60 frames a second.
  c->orthographicSize += (goal - c->orthographicSize) * mathf::Clamp01(world().deltaTime());
}

void CameraFollow::AutoAdjustDualPlayerCam() {
  DinoControl* f1 = gameManager->fighter1.get();
  DinoControl* f2 = gameManager->fighter2.get();
  if (!f1 || !f2) return;
  auto* o1 = f1->GetComponent<CameraDistanceOverride>();
  auto* o2 = f2->GetComponent<CameraDistanceOverride>();
  if (!o1 || !o2) return;  // such fighters cannot be framed
  const Vec3 p1 = f1->transform().position();
  const Vec3 p2 = f2->transform().position();
  const float b1 = o1->GetOverrideDistance("body");
  const float b2 = o2->GetOverrideDistance("body");
  LogNumber(b1);
  LogNumber(b2);
  // Fighters 33 units apart give a size of 10. The size has a lower bound here but no upper one,
  // and it is set at once, without easing.
  float size = Vec2::Distance(p1.xy(), p2.xy()) / 3.3f;
  if (size < minCamSize) size = minCamSize;
  if (Camera* c = cam.get()) c->orthographicSize = size;
  // Each fighter is moved toward the other by its own body distance before averaging.
  const float cx =
      p1.x > p2.x ? ((p1.x - b1) + (p2.x + b2)) / 2.f : ((p1.x + b1) + (p2.x - b2)) / 2.f;
  const Vec3 here = transform().position();
  transform().SetPosition({cx, here.y, here.z});
}

void CameraFollow::OnLateUpdate() {
  if (!target) return;
  if (headCamera()) {
    // Looked up again on each call. If the head is not found, FollowTarget and the zoom both stand
    // still.
    trackingTarget = target->Find(kHeadPath);
    return;
  }
  if (!isOverriding) {
    // Counts once: the addition is used up for the rest of the scene.
    distance += bodyCameraAddedDistance;
    bodyCameraAddedDistance = 0;
  }
  trackingTarget = target;
}

// The Camera is not among the fields, since OnStart fetches it from this component's own object.
CC_COMPONENT(CameraFollow) {
  r.Field("target", &CameraFollow::target)
      .Field("gameManager", &CameraFollow::gameManager)
      .Field("isMultiplayer", &CameraFollow::isMultiplayer)
      .Field("transitionSpeed", &CameraFollow::transitionSpeed)
      .Field("distance", &CameraFollow::distance)
      .Field("bodyCameraAddedDistance", &CameraFollow::bodyCameraAddedDistance)
      .Field("heightModifier", &CameraFollow::heightModifier)
      .Field("isOverriding", &CameraFollow::isOverriding)
      .Field("enableXPaddings", &CameraFollow::enableXPaddings)
      .Field("maxYPaddings", &CameraFollow::maxYPaddings)
      .Field("minYPaddings", &CameraFollow::minYPaddings)
      .Field("maxXPaddings", &CameraFollow::maxXPaddings)
      .Field("minXPaddings", &CameraFollow::minXPaddings)
      .Field("fighter1Y", &CameraFollow::fighter1Y)
      .Field("fighter2Y", &CameraFollow::fighter2Y)
      .Field("maxFighterY", &CameraFollow::maxFighterY)
      .Field("fighterMinYLimit", &CameraFollow::fighterMinYLimit)
      .Field("fighterMaxYLimit", &CameraFollow::fighterMaxYLimit)
      .Field("minCamSize", &CameraFollow::minCamSize)
      .Field("maxCamSize", &CameraFollow::maxCamSize)
      .Field("trackingTarget", &CameraFollow::trackingTarget);
}

}  // namespace cc
