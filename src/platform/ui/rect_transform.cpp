/*
 * Computes widget rects from anchors, pivot and size, and writes the resulting pivot place into
 * each Transform. rect() only reads: it climbs through ParentRect to the canvas or to the first
 * parent without a rect. LayOutChain also writes, from the top down, and screenRect() relies on it
 * before mapping the corners to the screen. During a draw that follows a full pass, screenRect()
 * uses the rect kept by that pass instead.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace cc {

CC_COMPONENT(RectTransform) {
  r.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {

Canvas* RootCanvasOn(const GameObject& g) {
  Canvas* c = g.GetComponent<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}

Rect CanvasRect(const Canvas& c) {
  const Vec2 s = c.size();
  return {-s.x / 2, -s.y / 2, s.x, s.y};
}

}  // namespace

// A root canvas takes its rect from the canvas size, centred on its origin, and its own anchor
// fields are ignored.
Rect RectTransform::RectIn(const Rect& parentRect) const {
  if (Canvas* c = RootCanvasOn(gameObject())) return CanvasRect(*c);
  return RectBelowCanvas(parentRect);
}

Rect RectTransform::RectBelowCanvas(const Rect& parentRect) const {
  // A parent 1920 wide with anchors 0 to 1 and a sizeDelta of -40 gives 1880; with the pivot at
  // 0.5 the rect then starts at x = -940.
  const Vec2 size{parentRect.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                  parentRect.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ParentRect() const {
  Transform* p = transform().parent();
  if (!p) return {};
  GameObject& pg = p->gameObject();
  if (auto* prt = pg.GetComponent<RectTransform>()) return prt->rect();
  if (Canvas* c = RootCanvasOn(pg)) return CanvasRect(*c);
  return {};
}

Rect RectTransform::rect() const {
  return RectIn(ParentRect());
}

void RectTransform::ApplyLayoutIn(const Rect& pr) {
  if (RootCanvasOn(gameObject())) return;  // the canvas places itself
  ApplyLayoutBelowCanvas(pr);
}

void RectTransform::ApplyLayoutBelowCanvas(const Rect& pr) {
  // The reference point lies between the anchors at the pivot's fraction. In a parent from -960 to
  // 960 with both anchors at 0 it is -960, so an anchoredPosition of 100 puts the pivot at -860.
  // If code then moves the Transform to -800, the next layout adopts 160.
  const Vec2 anchorRef{pr.x + pr.width * mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x),
                       pr.y + pr.height * mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y)};
  Vec3& lp = transform().localPosition;
  // Code that moved the Transform since the last layout (and left the fields alone) wins.
  if (laidOut_ && anchoredPosition == writtenAnchored_ &&
      (lp.x != writtenLocal_.x || lp.y != writtenLocal_.y))
    anchoredPosition = {lp.x - anchorRef.x, lp.y - anchorRef.y};
  lp.x = anchorRef.x + anchoredPosition.x;
  lp.y = anchorRef.y + anchoredPosition.y;
  // Both values are remembered so the next layout can tell which side changed. They must be stored
  // after the write, or the layout's own move would look like one made by other code.
  writtenLocal_ = {lp.x, lp.y};
  writtenAnchored_ = anchoredPosition;
  laidOut_ = true;
}

Rect RectTransform::LayOutChain() {
  // Parents first, so each one is placed in an up-to-date parent rect; each rect found on the
  // way down is the next one's parent rect, so the chain is walked once.
  constexpr int kMaxDepth = 64;
  RectTransform* chain[kMaxDepth];
  int n = 0;
  for (Transform* t = &transform(); t && n < kMaxDepth; t = t->parent()) {
    auto* rt = t->gameObject().GetComponent<RectTransform>();
    if (!rt) break;
    chain[n++] = rt;
    if (RootCanvasOn(t->gameObject())) break;
  }
  // The chain holds at least this widget, so n - 1 is a valid index. The topmost entry finds its
  // parent rect by the read-only climb.
  Rect parentRect = chain[n - 1]->ParentRect();
  for (int i = n - 1; i >= 0; --i) {
    chain[i]->ApplyLayoutIn(parentRect);
    parentRect = chain[i]->RectIn(parentRect);  // the layout moves the pivot, never the rect
  }
  return parentRect;
}

void RectTransform::ApplyLayout() {
  LayOutChain();
}

Rect RectTransform::screenRect() const {
  const UiSystem* ui = world().findSystem<UiSystem>();
  const Rect r = ui && ui->LaidOutInThisDraw(pass_)
                     ? passRect_
                     : const_cast<RectTransform*>(this)->LayOutChain();
  const Transform::Affine m = transform().localToWorld();
  const Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}),
                           m.Apply({r.x, r.y + r.height}),
                           m.Apply({r.x + r.width, r.y + r.height})};
  // Taking the extremes of all four corners keeps width and height positive when a scale above is
  // negative as well as when something is rotated.
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::KeepPassInputs() {
  // The local position is kept beside the fields so that a Transform moved by code also counts as
  // a change.
  const Transform& t = transform();
  passInputs_ = {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, t.localPosition.xy(),
                 t.parent()};
}

bool RectTransform::PassInputsHold() const {
  const Transform& t = transform();
  const PassInputs& p = passInputs_;
  return anchorMin == p.anchorMin && anchorMax == p.anchorMax && pivot == p.pivot &&
         anchoredPosition == p.anchoredPosition && sizeDelta == p.sizeDelta &&
         t.localPosition.x == p.local.x && t.localPosition.y == p.local.y && t.parent() == p.parent;
}

Canvas* RectTransform::canvas() const {
  return gameObject().GetComponentInParent<Canvas>();
}

void RectTransform::SetSize(Vec2 size) {
  // Solves RectBelowCanvas for sizeDelta: 500 wide in a 1920 parent with anchors 0 to 1 needs
  // -1420. The pivot stays where it is, since sizeDelta has no part in the position.
  const Rect pr = ParentRect();
  sizeDelta = {size.x - pr.width * (anchorMax.x - anchorMin.x),
               size.y - pr.height * (anchorMax.y - anchorMin.y)};
}

void RectTransform::OnCreate() {
  // Nothing has been laid out yet, so the fields win over whatever position the Transform holds.
  ApplyLayout();
}

}  // namespace cc
