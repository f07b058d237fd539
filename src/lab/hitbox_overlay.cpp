/*
 * Draws outlines around two fighters' colliders from a hook in the render system, which passes the
 * renderer to Draw. Watch gathers each fighter's non-trigger colliders once; Draw walks those
 * lists and the six strike parts, keeps what is active right now, and lets Outline turn each
 * collider into screen points. SetShown changes the flag and the caption together. The hook lives
 * from OnStart to OnDestroy, because its callback holds a pointer to this component.
 */
#include "lab/hitbox_overlay.h"

#include <cmath>

#include "fighters/dino_control.h"
#include "fighters/dino_hitter.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/type_registry.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace cc {

namespace {
// Under the interface (drawn at 0) and over everything in the arena.
constexpr int kHookOrder = -10;
// Corners of a circle's outline, one every 18 degrees, and also the size of Outline's point
// buffer.
constexpr int kCircleSides = 20;
constexpr float kPi = 3.14159265f;
}  // namespace

void HitboxOverlay::OnStart() {
  if (RenderSystem* r = world().findSystem<RenderSystem>())
    hook_ = r->AddHook(kHookOrder, [this](RenderSystem& render) { Draw(render); });
  RefreshCaption();
}

void HitboxOverlay::OnDestroy() {
  // hook_ stays negative when OnStart found no render system, and then there is nothing to remove.
  if (RenderSystem* r = world().findSystem<RenderSystem>(); r && hook_ >= 0) r->RemoveHook(hook_);
  hook_ = -1;
}

void HitboxOverlay::Watch(DinoControl& a, DinoControl& b) {
  DinoControl* fighters[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    Watched& w = watched_[static_cast<size_t>(i)];
    w.fighter = fighters[i];
    // Emptied first, so a second call replaces the list instead of adding to it.
    w.hurtboxes.clear();
    for (Collider2D* c : fighters[i]->GetComponentsInChildren<Collider2D>(true))
      if (!c->isTrigger) w.hurtboxes.emplace_back(c);
  }
}

void HitboxOverlay::Toggle() {
  SetShown(!shown);
}

void HitboxOverlay::SetShown(bool on) {
  shown = on;
  RefreshCaption();
  world().trace().Emit("lab control", {{"control", "hitboxes"}, {"shown", shown}});
}

void HitboxOverlay::RefreshCaption() {
  if (Text* t = caption.get()) t->text = shown ? onCaption : offCaption;
}

// Takes the shape from local to world to screen space. Draw adds the result to its counters, true
// counting as one.
bool HitboxOverlay::Outline(RenderSystem& render, const Collider2D& c, const Color& color,
                            float width) {
  Collider2D::Outline local;
  const char* problem = nullptr;
  if (!c.GetOutline(local, problem) || local.many) return false;
  const Collider2D::Outline o = local.Transformed(c.transform().localToWorld());
  const Camera* cam = Camera::main(world());
  if (!cam) return false;
  const Camera::ScreenMapping toScreen = cam->screenMapping();
  Vec2 points[kCircleSides];
  int n = 0;
  if (o.circle) {
    for (int i = 0; i < kCircleSides; ++i) {
      // Corner i lies i/20 of a turn round: i = 5 is a quarter turn, an offset of (0, radius).
      const float a = 2 * kPi * static_cast<float>(i) / kCircleSides;
      points[n++] = toScreen(o.center + Vec2{std::cos(a), std::sin(a)} * o.radius);
    }
  } else {
    for (int i = 0; i < o.count && i < kCircleSides; ++i) points[n++] = toScreen(o.points[i]);
  }
  render.DrawPolyline(points, n, true, width, color);
  return n >= 2;
}

void HitboxOverlay::Draw(RenderSystem& render) {
  // Reset before the early return, so a hidden overlay reports zero rather than the last count.
  hitsDrawn_ = hurtsDrawn_ = 0;
  if (!shown || !isActiveAndEnabled()) return;
  // At a scale factor of 1.5 the default 4 becomes 6, and armed strikes, drawn half as wide again,
  // get 9.
  const float width = lineWidth * render.scaleFactor();
  for (const Watched& w : watched_) {
    const DinoControl* f = w.fighter.get();
    if (!f || !f->gameObject().activeInHierarchy()) continue;
    for (const Ref<Collider2D>& h : w.hurtboxes)
      if (const Collider2D* c = h.get(); c && c->enabled && c->gameObject().activeInHierarchy())
        hurtsDrawn_ += Outline(render, *c, hurtColor, width);
    for (const Ref<DinoHitter>* h :
         {&f->head, &f->tail, &f->hand1, &f->hand2, &f->foot1, &f->foot2}) {
      const DinoHitter* hitter = h->get();
      // Read every frame, because a strike part is armed only for moments; the hurtbox lists stay
      // fixed.
      if (!hitter || !hitter->isActivated()) continue;
      if (const Collider2D* c = hitter->GetComponent<Collider2D>())
        hitsDrawn_ += Outline(render, *c, hitColor, width * 1.5f);
    }
  }
}

template <>
void PrivateRegistration<HitboxOverlay>::Register(TypeBuilder<HitboxOverlay>& r) {
  r.Field("shown", &HitboxOverlay::shown)
      .Field("hitColor", &HitboxOverlay::hitColor)
      .Field("hurtColor", &HitboxOverlay::hurtColor)
      .Field("lineWidth", &HitboxOverlay::lineWidth)
      .Field("caption", &HitboxOverlay::caption)
      .Field("onCaption", &HitboxOverlay::onCaption)
      .Field("offCaption", &HitboxOverlay::offCaption)
      .Op("Toggle", &HitboxOverlay::Toggle);
}

CC_COMPONENT(HitboxOverlay) {
  PrivateRegistration<HitboxOverlay>::Register(r);
}

}  // namespace cc
