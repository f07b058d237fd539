/*
 * Counts quick presses and activates a panel once a run is long enough. OnStart turns the key's
 * name into a key code once, OnUpdate polls the keyboard and gamepads, and OnPointerDown reports
 * presses on the widget. These all feed the one counter in Count, so a run may mix sources.
 */
#include "shell/secret_panel_opener.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void SecretPanelOpener::OnStart() {
  key_ = key.empty() ? Key::None : Input::KeyFromName(key);
  if (!key.empty() && key_ == Key::None)
    Log::Info("SecretPanelOpener on '" + gameObject().name + "': no key named '" + key +
              "'; only presses on the widget and the gamepad open the panel");
}

void SecretPanelOpener::OnUpdate() {
  const Input* in = world().findSystem<Input>();
  if (!in) return;
  bool pressed = key_ != Key::None && in->GetKeyDown(key_);
  // Count stands for no button here, so it must not be polled.
  if (padButton != GamepadButton::Count)
    for (int pad = 0; pad < Input::kMaxGamepads; ++pad)
      pressed |= in->GetGamepadButtonDown(pad, static_cast<int>(padButton));
  // The key and several pads going down in the same frame make one press, not several.
  if (pressed) Count();
}

void SecretPanelOpener::OnPointerDown(const PointerEvent& /*e*/) {
  Count();
}

void SecretPanelOpener::Count() {
  const double now = world().unscaledTime();
  // With a gap of 0.6, presses at 0.0, 0.5 and 1.0 s count 1, 2 and 3; the next at 1.7 s comes 0.7
  // s later and starts again at 1.
  count_ = count_ > 0 && now - last_ <= gap ? count_ + 1 : 1;
  last_ = now;
  if (count_ < presses) return;
  // Opening the panel again takes a full new run.
  count_ = 0;
  if (GameObject* p = panel.get()) p->SetActive(true);
  world().trace().Emit("secret_panel", {{"object", gameObject().name}});
}

CC_COMPONENT(SecretPanelOpener) {
  r.Field("panel", &SecretPanelOpener::panel)
      .Field("presses", &SecretPanelOpener::presses)
      .Field("gap", &SecretPanelOpener::gap)
      .Field("key", &SecretPanelOpener::key)
      .EnumField("padButton", &SecretPanelOpener::padButton,
                 {{"None", static_cast<int>(GamepadButton::Count)},
                  {"A", static_cast<int>(GamepadButton::A)},
                  {"B", static_cast<int>(GamepadButton::B)},
                  {"X", static_cast<int>(GamepadButton::X)},
                  {"Y", static_cast<int>(GamepadButton::Y)},
                  {"Back", static_cast<int>(GamepadButton::Back)},
                  {"Start", static_cast<int>(GamepadButton::Start)},
                  {"LeftShoulder", static_cast<int>(GamepadButton::LeftShoulder)},
                  {"RightShoulder", static_cast<int>(GamepadButton::RightShoulder)}});
}

}  // namespace cc
