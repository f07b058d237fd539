#pragma once
// What the player does, as the game sees it in one frame: touches, the primary pointer, keys,
// the back key and gamepads.
//
// Raw events arrive from the SDL backend (sdl_input_backend.h), from a replayed script
// (scripted_input.h) or straight from tests through the Feed* functions. They are queued and
// committed at the start of the next frame (the input phase), so every component of a frame
// reads the same state. A press and a release of the same finger, key or button that arrive
// between two frames are spread over two frames, so the press is never lost: the release and
// everything queued after it wait one frame.
//
// Fingers and the mouse:
// - A finger's fingerId is the lowest number not held by another finger (0, 1, 2, ...), as on
//   a phone; it is kept until the finger lifts.
// - On a desktop the mouse acts as one touch while its left button is held, with fingerId
//   kMouseFingerId (-1), so touch-driven controls work with the mouse (mouseActsAsTouch).
// - The primary pointer (mousePosition) follows the oldest finger on the screen; with no
//   finger down it follows the mouse, and otherwise stays where it was last.
// - GetMouseButton(0) is true while the left mouse button or any finger is down.
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine_system.h"
#include "platform/math.h"

namespace cc {

class World;
class ScriptedInput;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels, origin bottom-left, y up
  Vec2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

enum class Key : int {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadEnter,
  Escape,
  Enter,
  Space,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Back,  // the phone's back button
  Count
};

// Gamepad buttons and axes by index, in SDL game-controller order.
enum class GamepadButton : int {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
// Sticks read −1..1 with y up (pushing a stick up gives a positive value); triggers 0..1.
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// One raw event as fed into the Input service, before the frame commits it.
struct InputEvent {
  enum class Kind : uint8_t {
    Touch,
    MouseMove,
    MouseButton,
    Wheel,
    Key,
    PadConnect,
    PadButton,
    PadAxis,
    ReleaseAll
  };
  InputEvent() = default;
  explicit InputEvent(Kind k) : kind(k) {}
  Kind kind = Kind::Touch;
  TouchPhase phase = TouchPhase::Began;
  bool down = false;
  int a = 0, b = 0;  // finger / button / key / pad, axis / button
  float value = 0;
  Vec2 position;
};

// What the service holds between two frames (fingers, held keys, buttons, sticks, the pointer,
// events still waiting), so a replay can start exactly where a recording began.
struct InputSnapshot {
  struct PadState {
    bool connected = false;
    std::bitset<static_cast<int>(GamepadButton::Count)> held;
    float axes[static_cast<int>(GamepadAxis::Count)] = {};
  };
  std::vector<Touch> touches;
  std::vector<int> fingerOrder;
  std::bitset<static_cast<int>(Key::Count)> keys;
  std::bitset<3> mouse;
  PadState pads[2];
  Vec2 pointer, mouseScreen;
  bool mousePresent = false;
  bool mouseActsAsTouch = true;
  bool gamepadBOnBack = false;
  std::vector<InputEvent> deferred;
  Vec2 screen{1920, 1080};
};

class Input : public EngineSystem {
 public:
  static constexpr int kMouseFingerId = -1;
  static constexpr int kMaxGamepads = 2;
  static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

  // Installs the input service into the world, or returns the one already installed.
  static Input& Install(World& world);
  explicit Input(World& world);
  ~Input() override;

  // --- touches (this frame) ---
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* FindTouch(int fingerId) const;
  bool mouseActsAsTouch = true;

  // --- the primary pointer ---
  Vec2 mousePosition() const { return pointer_; }
  // Where the mouse itself is (a desktop pointer), whatever the fingers do.
  Vec2 mouseDevicePosition() const { return mouseScreen_; }
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // True once a real mouse has moved or clicked: only a mouse can hover over a widget.
  bool mousePresent() const { return mousePresent_; }
  Vec2 mouseScrollDelta() const { return wheel_; }  // wheel steps this frame, y up

  // --- keys ---
  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;  // went down this frame
  bool GetKeyUp(Key key) const;    // went up this frame
  bool anyKeyDown() const { return keysDown_.any(); }
  // The back key held down: Escape, the phone's back button, a connected gamepad's Start, or its
  // B while gamepadBOnBack (the interface sets it while it navigates: in play, B is a strike).
  bool backPressed() const;
  bool backDown() const;
  bool gamepadBOnBack = false;

  // A press the interface used (a key that moved the focus or clicked a button): for the rest
  // of this frame GetKeyDown, respectively GetGamepadButtonDown, reads false for it, so the same
  // press does not also strike in a fight that a closing panel uncovers. Held state stays.
  void UseKeyDown(Key key);
  void UseGamepadButtonDown(int pad, int button);

  // --- gamepads (slots 0 and 1, in connection order) ---
  int gamepadCount() const;
  bool gamepadConnected(int pad) const;
  bool GetGamepadButton(int pad, int button) const;
  bool GetGamepadButtonDown(int pad, int button) const;
  bool GetGamepadButtonUp(int pad, int button) const;
  float GetGamepadAxis(int pad, int axis) const;
  // Shakes a connected pad for `seconds` at `strength` (0..1, both motors); traced as "rumble".
  // Nothing happens for a pad that is not connected or a device without motors.
  void Rumble(int pad, float strength, float seconds);
  // Where rumbles go (the SDL backend sets it; headless runs only trace them).
  using RumbleSink = std::function<void(int pad, float strength, float seconds)>;
  void SetRumbleSink(RumbleSink sink) { rumbleSink_ = std::move(sink); }

  // --- screen (for scripted positions given as fractions of the screen) ---
  Vec2 screenSize() const { return screen_; }
  void SetScreenSize(Vec2 pixels) { screen_ = pixels; }

  // --- feeding raw events; committed at the next input phase ---
  // phase: Began, Moved, Ended or Canceled (Stationary is ignored).
  void FeedTouch(int fingerId, TouchPhase phase, Vec2 position);
  void FeedMouseMove(Vec2 position);
  void FeedMouseButton(int button, bool down, Vec2 position);
  void FeedMouseWheel(Vec2 steps);
  void FeedKey(Key key, bool down);
  void FeedGamepadConnected(int pad, bool connected);
  void FeedGamepadButton(int pad, int button, bool down);
  void FeedGamepadAxis(int pad, int axis, float value);
  // Focus lost: every finger is canceled, every key, mouse and gamepad button released.
  void FeedReleaseAll();
  // Any raw event (a replay's); one out of range or not finite is dropped.
  void Feed(const InputEvent& e);
  // The raw events this frame's input phase took in, in arrival order (recorded by replays).
  const std::vector<InputEvent>& fedThisFrame() const { return fed_; }

  // --- replays ---
  InputSnapshot Snapshot() const;
  void Restore(const InputSnapshot& s);

  // --- scripted input ---
  // Replays the script's events into this service at their times (see scripted_input.h).
  void Replay(ScriptedInput script);
  bool replaying() const;  // events of a script still to come
  // While held, the input phase feeds no script events; FeedScriptAt feeds those due at the
  // given times instead (a replay's playback runs the world on the recording's clock while the
  // script keeps the outside time).
  bool holdScript = false;
  void FeedScriptAt(double time, double unscaledTime);
  // Takes every event fed since the last frame, before the frame sees them.
  void TakeQueued(std::vector<InputEvent>& out);

  static Key KeyFromName(
      std::string_view name);  // "J", "7", "Space", "Keypad3"...; None if unknown
  static const char* KeyName(Key key);

  void OnInput(World& world) override;

 private:
  using Event = InputEvent;
  struct Pad {
    bool connected = false;
    std::bitset<static_cast<int>(GamepadButton::Count)> held, down, up, used;
    float axes[static_cast<int>(GamepadAxis::Count)] = {};
  };

  void Commit();
  bool Apply(const Event& e);  // false: it must wait for the next frame
  bool ApplyTouch(int id, TouchPhase phase, Vec2 position);
  Touch* Find(int id);
  bool AnyFingerHeld() const;
  void RefreshPrimary();
  void FeedScript(World& world);
  void FeedScriptUntil(double time, double unscaledTime);

  World& world_;
  std::vector<Event> queue_, deferred_;
  std::vector<Touch> touches_;
  std::vector<int> fingerOrder_;  // finger ids by the time they went down, oldest first
  std::bitset<static_cast<int>(Key::Count)> keys_, keysDown_, keysUp_, keysUsed_;
  std::bitset<kMouseButtons> mouse_, mouseDown_, mouseUp_;
  Pad pads_[kMaxGamepads];
  Vec2 pointer_, mouseScreen_, wheel_;
  Vec2 screen_{1920, 1080};
  bool mousePresent_ = false;
  std::vector<Event> work_;
  std::vector<Event> fed_;
  std::unique_ptr<ScriptedInput> script_;
  RumbleSink rumbleSink_;
  size_t scriptNext_ = 0;
  double scriptStart_ = 0;  // unscaled time when the replay began
};

}  // namespace cc
