#pragma once
// Engine-internal: the art and text a scene may show later than its first frame (a panel that
// opens when a fighter is knocked out, a shield, a shock wave at its largest, the win banner),
// listed when the scene starts and made ready through the backend a little each frame, so the
// first showing sends nothing new to the graphics device.
//
// What is listed:
// - every sprite of an inactive part of the scene, at the size it would be drawn now and the
//   next power of two above (the camera zooms);
// - every sprite of the templates the scene loaded (what it spawns), at the power-of-two sizes
//   from a quarter to four times its size at rest, as effects grow and shrink while they play;
// - whatever the interface adds (its hidden panels' images and texts).
// A part or template of more than a few pieces of art, or more than a quarter screenful, is
// a fighter or an arena: one of the choices a scene makes as it starts, left out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/render_system.h"

namespace cc {

class RenderBackend;
class Sprite;
class World;
class Transform;

class KeptArt {
 public:
  void Clear();
  // Lists the world's inactive sprites and its templates' (see above) for a w×h frame.
  void Survey(World& world, int width, int height);
  void AddSprite(const Sprite& sprite, float scale);
  void AddText(std::string_view utf8, const TextStyle& style);
  // Makes listed items ready through `backend` until `budgetMs` of this thread's time is
  // spent, but at least one when one can be; art a worker is still making waits for a later
  // call. True when all are ready.
  bool Warm(RenderBackend& backend, double budgetMs);
  size_t pending() const { return sprites_.size() - spritesDone_ + texts_.size() - textsDone_; }

 private:
  struct SpriteItem {
    const Sprite* sprite;
    float scale;
    bool done = false;
  };
  struct TextItem {
    std::string text;
    TextStyle style;
  };
  // The sprites under t with their scale at rest; false once they pass `budget` pixels.
  bool Collect(const Transform& t, float pixelsPerUnit, bool zeroScaleAsOne, double& pixels,
               double budget);
  void AddLadder(const Sprite& sprite, float lo, float hi);

  struct Found {
    const Sprite* sprite;
    float scale;
  };
  std::vector<Found> found_;
  std::vector<SpriteItem> sprites_;
  std::vector<TextItem> texts_;
  size_t spritesDone_ = 0, textsDone_ = 0;
  int maxSide_ = 1024;
};

}  // namespace cc
