/*
 * Records an object's positions in a fixed ring as it moves and hands back the recent ones as a
 * ribbon. Expired points are not removed: they are filtered out on reading and overwritten once
 * the ring wraps round.
 */
#include "platform/render/trail_renderer.h"

#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

CC_COMPONENT(TrailRenderer) {
  r.Field("time", &TrailRenderer::time)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("color", &TrailRenderer::color)
      .Field("emitting", &TrailRenderer::emitting)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("sortingOrder", &TrailRenderer::sortingOrder)
      .Op("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::Clear() {
  head_ = 0;
  count_ = 0;
}

void TrailRenderer::OnCreate() {
  // A trail copied from a template or a pooled object starts where the object is, not where
  // the original was.
  Clear();
}

void TrailRenderer::Add(Vec2 p, double t) {
  ring_[head_] = {p, t};
  head_ = (head_ + 1) % kMaxPoints;
  if (count_ < kMaxPoints) ++count_;
}

void TrailRenderer::OnLateUpdate() {
  if (!emitting) return;
  const Vec2 p = transform().position().xy();
  const double now = world().time();
  if (count_ > 0) {
    // The newest point sits one slot behind head_; adding kMaxPoints first keeps the index from
    // going negative, so head_ 0 gives slot 63.
    const Point& last = ring_[(head_ + kMaxPoints - 1) % kMaxPoints];
    if (Vec2::Distance(last.position, p) < minVertexDistance) return;
  }
  Add(p, now);
}

int TrailRenderer::CollectPoints(Point* out, double now) const {
  int n = 0;
  // Counting down from count_ starts at the oldest point: head_ 5 with count_ 3 reads slots 2, 3,
  // 4.
  for (int i = count_; i > 0; --i) {
    const Point& pt = ring_[(head_ + kMaxPoints - i) % kMaxPoints];
    if (now - pt.time <= time) out[n++] = pt;
  }
  if (emitting) {
    const Vec2 p = transform().position().xy();
    // Joins the ribbon to the object between recorded points, unless that would add a segment of
    // almost no length.
    if (n == 0 || Vec2::Distance(out[n - 1].position, p) > 1e-5f) out[n++] = {p, now};
  }
  return n;
}

}  // namespace cc
