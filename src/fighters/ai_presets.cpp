/*
 * Holds the preset table to usable numbers and answers lookups by name. OnCreate bounds the
 * entries in place, and both lookups go through Find, which falls back rather than fail. They
 * share one list of reported names, so a name missing from both tables is logged only for the
 * first lookup. The pointers handed out point into the vectors and last only as long as those are
 * not changed.
 */
#include "fighters/ai_presets.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/number_text.h"
#include "platform/type_registry.h"

namespace cc {
namespace {

// Brings `v` into [lo, hi], with one log line naming where it was authored.
void Bound(float& v, float lo, float hi, const std::string& path) {
  if (v >= lo && v <= hi) return;  // also false for NaN
  const float was = v;
  // NaN is not above hi, so it ends at lo: in 0..100, 150 becomes 100 and NaN becomes 0.
  v = v > hi ? hi : lo;
  Log::Error("AIPresets." + path + " = " + NumberText(was) + " is outside " + NumberText(lo) +
             ".." + NumberText(hi) + "; using " + NumberText(v));
}

// Tries the exact name, then the fallback, then the first entry; only an empty list gives nullptr.
// Of two entries with the same name the earlier wins.
template <class T>
const T* Find(const std::vector<T>& list, std::string_view name, const std::string& fallback,
              const char* kind, std::vector<std::string>& reported) {
  auto named = [&](std::string_view n) {
    return std::find_if(list.begin(), list.end(), [&](const T& p) { return p.name == n; });
  };
  if (auto it = named(name); it != list.end()) return &*it;
  if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
    reported.emplace_back(name);
    Log::Error("AIPresets: no " + std::string(kind) + " named \"" + std::string(name) +
               "\"; using \"" + fallback + "\"");
  }
  if (auto it = named(fallback); it != list.end()) return &*it;
  return list.empty() ? nullptr : &list.front();
}

}  // namespace

void AIPresets::OnCreate() {
  for (size_t i = 0; i < personalities.size(); ++i) {
    AIPersonality& p = personalities[i];
    const std::string at = "personalities[" + std::to_string(i) + "].";
    Bound(p.aggressiveness, 0, 100, at + "aggressiveness");
    Bound(p.duckTendency, 0, 1000, at + "duckTendency");
    Bound(p.jumpTendency, 0, 1000, at + "jumpTendency");
    // The bands nest: close inside middle inside far.
    Bound(p.closeBand, 0, 30, at + "closeBand");
    // The lower edge is the band already bounded above, so this order matters: 8, 5, 7.5 becomes
    // 8, 8, 8, which leaves the middle and far bands empty but never reversed.
    Bound(p.middleBand, p.closeBand, 30, at + "middleBand");
    Bound(p.farBand, p.middleBand, 30, at + "farBand");
    Bound(p.closeRate, 0, 5, at + "closeRate");
    Bound(p.middleRate, 0, 5, at + "middleRate");
    Bound(p.farRate, 0, 5, at + "farRate");
  }
  for (size_t i = 0; i < difficulties.size(); ++i) {
    AIDifficulty& d = difficulties[i];
    const std::string at = "difficulties[" + std::to_string(i) + "].";
    Bound(d.reactionDelay, 0, 1, at + "reactionDelay");
    Bound(d.attackRate, 0, 3, at + "attackRate");
    Bound(d.shieldChance, 0, 1, at + "shieldChance");
  }
}

const AIPersonality* AIPresets::Personality(std::string_view name) const {
  return Find(personalities, name, defaultPersonality, "personality", reported_);
}

const AIDifficulty* AIPresets::Difficulty(std::string_view name) const {
  return Find(difficulties, name, defaultDifficulty, "difficulty", reported_);
}

// The reported names are left out, being state of the running scene.
CC_COMPONENT(AIPresets) {
  r.Field("personalities", &AIPresets::personalities)
      .Field("difficulties", &AIPresets::difficulties)
      .Field("defaultPersonality", &AIPresets::defaultPersonality)
      .Field("defaultDifficulty", &AIPresets::defaultDifficulty);
}

}  // namespace cc
