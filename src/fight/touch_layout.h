#pragma once
// Where one player's touch controls sit: the stick, the four strike buttons, the skill button
// and, for one player, the pause button, each a circle given by its centre and diameter in the
// reference pixels of the layout's region: the whole 1920×1080 screen for one player, one
// 960×1080 half (x from the half's own left edge) for each of two players.
//
// A screen of another shape keeps every centre at its fraction of the region and every diameter
// in reference pixels. The interface only ever grows past 16:9 (the canvas expands), so a
// layout that fits the 16:9 region, with no two controls touching, fits every screen.
//
// Stored as one JSON text per layout under its own key:
//   {"version": 1, "opacity": 0.85, "mirrored": false,
//    "controls": {"stick": {"x": 260, "y": 260, "size": 300}, "hitUp": {...}, ...}}
// Loading checks all of it: text that is not JSON, another version, a missing control, an
// opacity or a size out of range, a control off its region or over another one gives the
// default layout and one log line naming the key. A layout saved on a screen with a smaller
// minimum size has its small controls grown to this screen's minimum when they still fit.
#include <array>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace cc {

class PrefStore;

enum class TouchLayoutKind : int { OnePlayer, LeftHalf, RightHalf };
enum class TouchControl : int { Stick, HitUp, HitDown, HitLeft, HitRight, Skill, Pause };

class TouchLayout {
 public:
  static constexpr int kVersion = 1;
  static constexpr int kControls = 7;
  static constexpr float kMinMillimetres = 9;  // a fingertip
  // The largest minimum diameter asked of any screen, in reference pixels: the default layouts
  // are spaced to hold every control at this size (9 mm at 423 dpi on a 1080-line screen).
  static constexpr float kMinSizeCap = 150;
  static constexpr float kMaxSize = 420;
  static constexpr float kMinOpacity = 0.25f;
  static constexpr float kDefaultOpacity = 0.85f;

  struct Place {
    Vec2 centre;
    float size = 0;  // diameter
  };

  // The smallest diameter in reference pixels: 9 mm on a display of `dpi` screen pixels per
  // inch under an interface scaled by `scaleFactor` screen pixels per reference pixel.
  static float MinimumSize(float dpi, float scaleFactor);

  static TouchLayout Default(TouchLayoutKind kind, float minSize);
  // The stored layout of this kind: the default when the key is absent (silently) or its value
  // is unsound (one log line).
  static TouchLayout Load(const PrefStore& prefs, TouchLayoutKind kind, float minSize);
  // false, with the reason, when `text` is not a sound layout of this kind for this minimum.
  static bool Parse(std::string_view text, TouchLayoutKind kind, float minSize, TouchLayout& out,
                    std::string& why);
  std::string ToJson() const;
  void Save(PrefStore& prefs) const;
  static std::string_view Key(TouchLayoutKind kind);
  static const char* ControlName(TouchControl c);

  TouchLayoutKind kind() const { return kind_; }
  Vec2 regionSize() const;
  // The pause button belongs to the one-player layout only (two players share one).
  bool Has(TouchControl c) const {
    return c != TouchControl::Pause || kind_ == TouchLayoutKind::OnePlayer;
  }
  const Place& place(TouchControl c) const { return places_[static_cast<int>(c)]; }

  // "" when every control is whole inside the region, between the minimum and kMaxSize, and
  // clear of every other; else the first fault found.
  std::string Check(float minSize) const;
  // Puts one control there when it still fits afterwards; false (nothing changes) otherwise.
  bool TryPlace(TouchControl c, Place p, float minSize);
  // Drags one control toward `centre`: kept inside the region, and where the straight move
  // would cover another control, moved along one axis only; false when it cannot move at all.
  bool MoveToward(TouchControl c, Vec2 centre, float minSize);
  // Resizes one control toward `size` (clamped to the sizes allowed) as far as it fits.
  bool ResizeToward(TouchControl c, float size, float minSize);
  // Left to right inside the region, for a left-handed player; `mirrored` flips.
  void Mirror();

  float opacity = kDefaultOpacity;  // of the whole set, kMinOpacity..1
  bool mirrored = false;

 private:
  explicit TouchLayout(TouchLayoutKind kind) : kind_(kind) {}
  bool Fits(int index, const Place& p, float minSize) const;

  TouchLayoutKind kind_;
  std::array<Place, kControls> places_{};
};

}  // namespace cc
