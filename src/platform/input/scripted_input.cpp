/*
 * Load reads a file into memory and hands the text to Parse, which finds the list of events and
 * gives its entries to a Parser one by one. The Parser checks each entry and appends one or two
 * flat ScriptedInputEvent records to the script, in file order. A fault in an entry costs that
 * entry alone, while a fault in the file or its outer shape leaves the script empty with loaded()
 * false. Nothing is played here; the records only hold what to feed and when.
 */
#include "platform/input/scripted_input.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"

namespace cc {

namespace {

using json = nlohmann::json;

// Collects the events of one file; every problem is one log line naming file and JSON path.
class Parser {
 public:
  // Keeps a reference to label, so the string must outlive the parser.
  explicit Parser(const std::string& label) : label_(label) {}

  void Error(const std::string& path, const std::string& message) {
    Log::Error("input script " + label_ + ": " + path + ": " + message + "; event skipped");
  }

  // Returns true only when out was set. A wrong type is reported in any case, a missing key only
  // if required, so with required false a caller cannot tell the two apart by the result.
  bool Number(const json& j, const char* key, const std::string& path, double& out, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
      if (required) Error(path, std::string("missing \"") + key + "\"");
      return false;
    }
    if (!it->is_number()) {
      Error(path + "." + key, "not a number");
      return false;
    }
    out = it->get<double>();
    return true;
  }

  // "x"/"y" in pixels or "nx"/"ny" in fractions of the screen.
  bool Position(const json& j, const std::string& path, ScriptedInputEvent& e) {
    double x = 0, y = 0;
    // Either fraction key commits the event to fractions. With "nx" and "y" given, the missing
    // "ny" is reported rather than mixing the two units.
    if (j.contains("nx") || j.contains("ny")) {
      if (!Number(j, "nx", path, x, true) || !Number(j, "ny", path, y, true)) return false;
      e.normalized = true;
    } else if (!Number(j, "x", path, x, true) || !Number(j, "y", path, y, true)) {
      return false;
    }
    e.position = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }

  bool Phase(const json& j, const std::string& path, TouchPhase& out) {
    auto it = j.find("phase");
    if (it == j.end() || !it->is_string()) {
      Error(path + ".phase", "needs \"down\", \"move\", \"up\" or \"cancel\"");
      return false;
    }
    const std::string p = it->get<std::string>();
    if (p == "down")
      out = TouchPhase::Began;
    else if (p == "move")
      out = TouchPhase::Moved;
    else if (p == "up")
      out = TouchPhase::Ended;
    else if (p == "cancel")
      out = TouchPhase::Canceled;
    else {
      Error(path + ".phase", "unknown phase \"" + p + "\"");
      return false;
    }
    return true;
  }

  // Unlike Number, a missing key counts as success and gives the fallback. JSON's 1.0 is a
  // floating-point value, so it is refused where 1 is accepted.
  bool Int(const json& j, const char* key, const std::string& path, int& out, int fallback) {
    auto it = j.find(key);
    if (it == j.end()) {
      out = fallback;
      return true;
    }
    if (!it->is_number_integer()) {
      Error(path + "." + key, "not a whole number");
      return false;
    }
    out = it->get<int>();
    return true;
  }

  // A gamepad button or axis by index or by name.
  bool PadIndex(const json& v, const std::string& path, bool axis, int& out) {
    // A name's place in these tables is the index it stands for, so they must keep the order of
    // GamepadButton and GamepadAxis, and need at least Count entries because the search runs that
    // far. "DpadUp" gives 11, the same as writing 11.
    static const char* kButtons[] = {"A",
                                     "B",
                                     "X",
                                     "Y",
                                     "Back",
                                     "Guide",
                                     "Start",
                                     "LeftStick",
                                     "RightStick",
                                     "LeftShoulder",
                                     "RightShoulder",
                                     "DpadUp",
                                     "DpadDown",
                                     "DpadLeft",
                                     "DpadRight"};
    static const char* kAxes[] = {"LeftX",  "LeftY",       "RightX",
                                  "RightY", "LeftTrigger", "RightTrigger"};
    const int count =
        axis ? static_cast<int>(GamepadAxis::Count) : static_cast<int>(GamepadButton::Count);
    if (v.is_number_integer()) {
      out = v.get<int>();
      if (out >= 0 && out < count) return true;
      Error(path, "index out of range");
      return false;
    }
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      for (int i = 0; i < count; ++i)
        if (s == (axis ? kAxes[i] : kButtons[i])) return out = i, true;
      Error(path, "unknown " + std::string(axis ? "axis" : "button") + " \"" + s + "\"");
      return false;
    }
    Error(path, "needs a name or an index");
    return false;
  }

  // Checks everything before the first push_back, so a bad entry adds nothing to out, not even the
  // first half of a tap. Checks stop at the first failure, which keeps it to one log line per
  // entry.
  void Event(const json& j, const std::string& path, std::vector<ScriptedInputEvent>& out) {
    if (!j.is_object()) return Error(path, "an event is an object");
    ScriptedInputEvent e;
    double t = 0;
    // When both clocks are given, "rt" wins and "t" is not looked at.
    if (j.contains("rt")) {
      if (!Number(j, "rt", path, t, true)) return;
      e.realTime = true;
    } else if (!Number(j, "t", path, t, true)) {
      return;
    }
    e.time = t;

    // The first kind found in this chain is used: an entry with both "touch" and "key" becomes a
    // touch, and the key is ignored without a message.
    if (auto it = j.find("touch"); it != j.end()) {
      const std::string p = path + ".touch";
      if (!it->is_object()) return Error(p, "not an object");
      e.kind = ScriptedInputEvent::Kind::Touch;
      if (!Int(*it, "id", p, e.id, 0) || !Phase(*it, p, e.phase) || !Position(*it, p, e)) return;
      if (e.id < 0) return Error(p + ".id", "finger ids are 0 or more");
      out.push_back(e);
    } else if (auto it = j.find("tap"); it != j.end()) {
      const std::string p = path + ".tap";
      if (!it->is_object()) return Error(p, "not an object");
      e.kind = ScriptedInputEvent::Kind::Touch;
      if (!Int(*it, "id", p, e.id, 0) || !Position(*it, p, e)) return;
      if (e.id < 0) return Error(p + ".id", "finger ids are 0 or more");
      // One record is pushed twice with only the phase changed, so the down and the up share their
      // time, finger and position.
      e.phase = TouchPhase::Began;
      out.push_back(e);
      e.phase = TouchPhase::Ended;
      out.push_back(e);
    } else if (auto it = j.find("pointer"); it != j.end()) {
      const std::string p = path + ".pointer";
      if (!it->is_object()) return Error(p, "not an object");
      e.kind = ScriptedInputEvent::Kind::Pointer;
      if (!Phase(*it, p, e.phase) || !Position(*it, p, e) || !Int(*it, "button", p, e.id, 0))
        return;
      // A pointer has no cancelled state in ScriptedInputEvent, so "cancel" is taken as letting
      // the button go.
      if (e.phase == TouchPhase::Canceled) e.phase = TouchPhase::Ended;
      // The message spells out the range, so it has to change along with kMouseButtons. The same
      // goes for "0 or 1" and kMaxGamepads below.
      if (e.id < 0 || e.id >= Input::kMouseButtons) return Error(p + ".button", "0, 1 or 2");
      out.push_back(e);
    } else if (auto it = j.find("key"); it != j.end()) {
      if (!it->is_string()) return Error(path + ".key", "needs a key name");
      e.kind = ScriptedInputEvent::Kind::Key;
      e.key = Input::KeyFromName(it->get<std::string>());
      if (e.key == Key::None)
        return Error(path + ".key", "unknown key \"" + it->get<std::string>() + "\"");
      // For a key, "down" stands beside "key" in the entry itself; for a gamepad button it is
      // looked up inside the "gamepad" object.
      auto down = j.find("down");
      if (down == j.end()) {
        e.down = true;
        out.push_back(e);
        e.down = false;
        out.push_back(e);
        return;
      }
      if (!down->is_boolean()) return Error(path + ".down", "needs true or false");
      e.down = down->get<bool>();
      out.push_back(e);
    } else if (auto it = j.find("wheel"); it != j.end()) {
      // The array type and size are checked before the elements are touched, since indexing a
      // const JSON array past its end is undefined.
      if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return Error(path + ".wheel", "needs [x, y]");
      e.kind = ScriptedInputEvent::Kind::Wheel;
      e.position = {(*it)[0].get<float>(), (*it)[1].get<float>()};
      out.push_back(e);
    } else if (auto it = j.find("gamepad"); it != j.end()) {
      const std::string p = path + ".gamepad";
      if (!it->is_object()) return Error(p, "not an object");
      if (!Int(*it, "pad", p, e.id, 0)) return;
      if (e.id < 0 || e.id >= Input::kMaxGamepads) return Error(p + ".pad", "0 or 1");
      // "connected" is tried before "button", and "button" before "axis"; the first one present
      // decides the kind, and the others are ignored.
      if (auto c = it->find("connected"); c != it->end()) {
        if (!c->is_boolean()) return Error(p + ".connected", "needs true or false");
        e.kind = ScriptedInputEvent::Kind::GamepadConnect;
        e.down = c->get<bool>();
      } else if (auto b = it->find("button"); b != it->end()) {
        e.kind = ScriptedInputEvent::Kind::GamepadButton;
        if (!PadIndex(*b, p + ".button", false, e.index)) return;
        auto down = it->find("down");
        if (down == it->end()) {
          // Left out: a press and a release, as for a key.
          e.down = true;
          out.push_back(e);
          e.down = false;
          out.push_back(e);
          return;
        }
        if (!down->is_boolean()) return Error(p + ".down", "needs true or false");
        e.down = down->get<bool>();
      } else if (auto a = it->find("axis"); a != it->end()) {
        e.kind = ScriptedInputEvent::Kind::GamepadAxis;
        if (!PadIndex(*a, p + ".axis", true, e.index)) return;
        double v = 0;
        if (!Number(*it, "value", p, v, true)) return;
        e.value = static_cast<float>(v);
      } else {
        return Error(p, "needs \"connected\", \"button\" or \"axis\"");
      }
      out.push_back(e);
    } else {
      Error(path, "needs one of \"touch\", \"tap\", \"pointer\", \"key\", \"wheel\", \"gamepad\"");
    }
  }

 private:
  const std::string& label_;
};

}  // namespace

// The path also serves as the label in Parse's messages. An unreadable file returns a default
// script, whose loaded() is false.
ScriptedInput ScriptedInput::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("input script " + path + ": cannot be read; no scripted input");
    return {};
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path);
}

ScriptedInput ScriptedInput::Parse(const std::string& jsonText, const std::string& label) {
  ScriptedInput script;
  // The last argument turns exceptions off, so malformed text comes back as a discarded value,
  // which must be tested before doc is used.
  json doc = json::parse(jsonText, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error("input script " + label + ": malformed JSON; no scripted input");
    return script;
  }
  // Points into doc rather than copying the list, so doc must stay alive and unchanged until the
  // loop ends. base starts the paths in messages: the third entry is "[2]" in a bare list and
  // "events[2]" in an object.
  const json* list = &doc;
  std::string base;
  if (doc.is_object()) {
    auto it = doc.find("events");
    if (it == doc.end()) {
      Log::Error("input script " + label + ": needs a list of events or {\"events\": [...]}");
      return script;
    }
    list = &*it;
    base = "events";
  }
  if (!list->is_array()) {
    Log::Error("input script " + label + ": " + (base.empty() ? "(root)" : base) +
               ": needs a list of events");
    return script;
  }
  Parser parser(label);
  // A tap, or a key or button without "down", adds two records, so positions in events_ need not
  // match the indices in the messages.
  for (size_t i = 0; i < list->size(); ++i)
    parser.Event((*list)[i], base + "[" + std::to_string(i) + "]", script.events_);
  // Set once the list itself was found, even if it is empty or every entry in it was skipped.
  script.loaded_ = true;
  return script;
}

}  // namespace cc
