#include "fighters/shock_wave.h"

#include <string>

#include "platform/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

void ShockWave::OnStart() {
  // A ring already growing was zeroed by StartEffect; zeroing it again would restart it.
  if (!started_) transform().localScale = {0, 0, 0};
}

void ShockWave::StartEffect() {
  // The spawning hit runs before the copy's first tick, and the first step is due in this very
  // frame: the ring must start from nothing here, not at the template's scale.
  started_ = true;
  fade = 1;
  transform().localScale = {0, 0, 0};
  if (!(enlargeSpeed > 0)) {
    // A ring that cannot grow would step forever and never be removed.
    Log::Error("ShockWave on '" + gameObject().name + "': enlargeSpeed " +
               std::to_string(enlargeSpeed) + " is not positive; using 0.1");
    enlargeSpeed = 0.1f;
  }
  fadeStep = 1 / (maxSize / enlargeSpeed);
  InvokeRepeating("Effect", 0, 0.01f);
}

void ShockWave::Effect() {
  fade -= fadeStep;
  const float s = transform().localScale.x;
  if (s < maxSize) {
    transform().localScale = {s + enlargeSpeed, s + enlargeSpeed, 0};
    if (SpriteRenderer* r = spriteren.get()) r->color = {1, 1, 1, fade};
  } else {
    CancelInvoke("Effect");
    if (model_.valid())
      gameObject().SetActive(false);  // waits under its parent for the next hit
    else
      world().Destroy(&gameObject());
  }
}

void ShockWave::Spawn(const GameObject& model, const Transform& at, Transform* parent,
                      float maxSize) {
  ShockWave* wave = nullptr;
  if (parent)
    for (Transform* child : parent->children()) {
      GameObject& g = child->gameObject();
      if (g.activeSelf()) continue;
      ShockWave* idle = g.GetComponent<ShockWave>();
      if (idle && idle->model_ == model.id()) {
        wave = idle;
        break;
      }
    }
  if (wave) {
    Transform& t = wave->transform();
    t.SetPosition(at.position());
    t.SetRotation(at.rotation());
    wave->gameObject().SetActive(true);
  } else {
    GameObject* ring = model.world().Instantiate(model, at.position(), at.rotation(), parent);
    wave = ring->GetComponent<ShockWave>();
    if (!wave) return;
    wave->model_ = model.id();
  }
  wave->maxSize = maxSize;
  wave->StartEffect();
}

template <>
void PrivateRegistration<ShockWave>::Register(TypeBuilder<ShockWave>& r) {
  r.Field("maxSize", &ShockWave::maxSize)
      .Field("enlargeSpeed", &ShockWave::enlargeSpeed)
      .Field("spriteren", &ShockWave::spriteren)
      .Op("StartEffect", &ShockWave::StartEffect)
      .Op("Effect", &ShockWave::Effect);
}

CC_COMPONENT(ShockWave) {
  PrivateRegistration<ShockWave>::Register(r);
}

}  // namespace cc
