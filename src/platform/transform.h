#pragma once
// Position, rotation and scale of an object relative to its parent. Rotation is in degrees,
// counter-clockwise about the screen axis; a negative x scale mirrors the subtree.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace cc {

class Transform final : public Component {
 public:
  Vec3 localPosition;
  float localRotation = 0;  // degrees
  Vec3 localScale{1, 1, 1};

  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world pose (as far as a 2D affine pose allows).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[i]; }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  Transform* root();
  // Descendant by slash path ("Body/Neck"); "" is this transform. Matches inactive ones too.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too

  Vec3 position() const;  // world
  void SetPosition(Vec3 world);
  float rotation() const;  // world, degrees
  void SetRotation(float worldDegrees);
  Vec3 lossyScale() const;  // product of scales up the chain
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  Vec2 TransformDirection(Vec2 local) const;  // rotation only
  Vec2 right() const { return TransformDirection({1, 0}); }
  Vec2 up() const { return TransformDirection({0, 1}); }

  // Local-to-world affine matrix: world = M * (x, y, 1).
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // [a c tx; b d ty]
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
  };
  Affine localToWorld() const;
  Affine localMatrix() const;

 private:
  friend class World;
  friend class GameObject;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // Cosine and sine of the rotation whose bits are trigKey_: a part's matrix is made many times
  // a frame (its drawing, its colliders, every descendant's pose) while it turns once at most,
  // and the trigonometry is most of a matrix. Keyed by the bits, so -0 keeps its own sine.
  mutable uint32_t trigKey_ = 0;
  mutable float cos_ = 1, sin_ = 0;
};

}  // namespace cc
