/*
 * Turns a stream of raw events into one stable picture of the controls per frame. The Feed
 * functions check ranges and append to queue_; OnInput adds script events that are due and calls
 * Commit, which clears last frame's edges and runs each event through Apply. An event that would
 * hide an edge already set this frame is refused, and it moves to deferred_ with everything behind
 * it. The Get functions only read the committed state, so their answers change at the input phase,
 * or when Restore replaces that state or a press is marked as used.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/input/scripted_input.h"
#include "platform/trace.h"
#include "platform/world.h"

namespace cc {

namespace {

constexpr int kKeyCount = static_cast<int>(Key::Count);

const std::array<std::string, kKeyCount>& KeyNames() {
  // Built once on first use and kept for the rest of the program, which is why KeyName can hand
  // out pointers into these strings.
  static const std::array<std::string, kKeyCount> names = [] {
    std::array<std::string, kKeyCount> n;
    n[0] = "None";
    // This and the digit and F-key loops rely on those keys being consecutive in the enum: Key::A
    // + 2 must be Key::C. A key added to the enum also needs an entry here, or KeyName returns an
    // empty string for it.
    for (int i = 0; i < 26; ++i)
      n[static_cast<int>(Key::A) + i] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i) {
      n[static_cast<int>(Key::Alpha0) + i] = "Alpha" + std::to_string(i);
      n[static_cast<int>(Key::Keypad0) + i] = "Keypad" + std::to_string(i);
    }
    n[static_cast<int>(Key::UpArrow)] = "UpArrow";
    n[static_cast<int>(Key::DownArrow)] = "DownArrow";
    n[static_cast<int>(Key::LeftArrow)] = "LeftArrow";
    n[static_cast<int>(Key::RightArrow)] = "RightArrow";
    n[static_cast<int>(Key::KeypadEnter)] = "KeypadEnter";
    n[static_cast<int>(Key::Escape)] = "Escape";
    n[static_cast<int>(Key::Enter)] = "Enter";
    n[static_cast<int>(Key::Space)] = "Space";
    n[static_cast<int>(Key::Tab)] = "Tab";
    n[static_cast<int>(Key::Backspace)] = "Backspace";
    n[static_cast<int>(Key::LeftShift)] = "LeftShift";
    n[static_cast<int>(Key::RightShift)] = "RightShift";
    n[static_cast<int>(Key::LeftControl)] = "LeftControl";
    n[static_cast<int>(Key::RightControl)] = "RightControl";
    // The offset starts at 0 but the names start at 1, so i = 0 fills Key::F1 with "F1" and i = 11
    // fills Key::F12.
    for (int i = 0; i < 12; ++i) n[static_cast<int>(Key::F1) + i] = "F" + std::to_string(i + 1);
    n[static_cast<int>(Key::Back)] = "Back";
    return n;
  }();
  return names;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Compares ASCII letters without regard to case. The casts matter because tolower is undefined
  // for negative char values other than EOF.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool Ended(TouchPhase p) {
  return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

bool ValidPad(int pad) {
  return pad >= 0 && pad < Input::kMaxGamepads;
}
bool ValidPadButton(int b) {
  return b >= 0 && b < static_cast<int>(GamepadButton::Count);
}
bool ValidPadAxis(int a) {
  return a >= 0 && a < static_cast<int>(GamepadAxis::Count);
}
// None and Count both fail, so an accepted key is a valid index into the key bitsets, whose
// operator[] does no range check.
bool ValidKey(Key k) {
  return k > Key::None && k < Key::Count;
}

}  // namespace

Input& Input::Install(World& world) {
  if (Input* existing = world.findSystem<Input>()) return *existing;
  return world.AddSystem(std::make_unique<Input>(world));
}

Input::Input(World& world) : world_(world) {
  // InputSnapshot writes its array sizes as plain 2 and 3, so changing either constant must fail
  // here until the snapshot is changed too.
  static_assert(kMaxGamepads == 2 && kMouseButtons == 3, "InputSnapshot holds two pads");
  touches_.reserve(8);
  queue_.reserve(32);
  work_.reserve(32);
  fed_.reserve(32);
}

// Defined here, where ScriptedInput is a complete type; the header only forward-declares it, and
// unique_ptr cannot delete an incomplete type.
Input::~Input() = default;

// The pointer leads into touches_, so it must not be kept past the next Commit, which erases and
// appends entries. A finger lifted this frame is still found, with phase Ended or Canceled.
const Touch* Input::FindTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

Touch* Input::Find(int id) {
  for (Touch& t : touches_)
    if (t.fingerId == id) return &t;
  return nullptr;
}

// The mouse's own touch is left out, otherwise a held left button would count as a finger and stop
// the mouse from moving pointer_.
bool Input::AnyFingerHeld() const {
  for (const Touch& t : touches_)
    if (t.fingerId != kMouseFingerId && !Ended(t.phase)) return true;
  return false;
}

bool Input::GetMouseButton(int button) const {
  if (button < 0 || button >= kMouseButtons) return false;
  return mouse_[button] || (button == 0 && AnyFingerHeld());
}

bool Input::GetMouseButtonDown(int button) const {
  if (button < 0 || button >= kMouseButtons) return false;
  if (mouseDown_[button]) return true;
  if (button != 0 || fingerOrder_.empty()) return false;
  // Only the oldest finger's landing counts as a press: while finger 0 is held, finger 1 landing
  // returns false because front() is still 0.
  const Touch* first = FindTouch(fingerOrder_.front());
  return first && first->phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) const {
  if (button < 0 || button >= kMouseButtons) return false;
  if (mouseUp_[button]) return true;
  if (button != 0) return false;
  bool anyFinger = false;
  for (const Touch& t : touches_) {
    if (t.fingerId == kMouseFingerId) continue;
    // One finger still down means the button is still held, so the release is reported only when
    // the last fingers have lifted. With no fingers in the list, anyFinger stays false and so does
    // the result.
    if (!Ended(t.phase)) return false;
    anyFinger = true;
  }
  return anyFinger;
}

bool Input::GetKey(Key key) const {
  return ValidKey(key) && keys_[static_cast<int>(key)];
}
bool Input::GetKeyDown(Key key) const {
  // keysUsed_ is a separate mask over the down edge, so a used press still counts in anyKeyDown
  // and GetKey.
  return ValidKey(key) && keysDown_[static_cast<int>(key)] && !keysUsed_[static_cast<int>(key)];
}
bool Input::GetKeyUp(Key key) const {
  return ValidKey(key) && keysUp_[static_cast<int>(key)];
}

int Input::gamepadCount() const {
  int n = 0;
  for (const Pad& p : pads_) n += p.connected ? 1 : 0;
  return n;
}
bool Input::gamepadConnected(int pad) const {
  return ValidPad(pad) && pads_[pad].connected;
}
void Input::Rumble(int pad, float strength, float seconds) {
  // Written as a negation so that a NaN duration is turned away along with zero and negative ones.
  if (!gamepadConnected(pad) || !(seconds > 0)) return;
  strength = std::clamp(strength, 0.f, 1.f);
  // Traced before the sink is checked, so a run without a sink still records the rumble, with the
  // strength already clamped.
  world_.trace().Emit("rumble", {{"pad", pad}, {"strength", strength}, {"seconds", seconds}});
  if (rumbleSink_) rumbleSink_(pad, strength, seconds);
}

bool Input::GetGamepadButton(int pad, int button) const {
  return ValidPad(pad) && ValidPadButton(button) && pads_[pad].held[button];
}
bool Input::GetGamepadButtonDown(int pad, int button) const {
  return ValidPad(pad) && ValidPadButton(button) && pads_[pad].down[button] &&
         !pads_[pad].used[button];
}
bool Input::GetGamepadButtonUp(int pad, int button) const {
  return ValidPad(pad) && ValidPadButton(button) && pads_[pad].up[button];
}
bool Input::backPressed() const {
  if (GetKey(Key::Escape) || GetKey(Key::Back)) return true;
  for (int pad = 0; pad < kMaxGamepads; ++pad) {
    if (!pads_[pad].connected) continue;
    if (GetGamepadButton(pad, static_cast<int>(GamepadButton::Start))) return true;
    if (gamepadBOnBack && GetGamepadButton(pad, static_cast<int>(GamepadButton::B))) return true;
  }
  return false;
}

bool Input::backDown() const {
  if (GetKeyDown(Key::Escape) || GetKeyDown(Key::Back)) return true;
  for (int pad = 0; pad < kMaxGamepads; ++pad) {
    if (!pads_[pad].connected) continue;
    if (pads_[pad].down[static_cast<int>(GamepadButton::Start)]) return true;
    if (gamepadBOnBack && pads_[pad].down[static_cast<int>(GamepadButton::B)]) return true;
  }
  return false;
}

void Input::UseKeyDown(Key key) {
  // The mark lasts until the next Commit, which clears keysUsed_ together with the edges.
  if (ValidKey(key)) keysUsed_[static_cast<int>(key)] = true;
}

void Input::UseGamepadButtonDown(int pad, int button) {
  if (ValidPad(pad) && ValidPadButton(button)) pads_[pad].used[button] = true;
}

float Input::GetGamepadAxis(int pad, int axis) const {
  return ValidPad(pad) && ValidPadAxis(axis) ? pads_[pad].axes[axis] : 0.f;
}

// --- feeding ---

void Input::FeedTouch(int fingerId, TouchPhase phase, Vec2 position) {
  // Commit gives this phase itself to every touch that is still down when a frame begins, so there
  // is nothing to queue.
  if (phase == TouchPhase::Stationary) return;
  Event e(Event::Kind::Touch);
  e.a = fingerId;
  e.phase = phase;
  e.position = position;
  queue_.push_back(e);
}

void Input::FeedMouseMove(Vec2 position) {
  Event e(Event::Kind::MouseMove);
  e.position = position;
  queue_.push_back(e);
}

void Input::FeedMouseButton(int button, bool down, Vec2 position) {
  // Checked before queueing because Apply uses e.a as an index without testing it again.
  if (button < 0 || button >= kMouseButtons) return;
  Event e(Event::Kind::MouseButton);
  e.a = button;
  e.down = down;
  e.position = position;
  queue_.push_back(e);
}

void Input::FeedMouseWheel(Vec2 steps) {
  Event e(Event::Kind::Wheel);
  e.position = steps;
  queue_.push_back(e);
}

void Input::FeedKey(Key key, bool down) {
  if (!ValidKey(key)) return;
  Event e(Event::Kind::Key);
  e.a = static_cast<int>(key);
  e.down = down;
  queue_.push_back(e);
}

void Input::FeedGamepadConnected(int pad, bool connected) {
  if (!ValidPad(pad)) return;
  Event e(Event::Kind::PadConnect);
  e.a = pad;
  e.down = connected;
  queue_.push_back(e);
}

void Input::FeedGamepadButton(int pad, int button, bool down) {
  if (!ValidPad(pad) || !ValidPadButton(button)) return;
  Event e(Event::Kind::PadButton);
  e.a = pad;
  e.b = button;
  e.down = down;
  queue_.push_back(e);
}

void Input::FeedGamepadAxis(int pad, int axis, float value) {
  if (!ValidPad(pad) || !ValidPadAxis(axis)) return;
  Event e(Event::Kind::PadAxis);
  e.a = pad;
  e.b = axis;
  e.value = std::clamp(value, -1.f, 1.f);
  queue_.push_back(e);
}

void Input::FeedReleaseAll() {
  queue_.push_back(Event(Event::Kind::ReleaseAll));
}

void Input::Feed(const InputEvent& e) {
  // An infinite position would spoil later movement too, since the next delta would subtract
  // infinity from infinity and give NaN.
  const bool finite = std::isfinite(e.position.x) && std::isfinite(e.position.y);
  switch (e.kind) {
    case Event::Kind::Touch:
      if (finite) FeedTouch(e.a, e.phase, e.position);
      return;
    case Event::Kind::MouseMove:
      if (finite) FeedMouseMove(e.position);
      return;
    case Event::Kind::MouseButton:
      if (finite) FeedMouseButton(e.a, e.down, e.position);
      return;
    case Event::Kind::Wheel:
      if (finite) FeedMouseWheel(e.position);
      return;
    case Event::Kind::Key:
      // Zero passes this test but is still dropped, because FeedKey refuses Key::None.
      if (e.a >= 0 && e.a < kKeyCount) FeedKey(static_cast<Key>(e.a), e.down);
      return;
    case Event::Kind::PadConnect:
      FeedGamepadConnected(e.a, e.down);
      return;
    case Event::Kind::PadButton:
      FeedGamepadButton(e.a, e.b, e.down);
      return;
    case Event::Kind::PadAxis:
      // Tested here because clamp lets a NaN through unchanged.
      if (std::isfinite(e.value)) FeedGamepadAxis(e.a, e.b, e.value);
      return;
    case Event::Kind::ReleaseAll:
      FeedReleaseAll();
      return;
  }
}

// Edges, the wheel and queue_ are not stored. Commit clears the edges and the wheel before it
// applies anything, so the next frame does not depend on them, but events still in queue_ are not
// part of the snapshot.
InputSnapshot Input::Snapshot() const {
  InputSnapshot s;
  s.touches = touches_;
  s.fingerOrder = fingerOrder_;
  s.keys = keys_;
  s.mouse = mouse_;
  for (int i = 0; i < kMaxGamepads; ++i) {
    s.pads[i].connected = pads_[i].connected;
    s.pads[i].held = pads_[i].held;
    std::copy(std::begin(pads_[i].axes), std::end(pads_[i].axes), s.pads[i].axes);
  }
  s.pointer = pointer_;
  s.mouseScreen = mouseScreen_;
  s.mousePresent = mousePresent_;
  s.mouseActsAsTouch = mouseActsAsTouch;
  s.gamepadBOnBack = gamepadBOnBack;
  s.deferred = deferred_;
  s.screen = screen_;
  return s;
}

void Input::Restore(const InputSnapshot& s) {
  touches_ = s.touches;
  fingerOrder_ = s.fingerOrder;
  keys_ = s.keys;
  mouse_ = s.mouse;
  keysDown_.reset();
  keysUp_.reset();
  keysUsed_.reset();
  mouseDown_.reset();
  mouseUp_.reset();
  for (int i = 0; i < kMaxGamepads; ++i) {
    // Starting from a fresh Pad also clears the down, up and used bits, so a restored button reads
    // as held without a new press.
    pads_[i] = Pad{};
    pads_[i].connected = s.pads[i].connected;
    pads_[i].held = s.pads[i].held;
    std::copy(std::begin(s.pads[i].axes), std::end(s.pads[i].axes), pads_[i].axes);
  }
  pointer_ = s.pointer;
  mouseScreen_ = s.mouseScreen;
  mousePresent_ = s.mousePresent;
  mouseActsAsTouch = s.mouseActsAsTouch;
  gamepadBOnBack = s.gamepadBOnBack;
  deferred_.clear();
  for (const InputEvent& e : s.deferred) {
    // Only events Feed would take; the rest could index past the tables.
    const size_t before = queue_.size();
    // Feed is borrowed as the filter: it appends to queue_ only what it accepts, and that entry is
    // then moved to deferred_. With 3 events queued, an accepted one makes the size 4 and is
    // moved; a rejected one leaves 3 and is skipped.
    Feed(e);
    if (queue_.size() > before) {
      deferred_.push_back(queue_.back());
      queue_.pop_back();
    }
  }
  screen_ = s.screen;
  // Events fed before the restore belong to the state being replaced, so they are dropped.
  queue_.clear();
}

// --- the frame ---

void Input::OnInput(World& world) {
  // Must come before Commit, so that script events due now take effect in this frame. They queue
  // up behind whatever was already fed.
  if (!holdScript) FeedScript(world);
  Commit();
}

void Input::FeedScriptAt(double time, double unscaledTime) {
  FeedScriptUntil(time, unscaledTime);
}

void Input::TakeQueued(std::vector<InputEvent>& out) {
  // Appends to out without clearing it. Events in deferred_ are not taken, since an earlier frame
  // has already accepted them.
  out.insert(out.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

void Input::Commit() {
  // Last frame's lifted fingers go; the rest stand still until an event says otherwise.
  std::erase_if(touches_, [](const Touch& t) { return Ended(t.phase); });
  // Runs after the touches are erased, because a finger leaves the order only once FindTouch no
  // longer finds it.
  std::erase_if(fingerOrder_, [this](int id) { return FindTouch(id) == nullptr; });
  for (Touch& t : touches_) {
    // Resetting the phase is also what lets a waiting release through: ApplyTouch refuses to end a
    // touch that is still Began.
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  keysDown_.reset();
  keysUp_.reset();
  keysUsed_.reset();
  mouseDown_.reset();
  mouseUp_.reset();
  for (Pad& p : pads_) {
    p.down.reset();
    p.up.reset();
    p.used.reset();
  }
  wheel_ = {};

  // Events that had to wait come first, then this frame's, in arrival order.
  work_.clear();
  work_.insert(work_.end(), deferred_.begin(), deferred_.end());
  work_.insert(work_.end(), queue_.begin(), queue_.end());
  deferred_.clear();
  // Only new events are recorded. Deferred ones were already in fed_ in the frame they arrived,
  // and listing them again would make a replay feed them twice.
  fed_.assign(queue_.begin(), queue_.end());
  queue_.clear();
  for (size_t i = 0; i < work_.size(); ++i) {
    if (!Apply(work_[i])) {
      // The refused event and all after it wait, which keeps arrival order. For J down, J up, K
      // down in one batch, this frame applies J down and defers the other two; the next frame
      // applies both, since J's down edge has been cleared.
      deferred_.assign(work_.begin() + static_cast<ptrdiff_t>(i), work_.end());
      break;
    }
  }
  RefreshPrimary();
}

// Returns false only when the event must wait. An event that makes no sense, such as a move for an
// unknown finger, returns true and is thereby consumed.
bool Input::ApplyTouch(int id, TouchPhase phase, Vec2 position) {
  Touch* t = Find(id);
  switch (phase) {
    case TouchPhase::Began:
      if (t) {
        if (Ended(t->phase)) return false;  // the same finger again: next frame
        // A second Began for a finger already down is treated as a move, so no duplicate touch is
        // added.
        t->deltaPosition += position - t->position;
        t->position = position;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        return true;
      }
      touches_.push_back({id, position, {}, TouchPhase::Began});
      if (id != kMouseFingerId) fingerOrder_.push_back(id);
      return true;
    case TouchPhase::Moved:
      if (!t || Ended(t->phase)) return true;
      // Adds up over the frame: moves from x = 10 to 14 and then to 20 give 4 + 6 = 10, the full
      // distance.
      t->deltaPosition += position - t->position;
      t->position = position;
      // A new touch stays Began however far it moves in its first frame, otherwise the game would
      // miss the landing.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!t || Ended(t->phase)) return true;
      if (t->phase == TouchPhase::Began) return false;  // let the press be seen first
      t->deltaPosition += position - t->position;
      t->position = position;
      t->phase = phase;
      return true;
    case TouchPhase::Stationary:
      return true;
  }
  return true;
}

bool Input::Apply(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Touch:
      if (e.a != kMouseFingerId && !AnyFingerHeld() && e.phase == TouchPhase::Began)
        pointer_ = e.position;
      return ApplyTouch(e.a, e.phase, e.position);
    case Event::Kind::MouseMove:
      mouseScreen_ = e.position;
      mousePresent_ = true;
      if (!AnyFingerHeld()) pointer_ = e.position;
      // The result can be ignored, because ApplyTouch returns true for every Moved event.
      if (mouse_[0] && mouseActsAsTouch) ApplyTouch(kMouseFingerId, TouchPhase::Moved, e.position);
      return true;
    case Event::Kind::MouseButton: {
      const int b = e.a;
      if (e.down) {
        // A button gets one edge per frame. Down, up, down, up arriving together therefore takes
        // four frames, one event in each.
        if (mouseUp_[b]) return false;
        // A repeated down is consumed without setting a second edge.
        if (mouse_[b]) return true;
        // The touch is tried before the mouse bits change, so if it has to wait, the whole button
        // event can be run again next frame.
        if (b == 0 && mouseActsAsTouch &&
            !ApplyTouch(kMouseFingerId, TouchPhase::Began, e.position))
          return false;
        mouse_[b] = true;
        mouseDown_[b] = true;
      } else {
        if (mouseDown_[b]) return false;
        if (!mouse_[b]) return true;
        if (b == 0 && mouseActsAsTouch &&
            !ApplyTouch(kMouseFingerId, TouchPhase::Ended, e.position))
          return false;
        mouse_[b] = false;
        mouseUp_[b] = true;
      }
      // Reached only once the event is accepted, so a click that waits does not move the mouse
      // position early.
      mouseScreen_ = e.position;
      mousePresent_ = true;
      if (!AnyFingerHeld()) pointer_ = e.position;
      return true;
    }
    case Event::Kind::Wheel:
      // Several wheel events in one frame add up: steps of 1, 1 and -1 leave 1.
      wheel_ += e.position;
      return true;
    case Event::Kind::Key: {
      const int k = e.a;
      if (e.down) {
        if (keysUp_[k]) return false;
        if (keys_[k]) return true;  // key repeat
        keys_[k] = true;
        keysDown_[k] = true;
      } else {
        // A release in the same frame as its press waits, so GetKeyDown and GetKey are true for at
        // least one frame.
        if (keysDown_[k]) return false;
        if (!keys_[k]) return true;
        keys_[k] = false;
        keysUp_[k] = true;
      }
      return true;
    }
    case Event::Kind::PadConnect: {
      Pad& p = pads_[e.a];
      if (!e.down) {
        // Buttons held at the moment of unplugging become releases, and the sticks return to zero
        // instead of staying pushed. GetGamepadButtonUp does not ask whether the pad is connected,
        // so these releases can still be read.
        p.up |= p.held;
        p.held.reset();
        std::fill(std::begin(p.axes), std::end(p.axes), 0.f);
      }
      p.connected = e.down;
      return true;
    }
    case Event::Kind::PadButton: {
      Pad& p = pads_[e.a];
      if (e.down) {
        if (p.up[e.b]) return false;
        if (p.held[e.b]) return true;
        p.held[e.b] = true;
        p.down[e.b] = true;
      } else {
        if (p.down[e.b]) return false;
        if (!p.held[e.b]) return true;
        p.held[e.b] = false;
        p.up[e.b] = true;
      }
      return true;
    }
    case Event::Kind::PadAxis:
      // Axes have no edges to protect, so nothing waits and the last value of the frame wins.
      pads_[e.a].axes[e.b] = e.value;
      return true;
    case Event::Kind::ReleaseAll: {
      // A finger, key or mouse press from this same frame must be seen first, so the release
      // waits: J down followed by this event gives the press now and the release next frame.
      for (const Touch& t : touches_)
        if (t.phase == TouchPhase::Began) return false;
      if (keysDown_.any() || mouseDown_.any()) return false;
      // Canceled touches stay in the list for this frame so the game can see them; the next Commit
      // removes them.
      for (Touch& t : touches_)
        if (!Ended(t.phase)) t.phase = TouchPhase::Canceled;
      keysUp_ |= keys_;
      keys_.reset();
      mouseUp_ |= mouse_;
      mouse_.reset();
      for (Pad& p : pads_) {
        p.up |= p.held & ~p.down;
        p.held &= p.down;
      }
      return true;
    }
  }
  return true;
}

void Input::RefreshPrimary() {
  if (fingerOrder_.empty()) return;
  // A lifted finger keeps its place for its last frame, so the pointer shows where it left the
  // screen. If another finger is still down, the pointer jumps to it on the next frame.
  if (const Touch* t = FindTouch(fingerOrder_.front())) pointer_ = t->position;
}

// --- scripted input ---

void Input::Replay(ScriptedInput script) {
  script_ = std::make_unique<ScriptedInput>(std::move(script));
  scriptNext_ = 0;
  // Real-time events count from this moment: with a start of 12.0, one at 1.5 is due when unscaled
  // time reaches 13.5. The others are compared with the world's own time, with no start
  // subtracted.
  scriptStart_ = world_.unscaledTime();
}

bool Input::replaying() const {
  // Turns false as soon as the last event is fed, even if that event is still queued or deferred.
  return script_ && scriptNext_ < script_->events().size();
}

void Input::FeedScript(World& world) {
  FeedScriptUntil(world.time(), world.unscaledTime());
}

void Input::FeedScriptUntil(double time, double unscaledTime) {
  if (!script_) return;
  const auto& events = script_->events();
  while (scriptNext_ < events.size()) {
    const ScriptedInputEvent& e = events[scriptNext_];
    const double now = e.realTime ? unscaledTime - scriptStart_ : time;
    // Stops at the first event not yet due, so events are fed strictly in list order and one that
    // waits holds back those behind it. The small margin absorbs rounding: an event at 0.5 still
    // fires when the clock reads 0.4999999999.
    if (e.time > now + 1e-9) break;
    ++scriptNext_;
    Vec2 p = e.position;
    // Fractions are scaled by the screen size at the time of feeding: (0.5, 0.5) on 1920 by 1080
    // becomes (960, 540). Wheel steps are amounts, not places, so they are left as they are.
    if (e.normalized && e.kind != ScriptedInputEvent::Kind::Wheel)
      p = {p.x * screen_.x, p.y * screen_.y};
    switch (e.kind) {
      case ScriptedInputEvent::Kind::Touch:
        FeedTouch(e.id, e.phase, p);
        break;
      case ScriptedInputEvent::Kind::Pointer:
        // Any phase other than Moved and Began counts as a button release.
        if (e.phase == TouchPhase::Moved)
          FeedMouseMove(p);
        else
          FeedMouseButton(e.id, e.phase == TouchPhase::Began, p);
        break;
      case ScriptedInputEvent::Kind::Key:
        FeedKey(e.key, e.down);
        break;
      case ScriptedInputEvent::Kind::Wheel:
        FeedMouseWheel(p);
        break;
      case ScriptedInputEvent::Kind::GamepadConnect:
        FeedGamepadConnected(e.id, e.down);
        break;
      case ScriptedInputEvent::Kind::GamepadButton:
        FeedGamepadButton(e.id, e.index, e.down);
        break;
      case ScriptedInputEvent::Kind::GamepadAxis:
        FeedGamepadAxis(e.id, e.index, e.value);
        break;
    }
  }
}

// --- key names ---

Key Input::KeyFromName(std::string_view name) {
  const auto& names = KeyNames();
  // Starts at 1 because None is not a key to look up; the text "None" falls through to the final
  // return, which gives the same value.
  for (int i = 1; i < kKeyCount; ++i)
    if (SameName(name, names[i])) return static_cast<Key>(i);
  // A bare digit means the top row, not the keypad: "7" gives Alpha0 + 7, which is Alpha7.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
  struct Alias {
    const char* name;
    Key key;
  };
  static constexpr Alias kAliases[] = {
      {"Up", Key::UpArrow},       {"Down", Key::DownArrow}, {"Left", Key::LeftArrow},
      {"Right", Key::RightArrow}, {"Return", Key::Enter},   {"Esc", Key::Escape},
      {"AcBack", Key::Back},
  };
  // Whole names are compared, so "Left" does not match "LeftArrow" in the table above and needs
  // its alias.
  for (const Alias& a : kAliases)
    if (SameName(name, a.name)) return a.key;
  return Key::None;
}

const char* Input::KeyName(Key key) {
  const int i = static_cast<int>(key);
  if (i < 0 || i >= kKeyCount) return "None";
  // The table owns the string, so the caller must not free it.
  return KeyNames()[i].c_str();
}

}  // namespace cc
