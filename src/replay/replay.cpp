/*
 * Turns a recorded fight into a compact byte string and back. Serialize sends the starting state,
 * the description, the state hashes and the frame stream through Writer; Parse reads them in the
 * same order through Reader and checks ranges on the way. The field order is the format, so a
 * change on one side needs the same change on the other and a new format version. Reader remembers
 * its first failure, which lets Parse read on and reject the whole file at one place near the end.
 */
#include "replay/replay.h"

#include <cmath>
#include <cstring>

namespace cc {
namespace {

// An array of characters without a closing NUL, so it is written and compared by sizeof and not as
// a C string.
constexpr char kMagic[8] = {'C', 'C', 'R', 'P', 'L', 'A', 'Y', '\n'};
constexpr char kEnd[4] = {'E', 'N', 'D', '\n'};
// Reader::Text accepts a text of exactly this many bytes and refuses a longer one.
constexpr size_t kMaxText = 1 << 16;
constexpr int kMaxScreen = 8192;  // as --size takes

// Frame stream opcodes: most frames of a fight bring no event and last as long as the one
// before, so runs of them take two or three bytes.
enum Op : uint8_t { kIdleRun = 0, kDelta = 1, kEvents = 2 };

// Builds the file in memory. Numbers are split by shifting, so the byte order is the same on every
// machine.
class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
  void F32(float f) {
    // Copying the bits keeps the float exact, where a conversion to text or a rounded number could
    // make the played fight drift.
    uint32_t b;
    std::memcpy(&b, &f, 4);
    U32(b);
  }
  void F64(double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    U64(b);
  }
  // Seven bits per byte, lowest first, with the top bit saying that more follow. 300 becomes AC
  // 02, and values below 128 take one byte.
  void Var(uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<uint8_t>(v));
  }
  // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
  // become 0, 1, 2, 3. Without it a -1 would take ten bytes.
  void SVar(int64_t v) { Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void Text(std::string_view s) {
    Var(s.size());
    out_.append(s);
  }
  // Writes no length, so it suits only marks whose size the reader already knows.
  void Raw(const char* p, size_t n) { out_.append(p, n); }
  std::string& out() { return out_; }

 private:
  std::string out_;
};

// Reads what Writer wrote, from bytes it does not own; they must outlive it. After a failure the
// reads give zero or empty values and stop advancing, so callers need not test each one, but loops
// must test ok() to end early.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  size_t left() const { return ok_ ? in_.size() - pos_ : 0; }
  void Fail(std::string why) {
    // Keeps the first reason, since later failures are often just results of it.
    if (ok_) why_ = std::move(why);
    ok_ = false;
  }
  const std::string& why() const { return why_; }

  uint8_t U8() {
    if (!Need(1)) return 0;
    return static_cast<uint8_t>(in_[pos_++]);
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(U8()) << (8 * i);
    return v;
  }
  uint64_t U64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(U8()) << (8 * i);
    return v;
  }
  int64_t I64() { return static_cast<int64_t>(U64()); }
  float F32() {
    const uint32_t b = U32();
    float f;
    std::memcpy(&f, &b, 4);
    return f;
  }
  // A float that must be finite; a NaN or infinity in a replay is damage.
  float Finite32(const char* what) {
    const float f = F32();
    // The bad value is still returned, so the caller must look at ok() before relying on it.
    if (!std::isfinite(f)) Fail(std::string(what) + " is not a finite number");
    return f;
  }
  double Finite64(const char* what) {
    const uint64_t b = U64();
    double d;
    std::memcpy(&d, &b, 8);
    if (!std::isfinite(d)) Fail(std::string(what) + " is not a finite number");
    return d;
  }
  uint64_t Var() {
    uint64_t v = 0;
    // Shifts run 0, 7, up to 63, which allows ten bytes. A tenth byte that still announces another
    // one is an error, so damaged input cannot keep the loop going.
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = U8();
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail("a number runs on past 64 bits");
    return 0;
  }
  int64_t SVar() {
    const uint64_t u = Var();
    // Undoes the folding of Writer::SVar: 3 gives 1 ^ -1, which is -2.
    return static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
  }
  // A count of items of at least `minBytes` each: never more than the bytes left could hold.
  size_t Count(size_t minBytes, const char* what) {
    const uint64_t n = Var();
    // Dividing the bytes left avoids the overflow that n * minBytes could have. With 100 bytes
    // left and 18 per item, 5 items pass and 6 fail, before a caller reserves or loops.
    if (n > left() / (minBytes ? minBytes : 1)) {
      Fail(std::string(what) + ": more items than the file holds");
      return 0;
    }
    return static_cast<size_t>(n);
  }
  std::string Text(const char* what) {
    const uint64_t n = Var();
    // Compared as a 64-bit number before the narrowing to size_t and before memory is taken for
    // the text.
    if (n > kMaxText || n > left()) {
      Fail(std::string(what) + " is longer than the file");
      return {};
    }
    std::string s(in_.substr(pos_, static_cast<size_t>(n)));
    pos_ += static_cast<size_t>(n);
    return s;
  }
  // A mismatch returns false without recording a failure, so the caller has to report it. The
  // bytes are consumed either way.
  bool Bytes(const char* expect, size_t n) {
    if (!Need(n)) return false;
    const bool same = std::memcmp(in_.data() + pos_, expect, n) == 0;
    pos_ += n;
    return same;
  }

 private:
  bool Need(size_t n) {
    if (!ok_) return false;
    // pos_ moves only after a check against the size, so it stays within the input and this
    // subtraction cannot wrap.
    if (in_.size() - pos_ < n) {
      Fail("the file ends too early");
      return false;
    }
    return true;
  }
  std::string_view in_;
  size_t pos_ = 0;
  bool ok_ = true;
  std::string why_;
};

// Writes the kind and then just the fields that kind uses, so the size varies from one byte for
// ReleaseAll upwards. ReadEvent has to take the same fields in the same order.
void WriteEvent(Writer& w, const InputEvent& e) {
  w.U8(static_cast<uint8_t>(e.kind));
  switch (e.kind) {
    case InputEvent::Kind::Touch:
      w.SVar(e.a);
      w.U8(static_cast<uint8_t>(e.phase));
      w.F32(e.position.x);
      w.F32(e.position.y);
      break;
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::Wheel:
      w.F32(e.position.x);
      w.F32(e.position.y);
      break;
    case InputEvent::Kind::MouseButton:
      w.U8(static_cast<uint8_t>(e.a));
      w.U8(e.down);
      w.F32(e.position.x);
      w.F32(e.position.y);
      break;
    case InputEvent::Kind::Key:
      w.U8(static_cast<uint8_t>(e.a));
      w.U8(e.down);
      break;
    case InputEvent::Kind::PadConnect:
      w.U8(static_cast<uint8_t>(e.a));
      w.U8(e.down);
      break;
    case InputEvent::Kind::PadButton:
      w.U8(static_cast<uint8_t>(e.a));
      w.U8(static_cast<uint8_t>(e.b));
      w.U8(e.down);
      break;
    case InputEvent::Kind::PadAxis:
      w.U8(static_cast<uint8_t>(e.a));
      w.U8(static_cast<uint8_t>(e.b));
      w.F32(e.value);
      break;
    case InputEvent::Kind::ReleaseAll:
      break;
  }
}

InputEvent ReadEvent(Reader& r) {
  const uint8_t kind = r.U8();
  // Relies on ReleaseAll being the highest kind; one added after it would be refused here.
  if (kind > static_cast<uint8_t>(InputEvent::Kind::ReleaseAll)) {
    r.Fail("an input event of unknown kind");
    return {};
  }
  InputEvent e(static_cast<InputEvent::Kind>(kind));
  // A flag byte other than 0 or 1 is treated as damage and not as true.
  auto flag = [&r] {
    const uint8_t b = r.U8();
    if (b > 1) r.Fail("a flag that is neither 0 nor 1");
    return b == 1;
  };
  auto position = [&r, &e] {
    e.position.x = r.Finite32("an event's x");
    e.position.y = r.Finite32("an event's y");
  };
  // Ranges are the Input service's own; Input::Feed checks them again.
  auto small = [&r](int limit, const char* what) {
    const uint8_t v = r.U8();
    // The limit itself is excluded, which is why the Count enumerators fit directly and the touch
    // phase passes Canceled + 1.
    if (v >= limit) r.Fail(std::string("an event's ") + what + " is out of range");
    return static_cast<int>(v);
  };
  switch (e.kind) {
    case InputEvent::Kind::Touch: {
      const int64_t id = r.SVar();
      if (id < Input::kMouseFingerId || id > 64) r.Fail("a finger number out of range");
      e.a = static_cast<int>(id);
      const int phase = small(static_cast<int>(TouchPhase::Canceled) + 1, "touch phase");
      e.phase = static_cast<TouchPhase>(phase);
      position();
      break;
    }
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::Wheel:
      position();
      break;
    case InputEvent::Kind::MouseButton:
      e.a = small(Input::kMouseButtons, "mouse button");
      e.down = flag();
      position();
      break;
    case InputEvent::Kind::Key:
      e.a = small(static_cast<int>(Key::Count), "key");
      e.down = flag();
      break;
    case InputEvent::Kind::PadConnect:
      e.a = small(Input::kMaxGamepads, "gamepad");
      e.down = flag();
      break;
    case InputEvent::Kind::PadButton:
      e.a = small(Input::kMaxGamepads, "gamepad");
      e.b = small(static_cast<int>(GamepadButton::Count), "gamepad button");
      e.down = flag();
      break;
    case InputEvent::Kind::PadAxis:
      e.a = small(Input::kMaxGamepads, "gamepad");
      e.b = small(static_cast<int>(GamepadAxis::Count), "gamepad axis");
      e.value = r.Finite32("a stick's value");
      break;
    case InputEvent::Kind::ReleaseAll:
      break;
  }
  return e;
}

// Packs eight bits to a byte, lowest index in the lowest bit: three mouse bits with 0 and 2 set
// become 5. N fixes the number of bytes and none is stored, so a new key or pad button can shift
// everything after it.
template <size_t N>
void WriteBits(Writer& w, const std::bitset<N>& bits) {
  for (size_t i = 0; i < N; i += 8) {
    uint8_t b = 0;
    for (size_t j = 0; j < 8 && i + j < N; ++j) b |= static_cast<uint8_t>(bits[i + j]) << j;
    w.U8(b);
  }
}

template <size_t N>
std::bitset<N> ReadBits(Reader& r) {
  std::bitset<N> bits;
  for (size_t i = 0; i < N; i += 8) {
    const uint8_t b = r.U8();
    // The inner bound skips the padding bits of the last byte, which would otherwise index past
    // the set.
    for (size_t j = 0; j < 8 && i + j < N; ++j) bits[i + j] = (b >> j) & 1;
  }
  return bits;
}

// Stores the input state the recording started from, including held keys and unfinished touches,
// as the events alone describe only changes.
void WriteInput(Writer& w, const InputSnapshot& s) {
  w.Var(s.touches.size());
  for (const Touch& t : s.touches) {
    w.SVar(t.fingerId);
    w.U8(static_cast<uint8_t>(t.phase));
    w.F32(t.position.x);
    w.F32(t.position.y);
    w.F32(t.deltaPosition.x);
    w.F32(t.deltaPosition.y);
  }
  w.Var(s.fingerOrder.size());
  for (int id : s.fingerOrder) w.SVar(id);
  WriteBits(w, s.keys);
  WriteBits(w, s.mouse);
  // No count is written for the pads or their axes; the reader loops over the same members of its
  // own InputSnapshot.
  for (const auto& p : s.pads) {
    w.U8(p.connected);
    WriteBits(w, p.held);
    for (float a : p.axes) w.F32(a);
  }
  w.F32(s.pointer.x);
  w.F32(s.pointer.y);
  w.F32(s.mouseScreen.x);
  w.F32(s.mouseScreen.y);
  // Three flags share a byte: mousePresent with gamepadBOnBack gives 1 | 4 = 5.
  w.U8(static_cast<uint8_t>(s.mousePresent | (s.mouseActsAsTouch << 1) | (s.gamepadBOnBack << 2)));
  w.Var(s.deferred.size());
  for (const InputEvent& e : s.deferred) WriteEvent(w, e);
  w.F32(s.screen.x);
  w.F32(s.screen.y);
}

InputSnapshot ReadInput(Reader& r) {
  InputSnapshot s;
  // A finger takes at least 18 bytes: one for its number, one for its phase and four floats.
  const size_t touches = r.Count(18, "fingers");
  if (touches > 16) r.Fail("more fingers than a screen takes");
  for (size_t i = 0; i < touches && r.ok(); ++i) {
    Touch t;
    const int64_t id = r.SVar();
    if (id < Input::kMouseFingerId || id > 64) r.Fail("a finger number out of range");
    t.fingerId = static_cast<int>(id);
    const uint8_t phase = r.U8();
    if (phase > static_cast<uint8_t>(TouchPhase::Canceled)) r.Fail("a finger's phase");
    t.phase = static_cast<TouchPhase>(phase);
    // Braces evaluate their elements from left to right, so x is read before y; function arguments
    // would not promise that order.
    t.position = {r.Finite32("a finger's x"), r.Finite32("a finger's y")};
    t.deltaPosition = {r.Finite32("a finger's movement"), r.Finite32("a finger's movement")};
    s.touches.push_back(t);
  }
  const size_t order = r.Count(1, "finger order");
  if (order > 16) r.Fail("more fingers than a screen takes");
  for (size_t i = 0; i < order && r.ok(); ++i) {
    const int64_t id = r.SVar();
    if (id < 0 || id > 64) r.Fail("a finger number out of range");
    s.fingerOrder.push_back(static_cast<int>(id));
  }
  s.keys = ReadBits<static_cast<int>(Key::Count)>(r);
  s.mouse = ReadBits<3>(r);
  for (auto& p : s.pads) {
    p.connected = r.U8() != 0;
    p.held = ReadBits<static_cast<int>(GamepadButton::Count)>(r);
    for (float& a : p.axes) {
      a = r.Finite32("a stick's value");
      if (a < -1 || a > 1) r.Fail("a stick's value is out of range");
    }
  }
  s.pointer = {r.Finite32("the pointer"), r.Finite32("the pointer")};
  s.mouseScreen = {r.Finite32("the mouse"), r.Finite32("the mouse")};
  const uint8_t flags = r.U8();
  s.mousePresent = flags & 1;
  s.mouseActsAsTouch = flags & 2;
  s.gamepadBOnBack = flags & 4;
  const size_t deferred = r.Count(1, "waiting events");
  // Waiting events use the same records as those of the frame stream, so ReadEvent checks them
  // too.
  for (size_t i = 0; i < deferred && r.ok(); ++i) s.deferred.push_back(ReadEvent(r));
  s.screen = {r.Finite32("the screen size"), r.Finite32("the screen size")};
  return s;
}

}  // namespace

std::string Replay::Serialize() const {
  Writer w;
  w.Raw(kMagic, sizeof kMagic);
  w.U32(kFormatVersion);
  w.Text(gameVersion);
  w.U64(contentHash);
  w.Text(scene);
  w.U64(seed);
  for (uint64_t s : random) w.U64(s);
  w.F64(clock.time);
  w.F64(clock.unscaledTime);
  w.F64(clock.fixedTime);
  w.F64(clock.accumulator);
  w.F32(clock.timeScale);
  w.I64(clock.frameCount);
  w.U32(static_cast<uint32_t>(width));
  w.U32(static_cast<uint32_t>(height));
  WriteInput(w, input);
  w.Var(stored.size());
  for (const StoredValue& v : stored) {
    w.Text(v.key);
    // The kind goes before the value, because it tells Parse which of the three encodings follows.
    w.U8(static_cast<uint8_t>(v.kind));
    if (v.kind == PrefKind::Int)
      w.SVar(v.intValue);
    else if (v.kind == PrefKind::Float)
      w.F32(v.floatValue);
    else
      w.Text(v.stringValue);
  }
  w.I64(recordedAt);
  w.Text(fighter1);
  w.Text(fighter2);
  w.Text(arena);
  w.Text(result);
  w.F64(length);
  w.Var(hashes.size());
  for (uint64_t h : hashes) w.U64(h);

  w.Var(frames.size());
  // No real duration is negative, so the first frame differs from this and gets its duration
  // written before anything else.
  float delta = -1;
  uint64_t idle = 0;
  // Writes the counted quiet frames as one run. It must come before a new duration or an event
  // record, or those frames would be replayed after it or with the wrong duration.
  auto flushIdle = [&] {
    if (idle == 0) return;
    w.U8(kIdleRun);
    w.Var(idle);
    idle = 0;
  };
  // Sixty quiet frames of equal length and one frame with an event become a duration record of 5
  // bytes, an idle run of 2 bytes and an event record.
  for (const Frame& f : frames) {
    if (f.realDelta != delta) {
      flushIdle();
      w.U8(kDelta);
      w.F32(f.realDelta);
      delta = f.realDelta;
    }
    if (f.eventCount == 0) {
      ++idle;
      continue;
    }
    flushIdle();
    w.U8(kEvents);
    w.Var(f.eventCount);
    // Frames do not own their events: firstEvent and eventCount mark a slice of the shared list.
    for (uint32_t i = 0; i < f.eventCount; ++i) WriteEvent(w, events[f.firstEvent + i]);
  }
  // A recording that ends with quiet frames still has them pending here.
  flushIdle();
  w.Raw(kEnd, sizeof kEnd);
  return std::move(w.out());
}

// Returns a replay only if the entire input passes; otherwise error gets the reason and the partly
// filled object is dropped.
std::optional<Replay> Replay::Parse(std::string_view bytes, std::string& error) {
  Reader r(bytes);
  // An input shorter than the mark also lands here and gets the same message.
  if (!r.Bytes(kMagic, sizeof kMagic)) {
    error = "not a replay file";
    return std::nullopt;
  }
  Replay rp;
  rp.formatVersion = r.U32();
  // Tested before the next field, as the layout of another format is unknown to the code below. A
  // file cut off inside the number skips this and is reported as ending too early.
  if (r.ok() && rp.formatVersion != kFormatVersion) {
    error = "a replay of format " + std::to_string(rp.formatVersion) + "; this game reads format " +
            std::to_string(kFormatVersion);
    return std::nullopt;
  }
  rp.gameVersion = r.Text("the game version");
  rp.contentHash = r.U64();
  rp.scene = r.Text("the scene");
  rp.seed = r.U64();
  for (uint64_t& s : rp.random) s = r.U64();
  if (r.ok() && rp.random == Random::State{}) r.Fail("the random state is all zero");
  rp.clock.time = r.Finite64("the clock");
  rp.clock.unscaledTime = r.Finite64("the clock");
  rp.clock.fixedTime = r.Finite64("the clock");
  rp.clock.accumulator = r.Finite64("the clock");
  rp.clock.timeScale = r.Finite32("the time scale");
  rp.clock.frameCount = r.I64();
  if (r.ok() && (rp.clock.time < 0 || rp.clock.unscaledTime < 0 || rp.clock.fixedTime < 0 ||
                 rp.clock.accumulator < 0 || rp.clock.accumulator > 1 || rp.clock.timeScale < 0 ||
                 rp.clock.timeScale > 100 || rp.clock.frameCount < 0))
    r.Fail("the clock is out of range");
  // Clearing the top bit keeps the result non-negative as an int; the limits are checked right
  // below.
  rp.width = static_cast<int>(r.U32() & 0x7fffffff);
  rp.height = static_cast<int>(r.U32() & 0x7fffffff);
  if (r.ok() &&
      (rp.width < 16 || rp.height < 16 || rp.width > kMaxScreen || rp.height > kMaxScreen))
    r.Fail("the screen size is out of range");
  rp.input = ReadInput(r);
  // Three bytes is the smallest entry: an empty key's length, the kind and a one-byte value.
  const size_t stored = r.Count(3, "stored values");
  for (size_t i = 0; i < stored && r.ok(); ++i) {
    StoredValue v;
    v.key = r.Text("a stored key");
    const uint8_t kind = r.U8();
    if (kind > static_cast<uint8_t>(PrefKind::String)) r.Fail("a stored value of unknown kind");
    v.kind = static_cast<PrefKind>(kind);
    if (v.kind == PrefKind::Int) {
      const int64_t n = r.SVar();
      // Checked while still 64 bits wide, since after the cast an oversized number would look like
      // a valid one.
      if (n < INT32_MIN || n > INT32_MAX) r.Fail("a stored whole number out of range");
      v.intValue = static_cast<int>(n);
    } else if (v.kind == PrefKind::Float) {
      v.floatValue = r.F32();  // the store keeps whatever float it was given
    } else {
      v.stringValue = r.Text("a stored text");
    }
    rp.stored.push_back(std::move(v));
  }
  rp.recordedAt = r.I64();
  rp.fighter1 = r.Text("a fighter's name");
  rp.fighter2 = r.Text("a fighter's name");
  rp.arena = r.Text("the arena");
  rp.result = r.Text("the result");
  rp.length = r.Finite64("the length");
  const size_t hashes = r.Count(8, "hashes");
  // Count has already tied this number to the bytes left, at eight per hash, so the reservation
  // cannot exceed the size of the input.
  rp.hashes.reserve(hashes);
  for (size_t i = 0; i < hashes && r.ok(); ++i) rp.hashes.push_back(r.U64());

  const uint64_t frames = r.Var();
  // Runs make frames cheap in the file, not in memory: over a million (four hours at 60 Hz) is
  // damage, not a fight.
  if (r.ok() && frames > (uint64_t{1} << 20)) r.Fail("more frames than a fight lasts");
  // Negative means that no duration has been read yet; a frame record arriving in that state is
  // refused.
  float delta = -1;
  // A duration record adds no frame, but each pass consumes bytes, so the loop ends at the frame
  // count or at a failure.
  while (r.ok() && rp.frames.size() < frames) {
    const uint8_t op = r.U8();
    if (op == kDelta) {
      delta = r.Finite32("a frame's duration");
      if (delta < 0 || delta > 1) r.Fail("a frame's duration is out of range");
    } else if (delta < 0) {
      r.Fail("frames before their duration");
    } else if (op == kIdleRun) {
      const uint64_t n = r.Var();
      // With 100 frames announced and 90 read, a run of 10 fits and one of 11 is refused. Zero is
      // refused because Serialize does not write empty runs.
      if (n == 0 || n > frames - rp.frames.size()) r.Fail("a run of frames past the count");
      for (uint64_t i = 0; i < n && r.ok(); ++i)
        rp.frames.push_back({delta, static_cast<uint32_t>(rp.events.size()), 0});
    } else if (op == kEvents) {
      const size_t n = r.Count(1, "a frame's events");
      if (n == 0 || n > 4096) r.Fail("a frame's event count is out of range");
      // The first index is taken before the events are appended; afterwards it would point behind
      // this frame's own events.
      Frame f{delta, static_cast<uint32_t>(rp.events.size()), static_cast<uint32_t>(n)};
      for (size_t i = 0; i < n && r.ok(); ++i) rp.events.push_back(ReadEvent(r));
      rp.frames.push_back(f);
    } else {
      r.Fail("an unknown frame record");
    }
  }
  if (r.ok() && !r.Bytes(kEnd, sizeof kEnd)) r.Fail("the end mark is missing");
  // The end mark must be the last thing in the input, so appended data is rejected as well.
  if (r.ok() && r.left() != 0) r.Fail("bytes after the end mark");
  // The failures collected by Reader become the result here, whichever field they came from.
  if (!r.ok()) {
    error = r.why();
    return std::nullopt;
  }
  return rp;
}

}  // namespace cc
