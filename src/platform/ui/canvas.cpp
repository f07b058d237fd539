/*
 * Works out how many screen pixels a reference pixel covers and places the root canvas
 * accordingly. Nested canvases take the scale of the outermost one and leave their own transform
 * alone. The canvas is registered with the UiSystem from OnCreate to OnDestroy, and both tolerate
 * a world without that system.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace cc {

CC_COMPONENT(Canvas) {
  r.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .EnumField("screenMatchMode", &Canvas::screenMatchMode,
                 {{"MatchWidthOrHeight", 0}, {"Expand", 1}})
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

Canvas::~Canvas() = default;

Vec2 Canvas::screenSize() const {
  if (const UiSystem* ui = world().findSystem<UiSystem>()) return ui->screenSize();
  return {1920, 1080};
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

// Walks to the top without stopping, so the outermost canvas wins.
Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
  const Vec2 s = screenSize();
  // Guards the divisions and logarithms below, and keeps size() from dividing by zero.
  if (s.x <= 0 || s.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (screenMatchMode == ScreenMatchMode::Expand)
    return std::min(s.x / referenceResolution.x, s.y / referenceResolution.y);
  // A 3840×1080 screen against 1920×1080 gives logs 1 and 0; a match of 0.5 yields 2^0.5, about
  // 1.41, where a plain average would give 1.5.
  const float lw = std::log2(s.x / referenceResolution.x);
  const float lh = std::log2(s.y / referenceResolution.y);
  return std::exp2(mathf::LerpUnclamped(lw, lh, mathf::Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const {
  const float s = scaleFactor();
  const Vec2 screen = screenSize();
  return {screen.x / s, screen.y / s};
}

void Canvas::Fit() {
  if (!isRootCanvas()) return;
  Transform& t = transform();
  const Vec2 screen = screenSize();
  const float s = scaleFactor();
  Vec3 parentScale{1, 1, 1};
  if (Transform* p = t.parent()) parentScale = p->lossyScale();
  const float psx = parentScale.x != 0 ? parentScale.x : 1;
  const float psy = parentScale.y != 0 ? parentScale.y : 1;
  t.localRotation = 0;
  // Divides out the parent's scale: with s 1.5 under a parent scaled by 2, the local scale is
  // 0.75. A zero parent scale counts as 1.
  t.localScale = {s / psx, s / psy, 1};
  const Vec3 at{screen.x / 2, screen.y / 2, t.position().z};
  if (!(t.position() == at)) t.SetPosition(at);
  if (auto* rt = GetComponent<RectTransform>()) {
    rt->pivot = {0.5f, 0.5f};
    // In reference pixels, since the transform already carries the scale.
    rt->sizeDelta = size();
  }
}

void Canvas::OnCreate() {
  if (UiSystem* ui = world().findSystem<UiSystem>()) ui->Register(*this);
  Fit();
}

void Canvas::OnDestroy() {
  if (UiSystem* ui = world().findSystem<UiSystem>()) ui->Unregister(*this);
}

}  // namespace cc
