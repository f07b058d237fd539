/*
 * Turns the local poses of a parent chain into world poses and back. World values are not stored:
 * each query walks parent_ towards the root, so a changed local field shows in all descendants at
 * their next read. x and y pass through affine matrices, while z is a plain sum along the chain.
 * SetParent edits both sides of the link, restores the world pose if asked, then refreshes the
 * object's active state.
 */
#include "platform/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/type_registry.h"

namespace cc {

CC_COMPONENT(Transform) {
  r.Field("localPosition", &Transform::localPosition)
      .Field("localRotation", &Transform::localRotation)
      .Field("localScale", &Transform::localScale);
}

// The right-hand matrix acts first, so parent * child takes child space to parent space. A shift
// by 5 times a scale of 2 sends x = 1 to 7; swapped, it would give 12.
Transform::Affine Transform::Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Transform::Affine Transform::Affine::Inverse() const {
  float det = a * d - b * c;
  // A zero scale on either axis has no inverse; the identity returned here makes callers take the
  // world point as the local one.
  if (det == 0) return {};
  float inv = 1.f / det;
  Affine r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  // The shift is undone after the 2x2 part: with scale 2 and tx 6, r.a is 0.5 and r.tx is -3, so
  // 10 maps back to 2.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Transform::Affine Transform::localMatrix() const {
  const uint32_t key = mathf::Bits(localRotation);
  // The initial key 0 is the bit pattern of angle 0 and matches the initial cosine 1 and sine 0,
  // so an unrotated part computes no trigonometry.
  if (key != trigKey_) {
    const float rad = localRotation * mathf::kDeg2Rad;
    cos_ = std::cos(rad);
    sin_ = std::sin(rad);
    trigKey_ = key;
  }
  const float cs = cos_, sn = sin_;
  // Scale first, then rotate, then translate.
  return {cs * localScale.x, sn * localScale.x, -sn * localScale.y,
          cs * localScale.y, localPosition.x,   localPosition.y};
}

Transform::Affine Transform::localToWorld() const {
  Affine m = localMatrix();
  // Ancestors multiply from the left, nearest first; the other order would apply the root's pose
  // before the parent's.
  for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition;
  Vec2 p = parent_->localToWorld().Apply(localPosition.xy());
  float z = localPosition.z;
  // Scale and rotation leave z alone: a local z of 1 under parents at 2 and 3 gives 6.
  for (const Transform* t = parent_; t; t = t->parent_) z += t->localPosition.z;
  return {p.x, p.y, z};
}

void Transform::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  Vec2 local = parent_->localToWorld().Inverse().Apply(world.xy());
  float z = world.z;
  for (const Transform* t = parent_; t; t = t->parent_) z -= t->localPosition.z;
  localPosition = {local.x, local.y, z};
}

float Transform::rotation() const {
  // A mirrored parent reverses the sense of its children's rotation.
  float r = localRotation;
  for (const Transform* p = parent_; p; p = p->parent_) {
    // Two negative axes cancel out and count as unmirrored. With one negative axis, a local 30
    // under a parent at 10 gives 10 - 30 = -20. The sum is not wrapped into one turn.
    bool mirrored = (p->localScale.x < 0) != (p->localScale.y < 0);
    r = p->localRotation + (mirrored ? -r : r);
  }
  return r;
}

// Solves rotation() for the local angle. Every mirrored ancestor flips its sign, so only their
// parity matters: for world -20 under a mirrored parent at 10, the local angle is 10 + 20 = 30.
void Transform::SetRotation(float worldDegrees) {
  float parentRot = parent_ ? parent_->rotation() : 0;
  bool mirrored = false;
  for (const Transform* p = parent_; p; p = p->parent_)
    mirrored ^= (p->localScale.x < 0) != (p->localScale.y < 0);
  localRotation = mirrored ? parentRot - worldDegrees : worldDegrees - parentRot;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  for (const Transform* p = parent_; p; p = p->parent_)
    s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  return s;
}

Vec2 Transform::TransformPoint(Vec2 local) const {
  return localToWorld().Apply(local);
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  return localToWorld().Inverse().Apply(world);
}

// Mirroring can change the angle but does not flip the vector itself, so right() and up() keep
// unit length under any scale.
Vec2 Transform::TransformDirection(Vec2 local) const {
  float rad = rotation() * mathf::kDeg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  return {cs * local.x - sn * local.y, sn * local.x + cs * local.y};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose is computed through parent_, so it must be read before the link changes.
  Vec3 worldPos = position();
  float worldRot = rotation();
  Vec3 worldScale = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Scale can come last because the object's own position and rotation do not depend on it. A
    // world scale of 2 under a parent scale of 4 becomes 0.5; a zero parent axis gives 0 instead
    // of a division by zero.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                  ps.z != 0 ? worldScale.z / ps.z : 0};
  }
  // Needed even when the pose is not kept, since the new parent may be inactive; a root counts as
  // having an active parent.
  gameObject().RefreshActive(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts are skipped, so "Body//Neck" and "Body/Neck" find the same object.
    if (part.empty() || part == ".") continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject().name == part) {
        // The first child of that name wins, and the search does not come back to try a later
        // sibling if the rest of the path fails.
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace cc
