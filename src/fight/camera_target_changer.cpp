/*
 * Steers a camera through a list of targets on a repeating timer, the first with no delay, and
 * starts over after the last.
 */
#include "fight/camera_target_changer.h"

#include "fight/camera_follow.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/type_registry.h"

namespace cc {

void CameraTargetChanger::OnStart() {
  InvokeRepeating("ChangeTarget", 0.f, interval);
}

void CameraTargetChanger::ChangeTarget() {
  if (!camFol || targets.empty()) {
    Log::Error("CameraTargetChanger on '" + gameObject().name +
               "': needs camFol and a non-empty targets list; stopped");
    // Stops the timer, so the error is not logged again at every interval.
    CancelInvoke("ChangeTarget");
    return;
  }
  // Covers a list shortened between calls: index 4 with 3 targets left restarts at 0.
  if (index < 0 || index >= static_cast<int>(targets.size())) index = 0;
  camFol->target = targets[index];
  ++index;
  if (index >= static_cast<int>(targets.size())) index = 0;
}

CC_COMPONENT(CameraTargetChanger) {
  r.Field("camFol", &CameraTargetChanger::camFol)
      .Field("targets", &CameraTargetChanger::targets)
      .Field("interval", &CameraTargetChanger::interval)
      .Op("ChangeTarget", &CameraTargetChanger::ChangeTarget);
}

}  // namespace cc
