#pragma once
// Engine-internal: clips and controllers built from parsed JSON (by the asset loaders, and by
// the tests and the fuzzer straight from text). Problems are content errors through `loader`
// naming `path` and the JSON path; the sound parts are kept.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace cc {

class AnimationClip;
class AnimatorController;
class ContentLoader;

std::unique_ptr<AnimationClip> ParseAnimationClip(ContentLoader& loader, const std::string& path,
                                                  const nlohmann::json& doc);  // animation_clip.cpp
std::unique_ptr<AnimatorController> ParseAnimatorController(
    ContentLoader& loader, const std::string& path,
    const nlohmann::json& doc);  // animator_controller.cpp

}  // namespace cc
