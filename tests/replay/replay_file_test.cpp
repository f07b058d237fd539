// The replay file: everything a replay holds comes back from its bytes, and bytes that are not
// a whole replay are refused with a reason instead of read.
#include <gtest/gtest.h>

#include <cstring>

#include "replay/replay.h"

namespace cc {
namespace {

// An event has one pair of slots, a and b, whose use depends on the kind: Sample() puts a key or
// mouse button in a, or a pad in a with its button or axis in b. Every field is assigned, so
// whatever a caller leaves out is a plain zero, false or Began.
InputEvent Ev(InputEvent::Kind k, int a = 0, int b = 0, bool down = false, Vec2 p = {},
              float value = 0, TouchPhase phase = TouchPhase::Began) {
  InputEvent e(k);
  e.a = a;
  e.b = b;
  e.down = down;
  e.position = p;
  e.value = value;
  e.phase = phase;
  return e;
}

// A small replay with one event of every kind, runs of idle frames, a change of frame length,
// every kind of stored value and a starting input state with a finger and held keys.
Replay Sample() {
  Replay r;
  r.gameVersion = "0.1+test";
  // Eight different bytes, so a hash cut to 32 bits or stored with its bytes swapped would not
  // compare equal.
  r.contentHash = 0x1234567890abcdefull;
  r.scene = "Duel";
  r.seed = 7;
  // Must not be all zero: Parse() refuses such a state, as ValuesOutOfRangeAreRefused shows.
  r.random = {1, 2, 3, 4};
  r.clock = {12.5, 13.25, 12.48, 0.015, 1, 750};
  r.width = 1280;
  r.height = 720;
  r.input.touches.push_back({0, {300, 200}, {1, -1}, TouchPhase::Moved});
  r.input.fingerOrder = {0};
  r.input.keys[static_cast<int>(Key::D)] = true;
  r.input.mouse[0] = true;
  r.input.pads[1].connected = true;
  r.input.pads[1].held[3] = true;
  r.input.pads[1].axes[0] = -0.5f;
  r.input.pointer = {300, 200};
  r.input.mouseScreen = {10, 20};
  r.input.mousePresent = true;
  r.input.gamepadBOnBack = true;
  r.input.deferred.push_back(Ev(InputEvent::Kind::Key, static_cast<int>(Key::J), 0, false));
  r.input.screen = {1280, 720};
  // Each entry fills only the value its kind names. The integer is negative so that the sign has
  // to survive, 0.3 has no exact binary form so the float has to come back bit for bit, and the
  // name ends in a two-byte UTF-8 letter.
  r.stored.push_back({"topCombo", PrefKind::Int, -14, 0, ""});
  r.stored.push_back({"musicVolume", PrefKind::Float, 0, 0.3f, ""});
  r.stored.push_back({"name", PrefKind::String, 0, 0, "Rex \xc3\xa9"});
  r.recordedAt = 1798160000;
  r.fighter1 = "TrexGreen";
  r.fighter2 = "TriceratopsSand";
  r.arena = "Arena_volcano_dusk";
  r.result = "Won";
  r.length = 3.25;
  r.hashes = {0xaaaa, 0xbbbb, 0xcccc};
  // The order counts twice: the frames below refer to events by index, and
  // ValuesOutOfRangeAreRefused spoils events 0 (touch), 5 (key), 6 (pad connect) and 8 (pad axis)
  // by number. A new event belongs at the end, with a frame count that covers it.
  r.events = {
      Ev(InputEvent::Kind::Touch, -1, 0, false, {5, 6}, 0, TouchPhase::Ended),
      Ev(InputEvent::Kind::Touch, 3, 0, false, {1919, 0}, 0, TouchPhase::Canceled),
      Ev(InputEvent::Kind::MouseMove, 0, 0, false, {7.5f, 8}),
      Ev(InputEvent::Kind::MouseButton, 2, 0, true, {9, 10}),
      Ev(InputEvent::Kind::Wheel, 0, 0, false, {0, -1}),
      Ev(InputEvent::Kind::Key, static_cast<int>(Key::Back), 0, true),
      Ev(InputEvent::Kind::PadConnect, 1, 0, true),
      Ev(InputEvent::Kind::PadButton, 0, static_cast<int>(GamepadButton::DpadRight), true),
      Ev(InputEvent::Kind::PadAxis, 1, static_cast<int>(GamepadAxis::RightTrigger), false, {},
         0.75f),
      Ev(InputEvent::Kind::ReleaseAll),
  };
  const float d = 1.f / 60.f;
  // Each frame is its length, the index of its first event and its event count. The index is the
  // sum of the counts before it, on idle frames too: 0 + 2 = 2 for the fifth frame, 2 + 7 = 9 for
  // the seventh, and 9 + 1 = 10, the number of events, for the last.
  r.frames = {{d, 0, 0},      {d, 0, 2},      {d, 2, 0}, {d, 2, 0},
              {0.021f, 2, 7}, {0.021f, 9, 0}, {d, 9, 1}, {d, 10, 0}};
  return r;
}

void ExpectSameEvent(const InputEvent& a, const InputEvent& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.a, b.a);
  EXPECT_EQ(a.b, b.b);
  EXPECT_EQ(a.down, b.down);
  EXPECT_EQ(a.position.x, b.position.x);
  EXPECT_EQ(a.position.y, b.position.y);
  EXPECT_EQ(a.value, b.value);
  // The phase means something only for a touch, so an event of another kind may come back with a
  // different one.
  if (a.kind == InputEvent::Kind::Touch) {
    EXPECT_EQ(a.phase, b.phase);
  }
}

TEST(ReplayFile, EverythingComesBackFromTheBytes) {
  const Replay r = Sample();
  std::string why;
  const auto back = Replay::Parse(r.Serialize(), why);
  // Stops the test on failure, since everything below reads through back.
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->gameVersion, r.gameVersion);
  EXPECT_EQ(back->contentHash, r.contentHash);
  EXPECT_EQ(back->scene, r.scene);
  EXPECT_EQ(back->seed, r.seed);
  EXPECT_EQ(back->random, r.random);
  EXPECT_EQ(back->clock.time, r.clock.time);
  EXPECT_EQ(back->clock.unscaledTime, r.clock.unscaledTime);
  EXPECT_EQ(back->clock.fixedTime, r.clock.fixedTime);
  EXPECT_EQ(back->clock.accumulator, r.clock.accumulator);
  EXPECT_EQ(back->clock.frameCount, r.clock.frameCount);
  EXPECT_EQ(back->width, 1280);
  EXPECT_EQ(back->height, 720);
  ASSERT_EQ(back->input.touches.size(), 1u);
  EXPECT_EQ(back->input.touches[0].phase, TouchPhase::Moved);
  EXPECT_EQ(back->input.touches[0].deltaPosition.y, -1);
  EXPECT_EQ(back->input.fingerOrder, r.input.fingerOrder);
  EXPECT_EQ(back->input.keys, r.input.keys);
  EXPECT_EQ(back->input.mouse, r.input.mouse);
  EXPECT_TRUE(back->input.pads[1].connected);
  EXPECT_EQ(back->input.pads[1].held, r.input.pads[1].held);
  EXPECT_EQ(back->input.pads[1].axes[0], -0.5f);
  // Sample() never sets mouseActsAsTouch, so the true expected here is its default, which has to
  // survive the trip as well.
  EXPECT_TRUE(back->input.mousePresent && back->input.mouseActsAsTouch &&
              back->input.gamepadBOnBack);
  ASSERT_EQ(back->input.deferred.size(), 1u);
  ExpectSameEvent(back->input.deferred[0], r.input.deferred[0]);
  ASSERT_EQ(back->stored.size(), 3u);
  EXPECT_EQ(back->stored[0].intValue, -14);
  EXPECT_EQ(back->stored[1].floatValue, 0.3f);
  EXPECT_EQ(back->stored[2].stringValue, "Rex \xc3\xa9");
  EXPECT_EQ(back->recordedAt, r.recordedAt);
  EXPECT_EQ(back->fighter1 + back->fighter2 + back->arena + back->result,
            r.fighter1 + r.fighter2 + r.arena + r.result);
  EXPECT_EQ(back->length, r.length);
  EXPECT_EQ(back->hashes, r.hashes);
  ASSERT_EQ(back->frames.size(), r.frames.size());
  for (size_t i = 0; i < r.frames.size(); ++i) {
    EXPECT_EQ(back->frames[i].realDelta, r.frames[i].realDelta) << "frame " << i;
    EXPECT_EQ(back->frames[i].eventCount, r.frames[i].eventCount) << "frame " << i;
    // Events are looked up through each side's own firstEvent, so what must match is the run of
    // events a frame leads to, not the index itself.
    for (uint32_t k = 0; k < r.frames[i].eventCount; ++k)
      ExpectSameEvent(back->events[back->frames[i].firstEvent + k],
                      r.events[r.frames[i].firstEvent + k]);
  }
}

TEST(ReplayFile, AMinuteOfIdleFramesTakesAFewBytes) {
  Replay r = Sample();
  // 3600 frames are 60 seconds at 60 a second. As four-byte floats their lengths alone would take
  // 14400 bytes, so the limit of 12 holds only if equal idle frames are stored as a run.
  r.frames.assign(3600, {1.f / 60.f, 0, 0});
  r.events.clear();
  const size_t withFrames = r.Serialize().size();
  r.frames.clear();
  // Subtracting the size of the same replay without frames leaves just what the frames cost.
  EXPECT_LE(withFrames - r.Serialize().size(), 12u);
}

TEST(ReplayFile, EveryShortenedFileIsRefused) {
  const std::string bytes = Sample().Serialize();
  // Runs from the empty file to one byte short of the whole; the full length is left out because
  // it parses. A new why each time keeps an earlier reason from passing for this one.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::string why;
    EXPECT_FALSE(Replay::Parse(bytes.substr(0, n), why)) << "cut at " << n;
    EXPECT_FALSE(why.empty()) << "cut at " << n;
  }
}

// Damage at a known place of the file, and the reason given.
TEST(ReplayFile, DamageIsRefusedWithAReason) {
  const std::string good = Sample().Serialize();
  // Overwrites exactly as many bytes as it is given, so the file keeps its length and all later
  // offsets stay where they were.
  auto with = [&](size_t at, const std::string& bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  // The format number takes the four bytes from 8, and the length of a name follows at 12. The
  // replacement number contains zero bytes, so its string is built with an explicit length of 4;
  // without it the string would end after the first byte.
  const size_t version = 8;  // after the magic
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a replay file"},
      {"text", "hello, this is not a replay at all", "not a replay file"},
      {"another format", with(version, std::string("\x02\0\0\0", 4)), "format 2"},
      {"bytes after the end", good + "x", "after the end mark"},
      {"no end mark", good.substr(0, good.size() - 4) + "XXXX", "end mark"},
      {"a huge name", with(version + 4, "\xff\xff\xff\xff\x0f"), "longer than the file"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Replay::Parse(c.bytes, why)) << c.name;
    // Only a part of the message is looked for, so its wording may grow around these words.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
  }
}

// Values the game could not take in are damage too, however they got into the file.
TEST(ReplayFile, ValuesOutOfRangeAreRefused) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*spoil)(Replay&);
  } cases[] = {
      {"NaN frame length", [](Replay& r) { r.frames[3].realDelta = NAN; }},
      {"negative frame length", [](Replay& r) { r.frames[0].realDelta = -1; }},
      {"NaN touch", [](Replay& r) { r.events[0].position.x = NAN; }},
      {"key past the table", [](Replay& r) { r.events[5].a = static_cast<int>(Key::Count); }},
      {"third gamepad", [](Replay& r) { r.events[6].a = 2; }},
      {"infinite stick", [](Replay& r) { r.events[8].value = INFINITY; }},
      {"tiny screen", [](Replay& r) { r.width = 3; }},
      {"negative clock", [](Replay& r) { r.clock.time = -5; }},
      {"random all zero",
       [](Replay& r) {
         r.random = {0, 0, 0, 0};
       }},
  };
  for (const Case& c : cases) {
    // A new sample for each case, so the one spoiled value is the only cause for a refusal.
    Replay r = Sample();
    c.spoil(r);
    std::string why;
    EXPECT_FALSE(Replay::Parse(r.Serialize(), why)) << c.name;
  }
}

}  // namespace
}  // namespace cc
