#pragma once
// Touches, pointer moves, keys and gamepad events at set times, read from a JSON file
// (`--input FILE`) and fed into the Input service as if a player did them, for end-to-end runs
// of the real controls.
//
// The file is a list of events, or {"events": [...]}:
//   {"t": 1.5, "touch": {"id": 0, "phase": "down", "x": 300, "y": 200}}
//        phase: "down", "move", "up" or "cancel"; id: the finger (0, 1, ...)
//   {"t": 1.5, "tap": {"id": 0, "x": 300, "y": 200}}         a down and an up of one finger
//   {"t": 1.5, "pointer": {"phase": "down", "x": 300, "y": 200, "button": 0}}
//        the mouse; phase "move" needs no button; button 0 (default) also acts as a touch
//   {"t": 1.5, "key": "J", "down": true}    "down" left out: a press and a release
//   {"t": 1.5, "wheel": [0, -1]}
//   {"t": 1.5, "gamepad": {"pad": 0, "connected": true}}
//   {"t": 1.5, "gamepad": {"pad": 0, "button": "A", "down": true}}     or "button": 0;
//        "down" left out: a press and a release
//   {"t": 1.5, "gamepad": {"pad": 0, "axis": "LeftX", "value": -1}}    or "axis": 0
// Positions are screen pixels from the bottom-left, y up; "nx"/"ny" instead of "x"/"y" give
// fractions of the screen (0..1), so a script works at any screen size.
// "t" is game time in seconds: an event is fed in the first frame whose game time reached it.
// "rt" instead counts real (unscaled) seconds since the replay began, for moments when the
// game is paused (time scale 0). Events are fed in file order: each waits for the ones before
// it, so keep the file in time order. Key names: letters "A".."Z", digits "0".."9" (or
// "Alpha0"), "Keypad0".."Keypad9", "UpArrow"/"Up", "DownArrow"/"Down", "LeftArrow"/"Left",
// "RightArrow"/"Right", "Escape", "Enter", "Space", "Tab", "Backspace", "F1".."F12", "Back".
// A bad event is reported (file and JSON path) and skipped; the others still play.
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/math.h"

namespace cc {

struct ScriptedInputEvent {
  enum class Kind { Touch, Pointer, Key, Wheel, GamepadConnect, GamepadButton, GamepadAxis };
  double time = 0;
  bool realTime = false;  // "rt": unscaled seconds since the replay began
  Kind kind = Kind::Touch;
  TouchPhase phase = TouchPhase::Began;  // Touch; Pointer (Began/Moved/Ended for down/move/up)
  int id = 0;                            // finger, mouse button or gamepad slot
  Vec2 position;                         // Touch, Pointer; Wheel: the steps
  bool normalized = false;               // position in fractions of the screen
  Key key = Key::None;
  bool down = false;  // Key, GamepadButton, GamepadConnect (connected)
  int index = 0;      // gamepad button or axis
  float value = 0;    // gamepad axis
};

class ScriptedInput {
 public:
  // Reads a script file (a path on disk, as given on the command line). A missing or malformed
  // file gives an empty script after one log line; loaded() tells them apart.
  static ScriptedInput Load(const std::string& path);
  static ScriptedInput Parse(const std::string& jsonText, const std::string& label);

  const std::vector<ScriptedInputEvent>& events() const { return events_; }
  bool loaded() const { return loaded_; }
  void Add(const ScriptedInputEvent& e) { events_.push_back(e); }

 private:
  std::vector<ScriptedInputEvent> events_;
  bool loaded_ = false;
};

}  // namespace cc
