/*
 * Handle takes one SDL event at a time, translates its keys, buttons, axes and coordinates, and
 * passes the result straight to a Feed call on Input, without a queue. Between events it keeps two
 * tables that turn SDL's ids into small slot numbers, one for fingers and one for open
 * controllers. A finger holds its slot from touching down to lifting, a controller from opening to
 * closing. Losing focus or going to the background releases all input and empties the finger
 * table.
 */
#include "platform/input/internal/sdl_input_backend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/app_lifecycle.h"
#include "platform/input/input.h"
#include "platform/log.h"

namespace cc {

namespace {

// Keys by physical position (scancode), so letter keys sit where a game expects them on any
// keyboard layout.
Key KeyOf(SDL_Scancode sc) {
  // The range checks need both enums to be consecutive: SDL's letters run from A to Z without a
  // gap, and Key must do the same. SDL_SCANCODE_C is two past SDL_SCANCODE_A, so it gives Key::A +
  // 2.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
  // SDL places 0 after 9, not before 1, so the switch below handles 0. The keypad is laid out the
  // same way.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Keypad1) + (sc - SDL_SCANCODE_KP_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_0:
      return Key::Alpha0;
    case SDL_SCANCODE_KP_0:
      return Key::Keypad0;
    case SDL_SCANCODE_KP_ENTER:
      return Key::KeypadEnter;
    case SDL_SCANCODE_UP:
      return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
      return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
      return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return Key::RightArrow;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_RETURN:
      return Key::Enter;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_AC_BACK:
      return Key::Back;
    default:
      return Key::None;
  }
}

// SDL counts left 1, middle 2, right 3, so merely subtracting one would swap right and middle.
// Other buttons give -1, and Handle drops them.
int MouseButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// Dividing by 32767 lets full positive deflection reach exactly 1. The lowest raw value, -32768,
// then comes to about -1.00003, which the clamp brings back to -1.
float AxisValue(int axis, Sint16 raw) {
  float v = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
  // SDL's stick y grows downward; ours grows up like the screen.
  if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
  return v;
}

}  // namespace

// input must outlive this object, since the destructor still calls into it. lifecycle may be null;
// otherwise it must stay valid for as long as Handle is called.
SdlInputBackend::SdlInputBackend(Input& input, SdlScreenMapping mapping, AppLifecycle* lifecycle)
    : input_(input), mapping_(std::move(mapping)), lifecycle_(lifecycle) {
  std::fill(std::begin(fingers_), std::end(fingers_), 0);
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
      startedControllers_ = true;
    else
      Log::Info(std::string("no game controller support: ") + SDL_GetError());
  }
  // Asked again because the start above may have failed. This opens the controllers already
  // plugged in; an added event for one of them later does nothing, as OpenController recognises
  // it.
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
  // With y down, (1, 0) is the top right corner. In screen pixels from the bottom left that corner
  // is (width, height), which is the screen size.
  if (mapping_.normalizedToScreen) input_.SetScreenSize(mapping_.normalizedToScreen(1, 0));
  input_.SetRumbleSink([this](int pad, float strength, float seconds) {
    if (pad < 0 || pad >= Input::kMaxGamepads || !pads_[pad]) return;
    // Strength 0..1 becomes a 16-bit motor level and seconds become milliseconds: 0.5 for 0.25 s
    // gives 32767 for 250 ms, on both motors.
    const auto level = static_cast<Uint16>(strength * 0xFFFF);
    const auto ms = static_cast<Uint32>(seconds * 1000);
    // A pad without motors answers -1; nothing to tell the player.
    SDL_GameControllerRumble(pads_[pad], level, level, ms);
  });
}

SdlInputBackend::~SdlInputBackend() {
  // The sink goes first, since it captures this and reads pads_. The controllers must be closed
  // before their subsystem is shut down.
  input_.SetRumbleSink(nullptr);
  for (auto*& pad : pads_)
    if (pad) {
      SDL_GameControllerClose(pad);
      pad = nullptr;
    }
  if (startedControllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A known finger gets its slot back; with create set, a new one takes the lowest free slot. The
// result is -1 for an unknown finger without create, and for an eleventh while ten are down.
// fingerUsed_ marks the live entries, as no id value is reserved for an empty one.
int SdlInputBackend::FingerSlot(int64_t sdlFinger, bool create) {
  for (int i = 0; i < kMaxFingers; ++i)
    if (fingerUsed_[i] && fingers_[i] == sdlFinger) return i;
  if (!create) return -1;
  for (int i = 0; i < kMaxFingers; ++i)
    if (!fingerUsed_[i]) {
      fingerUsed_[i] = true;
      fingers_[i] = sdlFinger;
      return i;
    }
  return -1;
}

// deviceIndex is a place in SDL's current list and can shift as devices come and go, so the pad is
// remembered by its instance id. With no slot free the controller stays unopened until
// CloseController scans again.
void SdlInputBackend::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (PadSlot(id) >= 0) return;
  for (int slot = 0; slot < Input::kMaxGamepads; ++slot) {
    if (pads_[slot]) continue;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    pads_[slot] = pad;
    padIds_[slot] = id;
    input_.FeedGamepadConnected(slot, true);
    Log::Info(std::string("gamepad ") + std::to_string(slot) + " connected: " +
              (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed"));
    return;
  }
}

void SdlInputBackend::CloseController(int32_t instanceId) {
  const int slot = PadSlot(instanceId);
  if (slot < 0) return;
  SDL_GameControllerClose(pads_[slot]);
  // The slot must be empty before the scan at the end, or no waiting controller could take it.
  pads_[slot] = nullptr;
  padIds_[slot] = -1;
  input_.FeedGamepadConnected(slot, false);
  Log::Info("gamepad " + std::to_string(slot) + " disconnected");
  // A controller waiting for a free slot takes it.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
}

int SdlInputBackend::PadSlot(int32_t instanceId) const {
  for (int slot = 0; slot < Input::kMaxGamepads; ++slot)
    if (pads_[slot] && padIds_[slot] == instanceId) return slot;
  return -1;
}

void SdlInputBackend::ReleaseEverything() {
  // Keys and fingers released while the game is away never reach it.
  input_.FeedReleaseAll();
  // A finger still held down now has no slot, so its motion is dropped until it touches down
  // again.
  std::fill(std::begin(fingerUsed_), std::end(fingerUsed_), false);
}

bool SdlInputBackend::Handle(const SDL_Event& event) {
  // Returns whether there is a lifecycle to tell, which is Handle's answer for events that do
  // nothing else.
  const auto notify = [this](AppEvent e) {
    if (lifecycle_) lifecycle_->Notify(e);
    return lifecycle_ != nullptr;
  };
  auto toScreen = [&](int x, int y) {
    return mapping_.windowToScreen
               ? mapping_.windowToScreen(static_cast<float>(x), static_cast<float>(y))
               : Vec2{static_cast<float>(x), static_cast<float>(y)};
  };
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = KeyOf(event.key.keysym.scancode);
      if (key == Key::None) return false;
      input_.FeedKey(key, event.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_MOUSEMOTION:
      // Touches also arrive as synthesised mouse events; the finger events carry them.
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      input_.FeedMouseMove(toScreen(event.motion.x, event.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      const int b = MouseButtonOf(event.button.button);
      if (b < 0) return false;
      input_.FeedMouseButton(b, event.type == SDL_MOUSEBUTTONDOWN,
                             toScreen(event.button.x, event.button.y));
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
      float dx = static_cast<float>(event.wheel.x), dy = static_cast<float>(event.wheel.y);
      // A flipped wheel reports its steps negated, so negating them again restores the usual sign:
      // (0, -1) becomes (0, 1).
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
      input_.FeedMouseWheel({dx, dy});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const bool down = event.type == SDL_FINGERDOWN;
      const int slot = FingerSlot(event.tfinger.fingerId, down);
      if (slot < 0) return false;
      // Without a mapping the fraction is scaled by the screen size and y is turned over: y 0.25
      // on a screen 800 high gives 600.
      const Vec2 p = mapping_.normalizedToScreen
                         ? mapping_.normalizedToScreen(event.tfinger.x, event.tfinger.y)
                         : Vec2{event.tfinger.x * input_.screenSize().x,
                                (1 - event.tfinger.y) * input_.screenSize().y};
      TouchPhase phase = down ? TouchPhase::Began : TouchPhase::Moved;
      if (event.type == SDL_FINGERUP) {
        phase = TouchPhase::Ended;
        fingerUsed_[slot] = false;
      }
      input_.FeedTouch(slot, phase, p);
      return true;
    }
    // The field which is a device index when a controller is added but an instance id when one is
    // removed, so the two calls cannot share a lookup.
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseController(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const int slot = PadSlot(event.cbutton.which);
      // SDL's number is passed on unchanged, so GamepadButton must follow SDL's order. Buttons
      // past its end, such as paddles, are dropped.
      if (slot < 0 || event.cbutton.button >= static_cast<int>(GamepadButton::Count)) return false;
      input_.FeedGamepadButton(slot, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const int slot = PadSlot(event.caxis.which);
      if (slot < 0 || event.caxis.axis >= static_cast<int>(GamepadAxis::Count)) return false;
      input_.FeedGamepadAxis(slot, event.caxis.axis,
                             AxisValue(event.caxis.axis, event.caxis.value));
      return true;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Input is released before the lifecycle is notified. The event counts as handled even
          // without a lifecycle, because the release has been done.
          ReleaseEverything();
          notify(AppEvent::FocusLost);
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
          // Not "hidden": windows are shown and hidden as they open and switch to fullscreen.
          return notify(AppEvent::Minimized);
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return notify(AppEvent::FocusGained);
        case SDL_WINDOWEVENT_RESTORED:
          return notify(AppEvent::Restored);
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (!mapping_.normalizedToScreen) return false;
          input_.SetScreenSize(mapping_.normalizedToScreen(1, 0));
          return true;
        default:
          return false;
      }
    case SDL_APP_WILLENTERBACKGROUND:
      ReleaseEverything();
      notify(AppEvent::WillEnterBackground);
      return true;
    case SDL_APP_LOWMEMORY:
      return notify(AppEvent::LowMemory);
    case SDL_APP_DIDENTERFOREGROUND:
      return notify(AppEvent::DidEnterForeground);
    default:
      return false;
  }
}

}  // namespace cc
