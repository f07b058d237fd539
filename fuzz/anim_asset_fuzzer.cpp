// Animation controller and clip files: any bytes end as content errors or an asset the
// animator can play, never a crash or a hang. The first byte picks the kind (even: controller,
// odd: clip); the rest is the file. A parsed clip is sampled across and beyond its length and
// a parsed controller's lookups are asked for every name it holds, so values the parser let
// through are used the way the animator uses them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_env.h"
#include "json_number_mutator.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/internal/anim_parse.h"
#include "platform/internal/content_loader.h"

namespace {

void UseClip(const cc::AnimationClip& clip) {
  if (!(clip.length > 0) || !std::isfinite(clip.length)) std::abort();  // promised: > 0
  const float times[] = {-1.f, 0.f, clip.length * 0.37f, clip.length, clip.length * 3.5f, 1e9f};
  for (const auto& curve : clip.curves) {
    for (float t : times) {
      if (curve.property == cc::ClipProperty::Color)
        (void)clip.SampleColor(curve, t);
      else
        (void)clip.Sample(curve, t);
    }
  }
  for (size_t i = 1; i < clip.events.size(); ++i)
    if (clip.events[i].time < clip.events[i - 1].time) std::abort();  // promised: sorted
}

void UseController(const cc::AnimatorController& c) {
  for (const auto& p : c.parameters) (void)c.FindParameter(p.name);
  for (const auto& s : c.states) {
    (void)c.FindState(s.name);
    for (const auto& m : s.motions)
      if (m.clip) UseClip(*m.clip);
  }
  if (!c.states.empty() && (c.defaultState < 0 || c.defaultState >= int(c.states.size())))
    std::abort();
  for (const auto& t : c.transitions)
    if (t.to < 0 || t.to >= int(c.states.size()) || t.from < -1 || t.from >= int(c.states.size()))
      std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cc;
  if (size == 0) return 0;
  static World* const world = fuzz::KeptWorld(fuzz::ContentRoot(), false);
  const bool isClip = data[0] & 1;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return 0;  // the loader reports these before parsing anything
  ContentLoader& loader = world->content();
  if (isClip) {
    auto clip = ParseAnimationClip(loader, "anim/fuzz.clip.json", doc);
    if (clip) UseClip(*clip);
  } else {
    auto c = ParseAnimatorController(loader, "anim/fuzz.controller.json", doc);
    if (c) UseController(*c);
  }
  loader.ClearErrors();
  return 0;
}
