#include "fight/touch_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/pref_keys.h"
#include "platform/field_text.h"
#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/pref_store.h"
#include "platform/type_registry.h"

namespace cc {

namespace {

// The stored form of a layout (see the header), read and written through the registry.
struct TouchLayoutPlace {
  float x = 0, y = 0, size = 0;
};
struct TouchLayoutControls {
  TouchLayoutPlace stick, hitUp, hitDown, hitLeft, hitRight, skill, pause;
};
struct TouchLayoutDocument {
  int version = 0;
  float opacity = 0;
  bool mirrored = false;
  TouchLayoutControls controls;
};
// Read on its own first, so that a layout of another version is told apart before its shape
// is checked.
struct TouchLayoutVersion {
  int version = 0;
};

constexpr float kAbsoluteMinSize = 32;  // whatever the screen says, a control stays visible
constexpr const char* kNames[TouchLayout::kControls] = {"stick",    "hitUp", "hitDown", "hitLeft",
                                                        "hitRight", "skill", "pause"};
constexpr TouchLayoutPlace TouchLayoutControls::*kStored[TouchLayout::kControls] = {
    &TouchLayoutControls::stick,   &TouchLayoutControls::hitUp,    &TouchLayoutControls::hitDown,
    &TouchLayoutControls::hitLeft, &TouchLayoutControls::hitRight, &TouchLayoutControls::skill,
    &TouchLayoutControls::pause};
// A half's layout has no pause button of its own and is stored without one.
const std::vector<std::string> kNoPause = {"/controls/pause"};

// The shipped layouts, spaced so that every control may grow to kMinSizeCap without touching
// another: the stick at the bottom left, the strike diamond at the bottom right with the skill
// button inside it, the pause button at the top centre.
constexpr TouchLayout::Place kOnePlayer[TouchLayout::kControls] = {
    {{260, 260}, 300},  {{1660, 420}, 176}, {{1660, 100}, 176}, {{1480, 250}, 176},
    {{1820, 250}, 176}, {{1250, 300}, 190}, {{960, 1000}, 112}};
// Each half of a shared screen, in the half's own coordinates.
constexpr TouchLayout::Place kHalf[TouchLayout::kControls] = {
    {{220, 220}, 250}, {{750, 355}, 144}, {{750, 85}, 144}, {{605, 215}, 144},
    {{885, 215}, 144}, {{430, 250}, 156}, {{0, 0}, 0}};

bool Overlap(const TouchLayout::Place& a, const TouchLayout::Place& b) {
  const float reach = (a.size + b.size) * 0.5f;
  const float dx = a.centre.x - b.centre.x, dy = a.centre.y - b.centre.y;
  // A hair of slack so two controls pushed edge to edge by a drag count as apart.
  return dx * dx + dy * dy < (reach - 0.01f) * (reach - 0.01f);
}

bool Inside(const TouchLayout::Place& p, Vec2 region) {
  const float r = p.size * 0.5f;
  return p.centre.x - r >= 0 && p.centre.y - r >= 0 && p.centre.x + r <= region.x &&
         p.centre.y + r <= region.y;
}

bool Finite(float v) {
  return std::isfinite(v);
}

}  // namespace

// A number past a float's range must be refused, not converted: every place is read within
// a bound far past any screen.
CC_STRUCT(TouchLayoutPlace) {
  r.Field("x", &TouchLayoutPlace::x, Within{1e6})
      .Field("y", &TouchLayoutPlace::y, Within{1e6})
      .Field("size", &TouchLayoutPlace::size, Within{1e6});
}
CC_STRUCT(TouchLayoutControls) {
  for (int i = 0; i < TouchLayout::kControls; ++i) r.Field(kNames[i], kStored[i]);
}
CC_STRUCT(TouchLayoutDocument) {
  r.Field("version", &TouchLayoutDocument::version)
      .Field("opacity", &TouchLayoutDocument::opacity)
      .Field("mirrored", &TouchLayoutDocument::mirrored)
      .Field("controls", &TouchLayoutDocument::controls);
}
CC_STRUCT(TouchLayoutVersion) {
  r.Field("version", &TouchLayoutVersion::version);
}

float TouchLayout::MinimumSize(float dpi, float scaleFactor) {
  if (!(dpi > 0) || !(scaleFactor > 0)) return kAbsoluteMinSize;
  const float screenPixels = kMinMillimetres / 25.4f * dpi;
  return std::clamp(screenPixels / scaleFactor, kAbsoluteMinSize, kMinSizeCap);
}

TouchLayout TouchLayout::Default(TouchLayoutKind kind, float minSize) {
  TouchLayout l(kind);
  const Place* table = kind == TouchLayoutKind::OnePlayer ? kOnePlayer : kHalf;
  const float floor = std::clamp(minSize, kAbsoluteMinSize, kMinSizeCap);
  for (int i = 0; i < kControls; ++i) {
    l.places_[i] = table[i];
    if (l.Has(static_cast<TouchControl>(i))) l.places_[i].size = std::max(l.places_[i].size, floor);
  }
  return l;
}

std::string_view TouchLayout::Key(TouchLayoutKind kind) {
  switch (kind) {
    case TouchLayoutKind::LeftHalf:
      return prefkeys::kTouchLayoutLeftHalf;
    case TouchLayoutKind::RightHalf:
      return prefkeys::kTouchLayoutRightHalf;
    case TouchLayoutKind::OnePlayer:
      break;
  }
  return prefkeys::kTouchLayoutOnePlayer;
}

const char* TouchLayout::ControlName(TouchControl c) {
  return kNames[static_cast<int>(c)];
}

Vec2 TouchLayout::regionSize() const {
  return kind_ == TouchLayoutKind::OnePlayer ? Vec2{1920, 1080} : Vec2{960, 1080};
}

bool TouchLayout::Fits(int index, const Place& p, float minSize) const {
  const float floor = std::clamp(minSize, kAbsoluteMinSize, kMinSizeCap);
  if (!Finite(p.centre.x) || !Finite(p.centre.y) || !Finite(p.size)) return false;
  if (p.size < floor || p.size > kMaxSize || !Inside(p, regionSize())) return false;
  for (int j = 0; j < kControls; ++j)
    if (j != index && Has(static_cast<TouchControl>(j)) && Overlap(p, places_[j])) return false;
  return true;
}

std::string TouchLayout::Check(float minSize) const {
  const float floor = std::clamp(minSize, kAbsoluteMinSize, kMinSizeCap);
  if (!(opacity >= kMinOpacity && opacity <= 1))
    return "opacity " + NumberText(opacity) + " is out of range";
  for (int i = 0; i < kControls; ++i) {
    if (!Has(static_cast<TouchControl>(i))) continue;
    const Place& p = places_[i];
    const std::string name = kNames[i];
    if (!Finite(p.centre.x) || !Finite(p.centre.y) || !Finite(p.size))
      return name + " is not a number";
    if (p.size < floor || p.size > kMaxSize)
      return name + " size " + NumberText(p.size) + " is outside " + NumberText(floor) + ".." +
             NumberText(kMaxSize);
    if (!Inside(p, regionSize())) return name + " reaches off its part of the screen";
    for (int j = i + 1; j < kControls; ++j)
      if (Has(static_cast<TouchControl>(j)) && Overlap(p, places_[j]))
        return name + " covers " + kNames[j];
  }
  return "";
}

bool TouchLayout::TryPlace(TouchControl c, Place p, float minSize) {
  const int i = static_cast<int>(c);
  if (!Has(c) || !Fits(i, p, minSize)) return false;
  places_[i] = p;
  return true;
}

bool TouchLayout::MoveToward(TouchControl c, Vec2 centre, float minSize) {
  if (!Has(c) || !Finite(centre.x) || !Finite(centre.y)) return false;
  const Place old = place(c);
  const float r = old.size * 0.5f;
  const Vec2 region = regionSize();
  // Slide along the region's edges rather than stop at them.
  const Vec2 to{std::clamp(centre.x, r, region.x - r), std::clamp(centre.y, r, region.y - r)};
  return TryPlace(c, {to, old.size}, minSize) ||
         TryPlace(c, {{to.x, old.centre.y}, old.size}, minSize) ||
         TryPlace(c, {{old.centre.x, to.y}, old.size}, minSize);
}

bool TouchLayout::ResizeToward(TouchControl c, float size, float minSize) {
  if (!Has(c) || !Finite(size)) return false;
  const Place old = place(c);
  const float floor = std::clamp(minSize, kAbsoluteMinSize, kMinSizeCap);
  const float want = std::clamp(size, floor, kMaxSize);
  if (TryPlace(c, {old.centre, want}, minSize)) return true;
  // Blocked by an edge or a neighbour: grow as far as there is room (shrinking always fits).
  float lo = old.size, hi = want;
  for (int step = 0; step < 12; ++step) {
    const float mid = (lo + hi) * 0.5f;
    if (Fits(static_cast<int>(c), {old.centre, mid}, minSize))
      lo = mid;
    else
      hi = mid;
  }
  if (lo == old.size) return false;
  places_[static_cast<int>(c)].size = lo;
  return true;
}

void TouchLayout::Mirror() {
  const float w = regionSize().x;
  for (Place& p : places_) p.centre.x = w - p.centre.x;
  mirrored = !mirrored;
}

std::string TouchLayout::ToJson() const {
  // Whole tenths of a pixel: short text, and nothing a reader would call a different place.
  // Rounded wide as earlier builds did, so an unchanged layout is stored as the same text.
  auto tenth = [](float v) {
    return static_cast<float>(std::round(static_cast<double>(v) * 10) / 10);
  };
  TouchLayoutDocument doc;
  doc.version = kVersion;
  doc.opacity = static_cast<float>(std::round(static_cast<double>(opacity) * 1000) / 1000);
  doc.mirrored = mirrored;
  for (int i = 0; i < kControls; ++i) {
    const Place& p = places_[i];
    doc.controls.*kStored[i] = {tenth(p.centre.x), tenth(p.centre.y), tenth(p.size)};
  }
  return Has(TouchControl::Pause) ? WriteFieldsText(doc) : WriteFieldsText(doc, kNoPause);
}

bool TouchLayout::Parse(std::string_view text, TouchLayoutKind kind, float minSize,
                        TouchLayout& out, std::string& why) {
  TouchLayoutVersion version;
  if (!ReadFieldsText(text, version, why)) return false;
  if (version.version != kVersion) {
    why = "/version " + std::to_string(version.version) + " is not " + std::to_string(kVersion);
    return false;
  }
  TouchLayout l = Default(kind, minSize);
  TouchLayoutDocument doc;
  const std::vector<std::string> noneLacking;
  if (!ReadFieldsText(text, doc, why, l.Has(TouchControl::Pause) ? noneLacking : kNoPause))
    return false;
  l.opacity = doc.opacity;
  l.mirrored = doc.mirrored;
  for (int i = 0; i < kControls; ++i) {
    if (!l.Has(static_cast<TouchControl>(i))) continue;
    const TouchLayoutPlace& p = doc.controls.*kStored[i];
    l.places_[i] = {{p.x, p.y}, p.size};
  }
  const float floor = std::clamp(minSize, kAbsoluteMinSize, kMinSizeCap);
  // Saved on a screen that allowed smaller controls: grow them to this one's minimum.
  for (int i = 0; i < kControls; ++i)
    if (l.Has(static_cast<TouchControl>(i)) && l.places_[i].size >= kAbsoluteMinSize &&
        l.places_[i].size < floor)
      l.places_[i].size = floor;
  if (std::string fault = l.Check(minSize); !fault.empty()) {
    why = fault;
    return false;
  }
  out = l;
  return true;
}

TouchLayout TouchLayout::Load(const PrefStore& prefs, TouchLayoutKind kind, float minSize) {
  const std::string_view key = Key(kind);
  TouchLayout l = Default(kind, minSize);
  // Never saved (or blanked): the default, with nothing to report.
  const std::string text = prefs.HasKey(key) ? prefs.GetString(key) : std::string();
  if (text.empty()) return l;
  std::string why;
  if (!Parse(text, kind, minSize, l, why))
    Log::Warning("touch layout \"" + std::string(key) + "\": " + why +
                 "; the default layout is used");
  return l;
}

void TouchLayout::Save(PrefStore& prefs) const {
  prefs.SetString(Key(kind_), ToJson());
}

}  // namespace cc
