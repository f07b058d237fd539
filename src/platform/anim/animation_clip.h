#pragma once
// A clip asset (content/anim/**/*.clip.json): keyed curves on descendants of the animated
// object, plus events that call registered operations at given times. Clips are shared by
// every animator that plays them, so nothing here depends on one object.
#include <memory>
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/math.h"
#include "platform/type_registry.h"

namespace cc {

class ContentLoader;
class World;

// What a curve drives on the object at its path.
enum class ClipProperty { X, Y, Rotation, ScaleX, ScaleY, Active, Color };

struct ClipCurve {
  std::string path;  // descendant by slash path, "" for the animated object itself
  ClipProperty property = ClipProperty::X;
  std::vector<float> times;   // ascending, seconds
  std::vector<float> values;  // one per key (four per key for Color: r, g, b, a)
};

struct ClipEvent {
  float time = 0;  // seconds from the clip's start
  std::string op;  // a registered operation name
  OpArg arg;       // its one optional argument
};

class AnimationClip {
 public:
  std::string path;  // relative to the content folder
  float length = 1;  // seconds, > 0
  bool loop = false;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // sorted by time (stable for equal times)

  // Linear between keys, held before the first and after the last. Active is stepped.
  float Sample(const ClipCurve& curve, float time) const;
  Color SampleColor(const ClipCurve& curve, float time) const;

  // The loader of the clip asset kind: the clip at a content path, or nullptr after a content
  // error of `world` when the file is missing or not a clip.
  static std::unique_ptr<AnimationClip> Read(World& world, const std::string& path);
  // The clip of a content path in the loader's world (loaded on first use), or nullptr.
  static const AnimationClip* Load(ContentLoader& loader, const std::string& path);
};

}  // namespace cc
