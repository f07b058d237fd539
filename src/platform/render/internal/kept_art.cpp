#include "platform/render/internal/kept_art.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/internal/render_backend.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace cc {
namespace {

// A texture a backend keeps for a scale the scene may reach holds at most this many texels a
// side: anything larger is drawn from the largest one, filtered.
constexpr int kLargestSide = 1024;
// The same bucket a backend serves from one texture (gpu_backend.cpp): a size up to this
// factor above a texture's is drawn from it.
constexpr float kBucketFactor = 1.19f;

// What a fight shows or spawns as it plays (a shield, a spark, a ring, a thrown bone) is a few
// pieces of art; a hidden part or template with a whole rig of them, or a quarter screenful,
// is a fighter or an arena: one of the choices a scene makes when it starts.
constexpr size_t kMostPieces = 4;

float PowerOfTwoAtLeast(float v) {
  return std::exp2(std::ceil(std::log2(v)));
}

}  // namespace

void KeptArt::Clear() {
  sprites_.clear();
  texts_.clear();
  spritesDone_ = textsDone_ = 0;
}

bool KeptArt::Collect(const Transform& t, float pixelsPerUnit, bool zeroScaleAsOne, double& pixels,
                      double budget) {
  const GameObject& g = t.gameObject();
  if (const SpriteRenderer* sr = g.GetComponent<SpriteRenderer>(); sr && sr->pixelsPerUnit > 0) {
    Vec3 ls = t.lossyScale();
    if (zeroScaleAsOne) {
      if (std::fabs(ls.x) < 1e-4f) ls.x = 1;
      if (std::fabs(ls.y) < 1e-4f) ls.y = 1;
    }
    const float scale =
        pixelsPerUnit * std::max(std::fabs(ls.x), std::fabs(ls.y)) / sr->pixelsPerUnit;
    if (const Sprite* s = scale > 0 ? sr->loadedSprite() : nullptr) {
      pixels += static_cast<double>(s->size().x) * s->size().y * scale * scale;
      if (pixels > budget) return false;
      found_.push_back({s, scale});
    }
  }
  for (const Transform* child : t.children())
    if (!Collect(*child, pixelsPerUnit, zeroScaleAsOne, pixels, budget)) return false;
  return true;
}

void KeptArt::AddLadder(const Sprite& sprite, float lo, float hi) {
  const float side = std::max(sprite.size().x, sprite.size().y);
  if (side <= 0 || lo <= 0) return;
  for (float p = PowerOfTwoAtLeast(lo) / 2; p < hi * 2; p *= 2) {
    if (p * side > kLargestSide) break;
    if (p * side < 1 || p * kBucketFactor < lo) continue;
    AddSprite(sprite, p);
    if (p * kBucketFactor >= hi) break;
  }
}

void KeptArt::Survey(World& world, int width, int height) {
  const Camera* cam = Camera::main(world);
  if (!cam) return;
  const float ppu = cam->screenMapping().pixelsPerUnit;
  const double screenful = static_cast<double>(width) * height;
  // Inactive parts of the scene: each part whose parent is shown (or a root).
  std::vector<const Transform*> stack;
  for (const GameObject* root : world.roots()) stack.push_back(&root->transform());
  while (!stack.empty()) {
    const Transform& t = *stack.back();
    stack.pop_back();
    const GameObject& g = t.gameObject();
    const SpriteRenderer* sr = g.GetComponent<SpriteRenderer>();
    const bool hiddenPart = !g.activeInHierarchy();
    if (!hiddenPart) {
      for (const Transform* child : t.children()) stack.push_back(child);
      // A renderer switched off on a shown object is a hidden part of its own.
      if (!sr || sr->enabled) continue;
    }
    double pixels = 0;
    found_.clear();
    bool fits = true;
    if (hiddenPart) {
      fits = Collect(t, ppu, false, pixels, screenful / 4) && found_.size() <= kMostPieces;
    } else if (sr->pixelsPerUnit > 0) {
      const Vec3 ls = t.lossyScale();
      const float scale = ppu * std::max(std::fabs(ls.x), std::fabs(ls.y)) / sr->pixelsPerUnit;
      if (const Sprite* s = scale > 0 ? sr->loadedSprite() : nullptr) found_.push_back({s, scale});
    }
    if (!fits) continue;
    for (const Found& f : found_) {
      AddSprite(*f.sprite, f.scale);
      const float above = PowerOfTwoAtLeast(f.scale * kBucketFactor);
      if (above * std::max(f.sprite->size().x, f.sprite->size().y) <= kLargestSide)
        AddSprite(*f.sprite, above);
    }
  }
  // What the scene spawns.
  for (const GameObject* root : world.templateRoots()) {
    double pixels = 0;
    found_.clear();
    if (!Collect(root->transform(), ppu, true, pixels, screenful / 4) ||
        found_.size() > kMostPieces)
      continue;
    for (const Found& f : found_) AddLadder(*f.sprite, f.scale / 4, f.scale * 4);
  }
}

void KeptArt::AddSprite(const Sprite& sprite, float scale) {
  for (const SpriteItem& s : sprites_)
    if (s.sprite == &sprite && std::fabs(s.scale - scale) <= 0.01f * scale) return;
  sprites_.push_back({&sprite, scale});
}

void KeptArt::AddText(std::string_view utf8, const TextStyle& style) {
  // Empty text is kept too: its face is, for the name or score written into it later.
  for (const TextItem& t : texts_)
    if (t.text == utf8 && t.style.font == style.font && t.style.size == style.size &&
        t.style.bold == style.bold && t.style.outline == style.outline &&
        t.style.outlineWidth == style.outlineWidth)
      return;
  texts_.push_back({std::string(utf8), style});
}

bool KeptArt::Warm(RenderBackend& backend, double budgetMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  // Each call makes at least one item ready when one can be: on a loaded machine the budget
  // may be gone before the first, and the warm-up would then stall for as long as the load.
  bool madeOne = false;
  auto spent = [&] {
    return madeOne &&
           std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs;
  };
  for (; textsDone_ < texts_.size() && !spent(); ++textsDone_) {
    backend.KeepText(texts_[textsDone_].text, texts_[textsDone_].style);
    madeOne = true;
  }
  for (SpriteItem& s : sprites_) {
    if (s.done) continue;
    if (spent()) break;
    if (backend.Keep(*s.sprite, s.scale)) {
      s.done = true;
      ++spritesDone_;
      madeOne = true;
    }
  }
  return pending() == 0;
}

}  // namespace cc
