#pragma once
// A fading ribbon through the recent world positions of its object (a thrown projectile, a
// swinging tail). Points live in a fixed ring, so a trail never allocates while it runs.
#include <array>

#include "platform/component.h"
#include "platform/math.h"

namespace cc {

class TrailRenderer : public Component {
 public:
  float time = 0.5f;                // seconds a point stays in the ribbon
  float startWidth = 0.3f;          // world units at the object
  float endWidth = 0.f;             // world units at the oldest point
  Color color;                      // at the object; alpha falls to 0 at the tail
  bool emitting = true;             // off: no new points; the ribbon drains and vanishes
  float minVertexDistance = 0.05f;  // world units the object moves before a new point
  int sortingOrder = 0;             // among trails only (trails draw after sprites)

  static constexpr int kMaxPoints = 64;
  struct Point {
    Vec2 position;
    double time = 0;
  };

  void Clear();
  // Points younger than `time`, oldest first, plus the object's current position while
  // emitting; returns how many were written into out (at most kMaxPoints + 1).
  int CollectPoints(Point* out, double now) const;
  int pointCount() const { return count_; }

  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  void Add(Vec2 p, double t);
  std::array<Point, kMaxPoints> ring_{};
  int head_ = 0;  // next slot to write
  int count_ = 0;
};

}  // namespace cc
