#include "platform/render/render_system.h"

#include <algorithm>
#include <array>

#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/camera_effect.h"
#include "platform/render/font_library.h"
#include "platform/render/software_canvas.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/window.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {
namespace {

Rect BoxOf(const Vec2* p, int n) {
  Vec2 lo = p[0], hi = p[0];
  for (int i = 1; i < n; ++i) {
    lo = {std::min(lo.x, p[i].x), std::min(lo.y, p[i].y)};
    hi = {std::max(hi.x, p[i].x), std::max(hi.y, p[i].y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Bounds BoundsOf(const Rect& r) {
  return {{r.x + r.width / 2, r.y + r.height / 2}, {r.width / 2, r.height / 2}};
}

}  // namespace

RenderSystem& RenderSystem::Install(World& world, RenderOptions options) {
  if (RenderSystem* existing = world.findSystem<RenderSystem>()) {
    Log::Warning("render: the render system is already installed; keeping the first one");
    return *existing;
  }
  return world.AddSystem(std::make_unique<RenderSystem>(world, std::move(options)));
}

RenderSystem::RenderSystem(World& world, RenderOptions options)
    : world_(world), options_(std::move(options)) {
  if (!options_.headless && !options_.window) {
    Log::Error("render: a windowed render system needs a window; drawing headless instead");
    options_.headless = true;
  }
  if (!options_.headless) options_.record = false;
  options_.width = std::max(1, options_.width);
  options_.height = std::max(1, options_.height);
  Sprite::SetContentRoot(world.options().contentRoot);
  fonts_ = std::make_unique<FontLibrary>(world.options().contentRoot);
}

RenderSystem::~RenderSystem() = default;

int RenderSystem::width() const {
  return options_.window ? options_.window->pixelWidth() : options_.width;
}
int RenderSystem::height() const {
  return options_.window ? options_.window->pixelHeight() : options_.height;
}

float RenderSystem::scaleFactor() const {
  return std::min(static_cast<float>(width()) / kReferenceWidth,
                  static_cast<float>(height()) / kReferenceHeight);
}

bool RenderSystem::EnsureCanvas() {
  if (!canvas_) canvas_ = std::make_unique<SoftwareCanvas>(*fonts_);
  return canvas_->Begin(width(), height());
}

void RenderSystem::OnRender(World&) {
  RenderFrame(!options_.headless || options_.drawPixels);
}

void RenderSystem::RenderFrame(bool rasterise) {
  inFrame_ = true;
  rasterising_ = rasterise && EnsureCanvas();
  if (recording()) drawn_.clear();
  DrawWorld();
  RunHooks();
  if (rasterising_) {
    if (options_.window) {
      PixelBuffer px = canvas_->pixels();
      options_.window->Present(px.row(0), px.width(), px.height(), px.pitch());
    }
    canvas_->End();
    lastRasterisedFrame_ = world_.frameCount();
  }
  ++framesRendered_;
  rasterising_ = false;
  inFrame_ = false;
}

void RenderSystem::DrawWorld() {
  const Camera* cam = Camera::main(world_);
  const Color background = cam ? cam->backgroundColor : Color::Black();
  if (recording()) {
    DrawRecord r;
    r.kind = DrawRecord::Kind::Background;
    r.screenRect = {0, 0, static_cast<float>(width()), static_cast<float>(height())};
    r.color = background;
    drawn_.push_back(std::move(r));
  }
  if (rasterising_) canvas_->Clear(background);
  if (!cam) return;

  spriteScratch_.clear();
  trailScratch_.clear();
  for (const Component* c : world_.liveComponents()) {
    if (const auto* s = dynamic_cast<const SpriteRenderer*>(c)) {
      if (s->isActiveAndEnabled()) spriteScratch_.push_back(s);
    } else if (const auto* t = dynamic_cast<const TrailRenderer*>(c)) {
      if (t->isActiveAndEnabled()) trailScratch_.push_back(t);
    }
  }
  // liveComponents() is in creation order, so a stable sort keeps it among equal orders.
  std::stable_sort(spriteScratch_.begin(), spriteScratch_.end(),
                   [](const SpriteRenderer* a, const SpriteRenderer* b) {
                     return a->sortingOrder < b->sortingOrder;
                   });
  std::stable_sort(trailScratch_.begin(), trailScratch_.end(),
                   [](const TrailRenderer* a, const TrailRenderer* b) {
                     return a->sortingOrder < b->sortingOrder;
                   });

  for (const SpriteRenderer* s : spriteScratch_) {
    Vec2 world[4], screen[4];
    if (!s->WorldCorners(world)) continue;
    for (int i = 0; i < 4; ++i) screen[i] = cam->WorldToScreenPoint(world[i]);
    if (recording()) {
      DrawRecord r;
      r.kind = DrawRecord::Kind::Sprite;
      r.path = s->sprite.path;
      r.worldBounds = BoundsOf(BoxOf(world, 4));
      r.screenRect = BoxOf(screen, 4);
      r.sortingOrder = s->sortingOrder;
      r.color = s->color;
      r.objectIndex = s->gameObject().id().index;
      drawn_.push_back(std::move(r));
    }
    if (rasterising_) canvas_->DrawQuad(*s->loadedSprite(), screen, s->color);
  }

  constexpr int kPoints = TrailRenderer::kMaxPoints + 1;
  std::array<TrailRenderer::Point, kPoints> points;
  std::array<Vec2, kPoints * 2> verts;
  std::array<Color, kPoints * 2> colors;
  std::array<int, kPoints * 6> indices;
  const double now = world_.time();
  for (const TrailRenderer* t : trailScratch_) {
    const int n = t->CollectPoints(points.data(), now);
    if (n < 2 || t->time <= 0) continue;
    for (int i = 0; i < n; ++i) {
      const Vec2 prev = points[std::max(0, i - 1)].position;
      const Vec2 next = points[std::min(n - 1, i + 1)].position;
      const Vec2 dir = (next - prev).Normalized();
      const Vec2 normal{-dir.y, dir.x};
      const float age = mathf::Clamp01(static_cast<float>((now - points[i].time) / t->time));
      const float halfWidth = mathf::LerpUnclamped(t->startWidth, t->endWidth, age) * 0.5f;
      Color c = t->color;
      c.a *= 1 - age;
      verts[2 * i] = cam->WorldToScreenPoint(points[i].position + normal * halfWidth);
      verts[2 * i + 1] = cam->WorldToScreenPoint(points[i].position - normal * halfWidth);
      colors[2 * i] = colors[2 * i + 1] = c;
    }
    int k = 0;
    for (int i = 0; i + 1 < n; ++i) {
      const int a = 2 * i;
      indices[k++] = a;
      indices[k++] = a + 1;
      indices[k++] = a + 2;
      indices[k++] = a + 1;
      indices[k++] = a + 3;
      indices[k++] = a + 2;
    }
    if (recording()) {
      Vec2 pts[kPoints];
      for (int i = 0; i < n; ++i) pts[i] = points[i].position;
      DrawRecord r;
      r.kind = DrawRecord::Kind::Trail;
      r.worldBounds = BoundsOf(BoxOf(pts, n));
      r.screenRect = BoxOf(verts.data(), 2 * n);
      r.sortingOrder = t->sortingOrder;
      r.color = t->color;
      r.objectIndex = t->gameObject().id().index;
      drawn_.push_back(std::move(r));
    }
    if (rasterising_) canvas_->DrawTriangles(verts.data(), colors.data(), 2 * n, indices.data(), k);
  }

  for (const auto& c : cam->gameObject().components()) {
    auto* effect = dynamic_cast<CameraEffect*>(c.get());
    if (!effect || !effect->enabled) continue;
    if (recording()) {
      DrawRecord r;
      r.kind = DrawRecord::Kind::Effect;
      r.path = effect->type().name();
      r.screenRect = {0, 0, static_cast<float>(width()), static_cast<float>(height())};
      r.objectIndex = effect->gameObject().id().index;
      drawn_.push_back(std::move(r));
    }
    if (rasterising_) {
      PixelBuffer px = canvas_->pixels();
      effect->Apply(px, now);
    }
  }
}

int RenderSystem::AddHook(int order, std::function<void(RenderSystem&)> draw) {
  const int id = nextHookId_++;
  (inHooks_ ? addedInHooks_ : hooks_).push_back({id, order, std::move(draw)});
  hooksSorted_ = false;
  return id;
}

void RenderSystem::RemoveHook(int id) {
  for (auto* list : {&hooks_, &addedInHooks_})
    for (Hook& h : *list)
      if (h.id == id) {
        // Cleared, not erased: the hook may be the one running.
        h.draw = nullptr;
        hooksRemoved_ = true;
      }
}

void RenderSystem::RunHooks() {
  if (!hooksSorted_) {
    std::stable_sort(hooks_.begin(), hooks_.end(), [](const Hook& a, const Hook& b) {
      return a.order != b.order ? a.order < b.order : a.id < b.id;
    });
    hooksSorted_ = true;
  }
  inHooks_ = true;
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].draw) hooks_[i].draw(*this);
  inHooks_ = false;
  // A hook that forgot a PopClip must not clip the next frame.
  while (clipDepth_ > 0) PopClip();
  if (!addedInHooks_.empty()) {
    for (Hook& h : addedInHooks_) hooks_.push_back(std::move(h));
    addedInHooks_.clear();
    hooksSorted_ = false;
  }
  if (hooksRemoved_) {
    std::erase_if(hooks_, [](const Hook& h) { return !h.draw; });
    hooksRemoved_ = false;
  }
}

void RenderSystem::FillRect(const Rect& rect, const Color& c) {
  if (!inFrame_) return;
  if (recording()) {
    DrawRecord r;
    r.kind = DrawRecord::Kind::Rect;
    r.screenRect = rect;
    r.color = c;
    drawn_.push_back(std::move(r));
  }
  if (rasterising_) canvas_->FillRect(rect, c);
}

void RenderSystem::DrawSprite(const Sprite* sprite, const Rect& rect, const SpriteDrawOptions& o) {
  if (!inFrame_ || !sprite) return;
  if (recording()) {
    DrawRecord r;
    r.kind = DrawRecord::Kind::Image;
    r.path = sprite->path();
    r.screenRect = rect;
    r.color = o.tint;
    drawn_.push_back(std::move(r));
  }
  if (rasterising_) canvas_->DrawSprite(*sprite, rect, o);
}

void RenderSystem::DrawText(std::string_view utf8, const Rect& rect, const TextStyle& style) {
  if (!inFrame_) return;
  if (recording()) {
    DrawRecord r;
    r.kind = DrawRecord::Kind::Text;
    r.path = style.font;
    r.text.assign(utf8);
    r.screenRect = rect;
    r.color = style.color;
    drawn_.push_back(std::move(r));
  }
  if (rasterising_) canvas_->DrawText(utf8, rect, style);
}

Vec2 RenderSystem::MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth) {
  return fonts_->Measure(utf8, style, maxWidth);
}

void RenderSystem::PushClip(const Rect& r) {
  ++clipDepth_;
  if (rasterising_) canvas_->PushClip(r);
}

void RenderSystem::PopClip() {
  if (clipDepth_ == 0) return;
  --clipDepth_;
  if (rasterising_) canvas_->PopClip();
}

RenderSystem::Stats RenderSystem::stats() const {
  Stats s;
  if (canvas_) {
    s.spriteImagesMade = canvas_->spriteImagesMade();
    s.textImagesMade = canvas_->textImagesMade();
  }
  return s;
}

PixelBuffer RenderSystem::pixels() {
  return canvas_ ? canvas_->pixels() : PixelBuffer{};
}

bool RenderSystem::SaveScreenshot(const std::string& pngPath) {
  if (inFrame_) {
    Log::Error("screenshot " + pngPath + ": asked for while a frame is being drawn; not written");
    return false;
  }
  if (!canvas_ || lastRasterisedFrame_ != world_.frameCount() || framesRendered_ == 0)
    RenderFrame(true);
  if (!canvas_ || !canvas_->ready()) {
    Log::Error("screenshot " + pngPath + ": no frame could be drawn; not written");
    return false;
  }
  return canvas_->SavePng(pngPath);
}

}  // namespace cc
