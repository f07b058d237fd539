/*
 * Polls the keyboard and gamepads each frame and, on the first press, passes targetScene to the
 * scene changer once.
 */
#include "shell/skip_on_key.h"

#include "platform/input/input.h"
#include "platform/type_registry.h"
#include "platform/world.h"
#include "shell/scene_changer.h"

namespace cc {

namespace {
bool AnyPadButtonDown(const Input& in) {
  for (int pad = 0; pad < Input::kMaxGamepads; ++pad)
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
      if (in.GetGamepadButtonDown(pad, b)) return true;
  return false;
}
}  // namespace

void SkipOnKey::OnUpdate() {
  if (skipped_) return;
  const Input* in = world().findSystem<Input>();
  if (!in || !(in->anyKeyDown() || AnyPadButtonDown(*in))) return;
  SceneChanger* changer = sceneChanger.get();
  // Tested before skipped_ is set, so a press made without a changer is not used up and a later
  // one can still skip.
  if (!changer) return;
  skipped_ = true;
  changer->ChangeScene(targetScene);
}

CC_COMPONENT(SkipOnKey) {
  r.Field("sceneChanger", &SkipOnKey::sceneChanger).Field("targetScene", &SkipOnKey::targetScene);
}

}  // namespace cc
