#include "fighters/fighter_roster.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "fighters/dino_control.h"
#include "platform/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/transform.h"
#include "platform/world.h"

namespace cc {

namespace {

// The layers of the colliders on g and below it, shown or hidden: a part shown later in the
// frame is found by the scans after it. Walked by hand, as this runs for every fighter each
// frame.
void AddColliderLayers(const GameObject& g, LayerMask& layers) {
  for (const auto& c : g.components())
    if (ComponentAs<Collider2D>(c.get())) layers.Add(g.layer);
  for (const Transform* child : g.transform().children())
    AddColliderLayers(child->gameObject(), layers);
}

}  // namespace

FighterRoster& FighterRoster::Install(World& world) {
  if (FighterRoster* r = world.findSystem<FighterRoster>()) return *r;
  FighterRoster& r = world.AddSystem(std::make_unique<FighterRoster>());
  // Fighters made before the roster join now; later ones add themselves as they are made.
  for (Component* c : world.liveComponents())
    if (auto* f = ComponentAs<DinoControl>(c)) r.Add(*f);
  return r;
}

void FighterRoster::Add(DinoControl& fighter) {
  if (std::find(fighters_.begin(), fighters_.end(), &fighter) != fighters_.end()) return;
  fighters_.push_back(&fighter);
  stale_ = true;
}

void FighterRoster::Remove(DinoControl& fighter) {
  fighters_.erase(std::remove(fighters_.begin(), fighters_.end(), &fighter), fighters_.end());
  stale_ = true;
}

void FighterRoster::Gather() {
  sole_.fill(nullptr);
  shared_ = 0;
  for (const DinoControl* f : fighters_) {
    LayerMask layers;
    AddColliderLayers(f->gameObject(), layers);
    const GameObject* owner = &f->gameObject();
    for (uint32_t bits = layers.bits; bits; bits &= bits - 1) {
      const int layer = std::countr_zero(bits);
      if (!sole_[layer])
        sole_[layer] = owner;
      else if (sole_[layer] != owner)
        shared_ |= 1u << layer;
    }
  }
  stale_ = false;
}

bool FighterRoster::OnlyFighterOn(LayerMask mask, const GameObject* only) {
  if (stale_) Gather();
  if (mask.bits & shared_) return false;
  for (uint32_t bits = mask.bits; bits; bits &= bits - 1) {
    const GameObject* owner = sole_[std::countr_zero(bits)];
    if (owner && owner != only) return false;
  }
  return true;
}

}  // namespace cc
