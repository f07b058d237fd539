/*
 * Turns a clip's JSON into an AnimationClip and samples its curves. Parsing is forgiving: a bad
 * key, curve or event is reported with its place in the document and left out, and the rest of the
 * clip is still used. ClipParser reads the stated length first, then curves and events, because a
 * missing length is derived from them and events are held to the final length. The sampling
 * functions rely on the ascending key times that parsing establishes.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numeric>

#include "platform/anim/internal/anim_parse.h"
#include "platform/asset_store.h"
#include "platform/internal/content_loader.h"
#include "platform/internal/field_codec.h"
#include "platform/log.h"
#include "platform/world.h"

namespace cc {
namespace {

using json = nlohmann::json;

struct PropertyName {
  const char* name;
  ClipProperty property;
};
// The accepted property names. The two messages in Curves spell out the same list by hand, so a
// new entry has to be added there too.
constexpr PropertyName kProperties[] = {
    {"x", ClipProperty::X},
    {"y", ClipProperty::Y},
    {"rotation", ClipProperty::Rotation},
    {"scaleX", ClipProperty::ScaleX},
    {"scaleY", ClipProperty::ScaleY},
    {"active", ClipProperty::Active},
    {"color", ClipProperty::Color},
};

// The type is tested first because get<double> throws on a string or an object.
bool FiniteNumber(const json& j) {
  return j.is_number() && std::isfinite(j.get<double>());
}

// Fills one clip from one document. It keeps references to the loader, the file name and the clip,
// so all three must outlive it; ParseAnimationClip uses it as a temporary within one statement.
class ClipParser {
 public:
  ClipParser(ContentLoader& loader, const std::string& file, AnimationClip& clip)
      : loader_(loader), file_(file), clip_(clip) {}

  void Run(const json& doc) {
    if (!doc.is_object()) {
      Error("", "expected a clip object {\"length\", \"loop\", \"curves\", \"events\"}");
      return;
    }
    // An unknown key is reported but does not stop the parse, so a misspelt "lenght" leads to a
    // derived length.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      const std::string& k = it.key();
      if (k != "length" && k != "loop" && k != "curves" && k != "events")
        Error("/" + k, "unknown key (expected length, loop, curves or events)");
    }
    bool hasLength = false;
    if (doc.contains("length")) {
      const json& l = doc["length"];
      // Zero is refused because playback divides by the clip length. A refused length is treated
      // like an absent one and derived below.
      if (FiniteNumber(l) && l.get<double>() > 0 && l.get<double>() < 1e6) {
        clip_.length = l.get<float>();
        hasLength = true;
      } else {
        Error("/length", "expected a positive number of seconds");
      }
    }
    if (doc.contains("loop")) {
      if (doc["loop"].is_boolean())
        clip_.loop = doc["loop"].get<bool>();
      else
        Error("/loop", "expected true or false");
    }
    if (doc.contains("curves")) Curves(doc["curves"]);
    if (doc.contains("events")) Events(doc["events"]);
    if (!hasLength) {
      // An unstated length is the last key or event; a single pose (all keys at 0) lasts a
      // second so normalised time and exit times still mean something.
      float last = 0;
      for (const ClipCurve& c : clip_.curves)
        if (!c.times.empty()) last = std::max(last, c.times.back());
      for (const ClipEvent& e : clip_.events) last = std::max(last, e.time);
      // Keys up to 0.4 and an event at 0.9 give a length of 0.9.
      clip_.length = last > 0 ? last : 1.f;
    }
    // Only a stated length can be shorter than an event time. Moving late events keeps the list
    // sorted: with length 1, times 0.5, 1.2 and 1.5 become 0.5, 1 and 1. Curve keys past the end
    // are left alone, so a curve with keys at 0 and 2 is halfway between them when a clip of
    // length 1 ends.
    for (size_t i = 0; i < clip_.events.size(); ++i) {
      if (clip_.events[i].time > clip_.length) {
        // The events have been sorted by now, so eventIndex_ gives the position the author of the
        // JSON will find.
        Error("/events/" + std::to_string(eventIndex_[i]) + "/time",
              "event after the clip's end; moved to the end");
        clip_.events[i].time = clip_.length;
      }
    }
  }

 private:
  void Error(const std::string& jsonPath, const std::string& message) {
    loader_.ReportError(file_, jsonPath, message);
  }

  // Each property of each path becomes a curve of its own, so a part with x and rotation yields
  // two curves with the same path.
  void Curves(const json& curves) {
    if (!curves.is_object()) {
      Error("/curves", "expected {\"Path/To/Part\": {\"rotation\": [[time, value], ...]}}");
      return;
    }
    for (auto it = curves.begin(); it != curves.end(); ++it) {
      const std::string at = "/curves/" + it.key();
      if (!it.value().is_object()) {
        Error(at,
              "expected an object of properties (x, y, rotation, scaleX, scaleY, active, "
              "color)");
        continue;
      }
      for (auto p = it.value().begin(); p != it.value().end(); ++p) {
        const std::string pat = at + "/" + p.key();
        const PropertyName* prop = nullptr;
        for (const PropertyName& n : kProperties)
          if (p.key() == n.name) prop = &n;
        if (!prop) {
          Error(pat,
                "unknown property (expected x, y, rotation, scaleX, scaleY, active or "
                "color)");
          continue;
        }
        ClipCurve curve;
        curve.path = it.key();
        curve.property = prop->property;
        // A curve without a single usable key is dropped, so the curves kept here have a first and
        // a last key to sample.
        if (Keys(p.value(), curve, pat)) clip_.curves.push_back(std::move(curve));
      }
    }
  }

  // Appends the usable keys to the curve in time order and returns false if there are none. Faulty
  // keys are skipped one by one.
  bool Keys(const json& keys, ClipCurve& curve, const std::string& at) {
    if (!keys.is_array() || keys.empty()) {
      Error(at, "expected a non-empty list of [time, value] keys");
      return false;
    }
    // Time and value are kept together while sorting and are split into the curve's two flat lists
    // afterwards.
    struct Key {
      float time;
      float v[4];
    };
    std::vector<Key> parsed;
    bool sorted = true;
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string kat = at + "/" + std::to_string(i);
      const json& k = keys[i];
      if (!k.is_array() || k.size() != 2 || !FiniteNumber(k[0]) || k[0].get<double>() < 0 ||
          k[0].get<double>() > 1e6) {
        Error(kat, "expected a key [time, value] with a time of 0 or more seconds");
        continue;
      }
      Key key{k[0].get<float>(), {0, 0, 0, 0}};
      if (!Value(k[1], curve.property, key.v, kat + "/1")) continue;
      // Equal times do not count as out of order. Two keys at the same time make a jump: with
      // values 1 then 3 at 0.5, the curve approaches 1 and reads 3 from 0.5 on.
      if (!parsed.empty() && key.time < parsed.back().time) sorted = false;
      parsed.push_back(key);
    }
    if (!sorted) {
      Error(at, "keys out of time order; sorted");
      // The sort is stable so that keys with equal times keep their file order, which decides the
      // direction of a jump.
      std::stable_sort(parsed.begin(), parsed.end(),
                       [](const Key& a, const Key& b) { return a.time < b.time; });
    }
    if (parsed.empty()) return false;
    // A colour key adds four floats and the others one, the layout that SampleColor and Sample
    // index by.
    const int width = curve.property == ClipProperty::Color ? 4 : 1;
    for (const Key& k : parsed) {
      curve.times.push_back(k.time);
      curve.values.insert(curve.values.end(), k.v, k.v + width);
    }
    return true;
  }

  // Writes one float to out, or four for a colour, and returns false if the value is refused. In
  // the refusing returns the comma operator calls Error first and then yields false.
  bool Value(const json& v, ClipProperty property, float* out, const std::string& at) {
    switch (property) {
      case ClipProperty::Active:
        // Only the integers 0 and 1 stand in for false and true; 0.5 and 1.0 are refused.
        if (v.is_boolean())
          out[0] = v.get<bool>() ? 1.f : 0.f;
        else if (v.is_number_integer() && (v.get<int64_t>() == 0 || v.get<int64_t>() == 1))
          out[0] = static_cast<float>(v.get<int64_t>());
        else
          return Error(at, "expected true or false"), false;
        return true;
      case ClipProperty::Color: {
        Color c;
        LoadContext ctx{&loader_, file_, nullptr, 0};
        if (!codecs::ColorCodec()->Load(v, &c, ctx, at)) return false;
        out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        return true;
      }
      default:
        if (!FiniteNumber(v) || std::fabs(v.get<double>()) > 1e9)
          return Error(at, "expected a number"), false;
        out[0] = v.get<float>();
        return true;
    }
  }

  // An event needs a valid time and an operation name, or it is skipped. Unknown keys in it are
  // only reported.
  void Events(const json& events) {
    if (!events.is_array()) {
      Error("/events", "expected a list of {\"time\", \"op\", \"arg\"}");
      return;
    }
    // Each event carries its JSON index through the sort, so that Run can still name its original
    // place.
    std::vector<std::pair<ClipEvent, int>> parsed;
    for (size_t i = 0; i < events.size(); ++i) {
      const std::string at = "/events/" + std::to_string(i);
      const json& e = events[i];
      if (!e.is_object()) {
        Error(at, "expected {\"time\": seconds, \"op\": \"Operation\", \"arg\": value}");
        continue;
      }
      for (auto it = e.begin(); it != e.end(); ++it)
        if (it.key() != "time" && it.key() != "op" && it.key() != "arg")
          Error(at + "/" + it.key(), "unknown key (expected time, op or arg)");
      ClipEvent ev;
      if (!e.contains("time") || !FiniteNumber(e["time"]) || e["time"].get<double>() < 0 ||
          e["time"].get<double>() > 1e6) {
        Error(at + "/time", "expected a time of 0 or more seconds");
        continue;
      }
      ev.time = e["time"].get<float>();
      if (!e.contains("op") || !e["op"].is_string() || e["op"].get<std::string>().empty()) {
        Error(at + "/op", "expected the name of an operation");
        continue;
      }
      ev.op = e["op"].get<std::string>();
      if (e.contains("arg")) {
        const json& a = e["arg"];
        // The order of the tests picks the argument's type: 2 becomes an int, 2.0 a float, and
        // 3000000000 a float as well because it does not fit an int. A null counts as no argument.
        if (a.is_boolean())
          ev.arg = a.get<bool>();
        else if (a.is_number_integer() && a.get<int64_t>() >= INT32_MIN &&
                 a.get<int64_t>() <= INT32_MAX)
          ev.arg = static_cast<int>(a.get<int64_t>());
        else if (FiniteNumber(a) && std::fabs(a.get<double>()) < 3e38)
          ev.arg = a.get<float>();
        else if (a.is_string())
          ev.arg = a.get<std::string>();
        else if (!a.is_null()) {
          Error(at + "/arg", "expected a number, a string or true/false");
          continue;
        }
      }
      parsed.emplace_back(std::move(ev), static_cast<int>(i));
    }
    // FireEvents stops at the first event past its window, so the order matters. Events with equal
    // times stay in file order.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const auto& a, const auto& b) { return a.first.time < b.first.time; });
    for (auto& [ev, index] : parsed) {
      clip_.events.push_back(std::move(ev));
      eventIndex_.push_back(index);
    }
  }

  ContentLoader& loader_;
  const std::string& file_;
  AnimationClip& clip_;
  std::vector<int> eventIndex_;  // JSON index of each sorted event
};

}  // namespace

float AnimationClip::Sample(const ClipCurve& curve, float time) const {
  const std::vector<float>& t = curve.times;
  if (t.empty()) return 0;
  if (time <= t.front()) return curve.values.front();
  if (time >= t.back()) return curve.values.back();
  // upper_bound finds the first key later than the time. The two checks above leave only times
  // strictly inside the range, so hi is at least 1 and lo is valid. With keys 10 at 0 s and 30 at
  // 2 s, time 0.5 gives f = 0.25 and the value 15.
  size_t hi = static_cast<size_t>(std::upper_bound(t.begin(), t.end(), time) - t.begin());
  size_t lo = hi - 1;
  // An on/off curve keeps the earlier key's value until the next key is reached.
  if (curve.property == ClipProperty::Active) return curve.values[lo];
  float span = t[hi] - t[lo];
  float f = span > 0 ? (time - t[lo]) / span : 1.f;
  return curve.values[lo] + (curve.values[hi] - curve.values[lo]) * f;
}

Color AnimationClip::SampleColor(const ClipCurve& curve, float time) const {
  const std::vector<float>& t = curve.times;
  const std::vector<float>& v = curve.values;
  // A clip can also be filled in by code, so the four floats per key are checked before they are
  // indexed.
  if (t.empty() || v.size() < 4 * t.size()) return Color::White();
  auto at = [&](size_t i) { return Color(v[4 * i], v[4 * i + 1], v[4 * i + 2], v[4 * i + 3]); };
  if (time <= t.front()) return at(0);
  if (time >= t.back()) return at(t.size() - 1);
  size_t hi = static_cast<size_t>(std::upper_bound(t.begin(), t.end(), time) - t.begin());
  size_t lo = hi - 1;
  float span = t[hi] - t[lo];
  return Color::Lerp(at(lo), at(hi), span > 0 ? (time - t[lo]) / span : 1.f);
}

// Returns a clip even when parts of the document were refused; what could not be read keeps its
// default.
std::unique_ptr<AnimationClip> ParseAnimationClip(ContentLoader& loader, const std::string& path,
                                                  const json& doc) {
  auto clip = std::make_unique<AnimationClip>();
  clip->path = path;
  ClipParser(loader, path, *clip).Run(doc);
  return clip;
}

std::unique_ptr<AnimationClip> AnimationClip::Read(World& world, const std::string& path) {
  ContentLoader& loader = world.content();
  json doc;
  if (!loader.ReadJson(path, doc)) return nullptr;
  // Checked here as well as in Run, because Run could only leave a default clip behind, while a
  // caller of Read gets null for a document that is no clip.
  if (!doc.is_object()) {
    loader.ReportError(path, "", "expected a clip object");
    return nullptr;
  }
  return ParseAnimationClip(loader, path, doc);
}

// Goes through the world's asset store rather than parsing here. The caller gets a plain pointer
// and does not own the clip.
const AnimationClip* AnimationClip::Load(ContentLoader& loader, const std::string& path) {
  return loader.world().assets().Get<AnimationClip>(path);
}

}  // namespace cc
