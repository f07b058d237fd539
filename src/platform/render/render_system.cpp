#include "platform/render/render_system.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "platform/internal/content_loader.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/camera_effect.h"
#include "platform/render/internal/art_rasteriser.h"
#include "platform/render/internal/font_library.h"
#include "platform/render/internal/gpu_backend.h"
#include "platform/render/internal/kept_art.h"
#include "platform/render/internal/software_canvas.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/window.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {
namespace {

// Main-thread milliseconds a frame may spend making ready art the scene shows later, and a
// frame its opening fade hides entirely (nothing of it is drawn).
constexpr double kKeepBudgetMs = 3, kVeiledKeepBudgetMs = 12;
// A window's frame leaves out art still being made where a full-screen fill over it this
// opaque lets at most a tenth of it through (an opening fade's first frames), rather than
// wait for it: the frame is drawn again with it once it is there.
constexpr float kDimmingAlpha = 0.9f;

// Inlined, so where the count is known (a sprite's four corners, twice for every sprite drawn)
// the loop unrolls; the same comparisons in the same order either way.
[[gnu::always_inline]] inline Rect BoxOf(const Vec2* p, int n) {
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
  fonts_ = std::make_unique<FontLibrary>(world.content().root());
  kept_ = std::make_unique<KeptArt>();
  // Room for a busy frame's lists from the start: a frame that draws more than any before it
  // (a panel shown at the knock-out) then still allocates nothing.
  commands_.reserve(1024);
  triPositions_.reserve(4096);
  triColors_.reserve(4096);
  triIndices_.reserve(8192);
  text_.reserve(8192);
  sprites_.reserve(1024);
  trails_.reserve(128);
  if (recording()) {
    drawn_.reserve(1024);
    drawnText_.reserve(8192);
  }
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

bool RenderSystem::EnsureBackend() {
  if (backend_) return true;
  if (options_.window && options_.renderer == RendererKind::Gpu) {
    std::string why;
    backend_ = GpuBackend::Create(*options_.window, *fonts_, why);
    if (!backend_)
      Log::Warning("render: no accelerated renderer (" + why +
                   "); drawing the window with the software canvas");
  }
  if (!backend_) {
    auto canvas = std::make_unique<SoftwareCanvas>(*fonts_, options_.window);
    software_ = canvas.get();
    backend_ = std::move(canvas);
  }
  return true;
}

const char* RenderSystem::backendName() const {
  if (backend_) return backend_->name();
  return options_.window && options_.renderer == RendererKind::Gpu ? "gpu" : "software";
}

void RenderSystem::OnSceneLoaded(World& world) {
  kept_->Clear();
  if (backend_) backend_->ReleaseKept();
  surveyDue_ = true;
  // Every picture of the scene is read now, hidden ones too (a panel shown at the knock-out),
  // rather than from the disk in the middle of the fight.
  for (GameObject* root : world.roots())
    root->ForEachComponentInChildren<SpriteRenderer>(
        true, [](const SpriteRenderer& r) { r.loadedSprite(); });
}

void RenderSystem::KeepSprite(const Sprite* sprite, const Rect& r, const SpriteDrawOptions& o) {
  if (!surveying_ || !sprite) return;
  if (const float scale = RenderBackend::ShownScale(*sprite, r, o, width(), height()); scale > 0)
    kept_->AddSprite(*sprite, scale);
}

void RenderSystem::KeepText(std::string_view utf8, const TextStyle& style) {
  if (surveying_) kept_->AddText(utf8, style);
}

size_t RenderSystem::keptPending() const {
  return kept_->pending();
}

void RenderSystem::OnRender(World&) {
  if (suspended_) return;
  RenderFrame(!options_.headless || options_.drawPixels);
}

void RenderSystem::HashBytes(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  uint64_t h = frameHash_;
  for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  frameHash_ = h;
}

RenderSystem::Command& RenderSystem::Add(Command::Kind kind) {
  commands_.emplace_back();
  Command& c = commands_.back();
  c.kind = kind;
  Hash(kind);
  return c;
}

void RenderSystem::BuildFrame() {
  commands_.clear();
  triPositions_.clear();
  triColors_.clear();
  triIndices_.clear();
  text_.clear();
  stylesUsed_ = 0;
  frameHash_ = 1469598103934665603ull;
  if (recording()) {
    drawn_.clear();
    drawnText_.clear();
  }
  DrawWorld();
  RunHooks();
  // The text grew as it was written: its records point into it once it is complete.
  if (recording())
    for (DrawRecord& r : drawn_)
      if (r.kind == DrawRecord::Kind::Text)
        r.text = std::string_view(drawnText_).substr(r.textFirst, r.text.size());
}

void RenderSystem::RenderFrame(bool rasterise) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  inFrame_ = true;
  listing_ = rasterise;
  // Only a window's backend holds art ahead; headless frames stay as they were.
  surveying_ = surveyDue_ && listing_ && options_.window;
  const Clock::time_point t0 = Clock::now();
  BuildFrame();
  const Clock::time_point t1 = Clock::now();
  frameTimes_ = {};
  frameTimes_.drawMs = ms(t1 - t0);
  inFrame_ = false;
  if (listing_ && !backend_) {
    // Making the backend starts a window's graphics driver, which takes a while: the first
    // frame's art is rasterised on the workers meanwhile.
    StartFirstArt();
    if (options_.window && options_.renderer == RendererKind::Gpu &&
        options_.window->showsFramesBeforeRenderer()) {
      // Where the window can show it, the first frame is drawn on the CPU and shown before
      // the driver starts; the driver then starts with that frame on screen.
      firstCanvas_ = std::make_unique<SoftwareCanvas>(*fonts_, options_.window);
    } else {
      if (options_.window) options_.window->renderer();
      EnsureBackend();
    }
  }
  if (listing_) {
    const int w = width(), h = height();
    RenderBackend& target = firstCanvas_ ? *firstCanvas_ : *backend_;
    // A window already shows this very picture: drawing it again would only burn power.
    const bool same = options_.window && frameHash_ == shownHash_ && w == shownWidth_ &&
                      h == shownHeight_ && lastRasterisedFrame_ >= 0;
    if (!same) {
      if (options_.window) options_.window->TakeExposed();  // what is drawn now is shown anyway
      if (target.Begin(w, h)) {
        Submit(target);
        target.End();
        const Clock::time_point t2 = Clock::now();
        target.Present();
        frameTimes_.submitMs = ms(t2 - t1);
        const Clock::time_point shown = Clock::now();
        frameTimes_.presentMs = ms(shown - t2);
        frameTimes_.shownClockMs = ms(shown.time_since_epoch());
        frameTimes_.drawn = true;
        // A frame with art left out is not the picture its list describes: the next one is
        // drawn whatever it lists.
        shownHash_ = frameTimes_.artLeftOut > 0 ? ~frameHash_ : frameHash_;
        shownWidth_ = w;
        shownHeight_ = h;
      }
    } else if (options_.window->TakeExposed()) {
      // The picture on screen may be gone: the backend still holds it, and shows it again.
      backend_->SkipFrame();
      backend_->Present();
    } else {
      backend_->SkipFrame();
      options_.window->SkipFrame();
    }
    lastRasterisedFrame_ = world_.frameCount();
    if (firstCanvas_) StartDriverBehindFirstFrame(w, h);
    if (surveying_) {
      kept_->Survey(world_, w, h);
      surveyDue_ = surveying_ = false;
    }
    if (kept_->pending() > 0 && options_.window)
      kept_->Warm(*backend_, frameTimes_.veiled ? kVeiledKeepBudgetMs : kKeepBudgetMs);
  }
  ++framesRendered_;
  listing_ = false;
}

void RenderSystem::StartDriverBehindFirstFrame(int w, int h) {
  // The same list drawn unseen through the device while the canvas's frame is on screen: a
  // driver that compiles a program for each new drawing state (Mesa's llvmpipe) does so now,
  // and the art goes up, so the next frame is not the one that waits for them. The frame's
  // figures stay the shown frame's.
  const FrameTimes shownTimes = frameTimes_;
  options_.window->renderer();
  EnsureBackend();
  firstCanvas_.reset();
  if (backend_->Begin(w, h)) {
    Submit(*backend_);
    backend_->End();
  }
  frameTimes_ = shownTimes;
}

void RenderSystem::StartFirstArt() {
  const int w = width(), h = height();
  for (const Command& c : commands_) {
    float scale = 0;
    if (c.kind == Command::Kind::Quad)
      scale = RenderBackend::ShownScale(*c.sprite, c.corners, w, h);
    if (c.kind == Command::Kind::Sprite && c.options.tint.a > 0)
      scale = RenderBackend::ShownScale(*c.sprite, c.rect, c.options, w, h);
    if (scale > 0) ArtRasteriser::Prefetch(*c.sprite, ArtRasteriser::FirstScale(*c.sprite, scale));
  }
}

void RenderSystem::RenderInto(RenderBackend& backend) {
  inFrame_ = true;
  listing_ = true;
  BuildFrame();
  inFrame_ = false;
  listing_ = false;
  if (!backend.Begin(width(), height())) return;
  Submit(backend);
  backend.End();
}

int RenderSystem::Veil(float alpha) const {
  const float w = static_cast<float>(width()), h = static_cast<float>(height());
  int depth = 0, veil = -1;
  for (size_t i = 0; i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    if (c.kind == Command::Kind::PushClip) ++depth;
    if (c.kind == Command::Kind::PopClip) depth = std::max(0, depth - 1);
    if (c.kind == Command::Kind::Fill && depth == 0 && c.color.a >= alpha && c.rect.x <= 0 &&
        c.rect.y <= 0 && c.rect.x + c.rect.width >= w && c.rect.y + c.rect.height >= h)
      veil = static_cast<int>(i);
  }
  return veil;
}

void RenderSystem::Submit(RenderBackend& b) {
  // Art the backend has no image of yet is made ready first, all of it at once (on worker
  // threads where there are any), so a scene's first frame waits for its largest image rather
  // than for all of them. Art under the veil is only made ready, not drawn: a frame wholly
  // under a fade costs nothing, and the art is there when the fade lifts.
  const int veil = Veil(1);
  frameTimes_.veiled = veil >= 0;
  const bool window = options_.window && (&b == backend_.get() || &b == firstCanvas_.get());
  const int dimmed = window ? Veil(kDimmingAlpha) : -1;
  for (size_t i = 0; i < commands_.size(); ++i) {
    Command& c = commands_[i];
    bool ready = true;
    if (c.kind == Command::Kind::Quad) ready = b.Prepare(*c.sprite, c.corners, width(), height());
    if (c.kind == Command::Kind::Sprite)
      ready = b.Prepare(*c.sprite, c.rect, c.options, width(), height());
    c.leftOut = !ready && static_cast<int>(i) < dimmed;
    frameTimes_.artLeftOut += c.leftOut;
  }
  // A window's art under the veil is also sent to the device while the fade still hides it.
  for (int i = 0; i < veil && window; ++i) {
    const Command& c = commands_[i];
    float scale = 0;
    if (c.kind == Command::Kind::Quad)
      scale = RenderBackend::ShownScale(*c.sprite, c.corners, width(), height());
    if (c.kind == Command::Kind::Sprite)
      scale = RenderBackend::ShownScale(*c.sprite, c.rect, c.options, width(), height());
    if (scale > 0) kept_->AddSprite(*c.sprite, scale);
  }
  for (size_t i = veil + 1; veil >= 0 && i < commands_.size(); ++i)
    if (commands_[i].kind != Command::Kind::PushClip && commands_[i].kind != Command::Kind::PopClip)
      frameTimes_.veiled = false;
  for (size_t i = std::max(veil, 0); i < commands_.size(); ++i) {
    const Command& c = commands_[i];
    switch (c.kind) {
      case Command::Kind::Clear:
        b.Clear(c.color);
        break;
      case Command::Kind::Quad:
        if (!c.leftOut) b.DrawQuad(*c.sprite, c.corners, c.color);
        break;
      case Command::Kind::Sprite:
        if (!c.leftOut) b.DrawSprite(*c.sprite, c.rect, c.options);
        break;
      case Command::Kind::Fill:
        b.FillRect(c.rect, c.color);
        break;
      case Command::Kind::Triangles:
        b.DrawTriangles(triPositions_.data() + c.first, triColors_.data() + c.first, c.count,
                        triIndices_.data() + c.indexFirst, c.indexCount);
        break;
      case Command::Kind::Text:
        b.DrawText(std::string_view(text_).substr(c.first, c.count), c.rect, styles_[c.style]);
        break;
      case Command::Kind::PushClip:
        b.PushClip(c.rect);
        break;
      case Command::Kind::PopClip:
        b.PopClip();
        break;
      case Command::Kind::Effect:
        b.ApplyEffect(*c.effect, c.time);
        break;
    }
  }
}

void RenderSystem::DrawWorld() {
  const Camera* cam = Camera::main(world_);
  DrawBackground(cam ? cam->backgroundColor : Color::Black());
  if (!cam) return;
  const bool fresh = FindRenderers();
  SortRenderers(sprites_, fresh);
  SortRenderers(trails_, fresh);
  DrawSprites(*cam);
  DrawTrails(*cam);
  DrawCameraEffects(*cam);
}

void RenderSystem::DrawBackground(const Color& background) {
  if (recording()) {
    DrawRecord r;
    r.kind = DrawRecord::Kind::Background;
    r.screenRect = {0, 0, static_cast<float>(width()), static_cast<float>(height())};
    r.color = background;
    drawn_.push_back(std::move(r));
  }
  if (listing_) {
    Add(Command::Kind::Clear).color = background;
    Hash(background);
  }
}

bool RenderSystem::FindRenderers() {
  // The world's list only changes when parts are made or destroyed: most frames keep the
  // renderers found before, hidden ones too (showing one changes nothing here).
  if (renderersVersion_ == world_.liveComponentsVersion() && renderersFound_) return false;
  renderersVersion_ = world_.liveComponentsVersion();
  renderersFound_ = true;
  sprites_.clear();
  trails_.clear();
  uint32_t creation = 0;
  // One look through each component's registered types finds both kinds of renderer.
  const TypeId spriteId = TypeIdOf<SpriteRenderer>(), trailId = TypeIdOf<TrailRenderer>();
  for (const Component* c : world_.liveComponents()) {
    ++creation;
    bool sprite = false, trail = false;
    if (const TypeLineage* l = c->lineage(); l && spriteId && trailId) {
      for (int i = 0; i < l->depth; ++i) {
        sprite |= l->ids[i] == spriteId;
        trail |= l->ids[i] == trailId;
      }
    } else {
      sprite = ComponentAs<SpriteRenderer>(c) != nullptr;
      trail = !sprite && ComponentAs<TrailRenderer>(c) != nullptr;
    }
    // liveComponents() is in creation order, which breaks ties among equal orders.
    if (sprite) {
      const auto* r = static_cast<const SpriteRenderer*>(c);
      sprites_.push_back({r->sortingOrder, creation, r});
    } else if (trail) {
      const auto* r = static_cast<const TrailRenderer*>(c);
      trails_.push_back({r->sortingOrder, creation, r});
    }
  }
  return true;
}

template <class T>
void RenderSystem::SortRenderers(std::vector<Sorted<T>>& list, bool fresh) {
  // (sortingOrder, creation) orders every pair, so any sort gives the same list. A list just
  // found is in creation order: sorted whole. Otherwise last frame's order is kept: when no
  // sortingOrder changed since, it still holds; else an insertion sort moves what changed.
  if (fresh) {
    std::sort(list.begin(), list.end());
    return;
  }
  bool changed = false;
  for (Sorted<T>& s : list) {
    changed |= s.order != s.item->sortingOrder;
    s.order = s.item->sortingOrder;
  }
  if (!changed) return;
  for (size_t i = 1; i < list.size(); ++i) {
    if (!(list[i] < list[i - 1])) continue;
    const Sorted<T> moved = list[i];
    size_t j = i;
    for (; j > 0 && moved < list[j - 1]; --j) list[j] = list[j - 1];
    list[j] = moved;
  }
}

void RenderSystem::DrawSprites(const Camera& cam) {
  const Camera::ScreenMapping toScreen = cam.screenMapping();
  for (const auto& sorted : sprites_) {
    const SpriteRenderer* s = sorted.item;
    if (!s->isActiveAndEnabled()) continue;
    Vec2 world[4], screen[4];
    if (!s->WorldCorners(world)) continue;
    for (int i = 0; i < 4; ++i) screen[i] = toScreen(world[i]);
    if (recording()) {
      DrawRecord r;
      r.kind = DrawRecord::Kind::Sprite;
      r.path = s->loadedSprite()->path();  // drawn, so loaded: the world's store holds it
      r.worldBounds = BoundsOf(BoxOf(world, 4));
      r.screenRect = BoxOf(screen, 4);
      r.sortingOrder = s->sortingOrder;
      r.color = s->color;
      r.objectIndex = s->gameObject().id().index;
      drawn_.push_back(std::move(r));
    }
    if (listing_) {
      const Sprite* sprite = s->loadedSprite();
      if (!sprite) continue;
      Command& c = Add(Command::Kind::Quad);
      c.sprite = sprite;
      std::copy(screen, screen + 4, c.corners);
      c.color = s->color;
      Hash(sprite);
      Hash(sprite->serial());
      Hash(screen);
      Hash(s->color);
    }
  }
}

void RenderSystem::DrawTrails(const Camera& cam) {
  const Camera::ScreenMapping toScreen = cam.screenMapping();
  constexpr int kPoints = TrailRenderer::kMaxPoints + 1;
  std::array<TrailRenderer::Point, kPoints> points;
  std::array<Vec2, kPoints * 2> verts;
  std::array<Color, kPoints * 2> colors;
  std::array<int, kPoints * 6> indices;
  const double now = world_.time();
  for (const auto& sorted : trails_) {
    const TrailRenderer* t = sorted.item;
    if (!t->isActiveAndEnabled()) continue;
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
      verts[2 * i] = toScreen(points[i].position + normal * halfWidth);
      verts[2 * i + 1] = toScreen(points[i].position - normal * halfWidth);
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
    if (listing_) {
      Command& c = Add(Command::Kind::Triangles);
      c.first = static_cast<int>(triPositions_.size());
      c.count = 2 * n;
      c.indexFirst = static_cast<int>(triIndices_.size());
      c.indexCount = k;
      triPositions_.insert(triPositions_.end(), verts.begin(), verts.begin() + 2 * n);
      triColors_.insert(triColors_.end(), colors.begin(), colors.begin() + 2 * n);
      triIndices_.insert(triIndices_.end(), indices.begin(), indices.begin() + k);
      HashBytes(verts.data(), sizeof(Vec2) * 2 * n);
      HashBytes(colors.data(), sizeof(Color) * 2 * n);
    }
  }
}

void RenderSystem::DrawCameraEffects(const Camera& cam) {
  const double now = world_.time();
  for (const auto& c : cam.gameObject().components()) {
    auto* effect = ComponentAs<CameraEffect>(c.get());
    if (!effect || !effect->enabled) continue;
    if (recording()) {
      DrawRecord r;
      r.kind = DrawRecord::Kind::Effect;
      r.path = effect->type().name();  // the registry's: lives as long
      r.screenRect = {0, 0, static_cast<float>(width()), static_cast<float>(height())};
      r.objectIndex = effect->gameObject().id().index;
      drawn_.push_back(std::move(r));
    }
    if (listing_) {
      Command& cmd = Add(Command::Kind::Effect);
      cmd.effect = effect;
      cmd.time = now;
      Hash(effect);
      Hash(now);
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
    std::sort(hooks_.begin(), hooks_.end(), [](const Hook& a, const Hook& b) {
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
  if (!listing_) return;
  Command& cmd = Add(Command::Kind::Fill);
  cmd.rect = rect;
  cmd.color = c;
  Hash(rect);
  Hash(c);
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
  if (!listing_) return;
  Command& cmd = Add(Command::Kind::Sprite);
  cmd.sprite = sprite;
  cmd.rect = rect;
  cmd.options = o;
  Hash(sprite);
  Hash(sprite->serial());
  Hash(rect);
  Hash(o.tint);
  Hash(o.rotation);
  Hash(o.pivot);
  Hash(o.flipX);
  Hash(o.preserveAspect);
  const float borders[5] = {o.borderLeft, o.borderBottom, o.borderRight, o.borderTop,
                            o.borderScale};
  Hash(borders);
}

void RenderSystem::DrawText(std::string_view utf8, const Rect& rect, const TextStyle& style) {
  if (!inFrame_) return;
  if (recording()) {
    DrawRecord r;
    r.kind = DrawRecord::Kind::Text;
    if (style.font != lastFont_) {
      lastFont_ = style.font;
      lastFontName_ = world_.names().Intern(lastFont_);
    }
    r.path = lastFontName_;
    r.textFirst = static_cast<uint32_t>(drawnText_.size());
    r.text = std::string_view(utf8.data(), utf8.size());  // its size; placed after the frame
    drawnText_.append(utf8);
    r.screenRect = rect;
    r.color = style.color;
    drawn_.push_back(std::move(r));
  }
  if (!listing_ || utf8.empty()) return;
  Command& cmd = Add(Command::Kind::Text);
  cmd.rect = rect;
  cmd.first = static_cast<int>(text_.size());
  cmd.count = static_cast<int>(utf8.size());
  text_.append(utf8);
  if (stylesUsed_ == static_cast<int>(styles_.size())) styles_.emplace_back();
  cmd.style = stylesUsed_++;
  styles_[cmd.style] = style;
  HashBytes(utf8.data(), utf8.size());
  HashBytes(style.font.data(), style.font.size());
  Hash(rect);
  Hash(style.size);
  Hash(style.color);
  Hash(style.bold);
  Hash(style.align);
  Hash(style.verticalAlign);
  Hash(style.wrap);
  Hash(style.outline);
  Hash(style.outlineColor);
  Hash(style.outlineWidth);
  Hash(style.shadow);
  Hash(style.shadowColor);
  Hash(style.shadowOffset);
}

Vec2 RenderSystem::MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth) {
  return fonts_->Measure(utf8, style, maxWidth);
}

void RenderSystem::PushClip(const Rect& r) {
  ++clipDepth_;
  if (!listing_) return;
  Add(Command::Kind::PushClip).rect = r;
  Hash(r);
}

void RenderSystem::DrawPolyline(const Vec2* points, int count, bool closed, float width,
                                const Color& c) {
  constexpr int kMaxPoints = 64;
  if (!inFrame_ || !points || count < 2 || !(width > 0)) return;
  count = std::min(count, kMaxPoints);
  if (recording()) {
    DrawRecord r;
    r.kind = DrawRecord::Kind::Lines;
    r.screenRect = BoxOf(points, count);
    r.color = c;
    drawn_.push_back(std::move(r));
  }
  if (!listing_) return;
  const int segments = closed ? count : count - 1;
  Command& cmd = Add(Command::Kind::Triangles);
  cmd.first = static_cast<int>(triPositions_.size());
  cmd.count = 4 * segments;
  cmd.indexFirst = static_cast<int>(triIndices_.size());
  cmd.indexCount = 6 * segments;
  const float half = width * 0.5f;
  for (int i = 0; i < segments; ++i) {
    const Vec2 a = points[i], b = points[(i + 1) % count];
    Vec2 along = b - a;
    const float length = along.Length();
    along = length > 1e-6f ? along * (1 / length) : Vec2{1, 0};
    const Vec2 side{-along.y * half, along.x * half};
    const Vec2 ea = a - along * half, eb = b + along * half;
    const int base = static_cast<int>(triPositions_.size()) - cmd.first;
    for (const Vec2& v : {ea + side, ea - side, eb + side, eb - side}) {
      triPositions_.push_back(v);
      triColors_.push_back(c);
    }
    for (int k : {0, 1, 2, 1, 3, 2}) triIndices_.push_back(base + k);
  }
  HashBytes(triPositions_.data() + cmd.first, sizeof(Vec2) * cmd.count);
  Hash(c);
}

void RenderSystem::PopClip() {
  if (clipDepth_ == 0) return;
  --clipDepth_;
  if (listing_) Add(Command::Kind::PopClip);
}

RenderSystem::Stats RenderSystem::stats() const {
  Stats s;
  const RenderBackend* const backends[] = {backend_.get(), screenshots_.get()};
  for (const RenderBackend* b : backends) {
    if (!b) continue;
    const RenderBackend::Stats bs = b->stats();
    s.spriteImagesMade += bs.spriteImagesMade;
    s.textImagesMade += bs.textImagesMade;
    s.drawCalls += bs.drawCalls;
    s.uploads += bs.uploads;
    s.cacheBytes += bs.cacheBytes;
  }
  return s;
}

PixelBuffer RenderSystem::pixels() {
  return backend_ ? backend_->pixels() : PixelBuffer{};
}

bool RenderSystem::SaveScreenshot(const std::string& pngPath) {
  if (inFrame_) {
    Log::Error("screenshot " + pngPath + ": asked for while a frame is being drawn; not written");
    return false;
  }
  if (options_.window) {
    // The window's picture comes from the device; a screenshot is the same frame drawn by
    // the software canvas, as a headless run would save it.
    if (!screenshots_) screenshots_ = std::make_unique<SoftwareCanvas>(*fonts_);
    RenderInto(*screenshots_);
    if (!screenshots_->ready()) {
      Log::Error("screenshot " + pngPath + ": no frame could be drawn; not written");
      return false;
    }
    return screenshots_->SavePng(pngPath);
  }
  if (!backend_ || lastRasterisedFrame_ != world_.frameCount() || framesRendered_ == 0)
    RenderFrame(true);
  if (!software_ || !software_->ready()) {
    Log::Error("screenshot " + pngPath + ": no frame could be drawn; not written");
    return false;
  }
  return software_->SavePng(pngPath);
}

}  // namespace cc
