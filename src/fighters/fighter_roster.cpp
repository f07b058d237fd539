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

// The objects on g and below it that carry a collider, shown or hidden (a part shown later in
// the frame is found by the scans after it).
void CollectColliderParts(const GameObject& g, std::vector<const GameObject*>& out) {
  for (const auto& c : g.components())
    if (ComponentAs<Collider2D>(c.get())) {
      out.push_back(&g);
      break;
    }
  for (const Transform* child : g.transform().children())
    CollectColliderParts(child->gameObject(), out);
}

}  // namespace

FighterRoster::FighterRoster(World& world) : world_(world) {}

FighterRoster& FighterRoster::Install(World& world) {
  if (FighterRoster* r = world.findSystem<FighterRoster>()) return *r;
  FighterRoster& r = world.AddSystem(std::make_unique<FighterRoster>(world));
  // Fighters made before the roster join now; later ones add themselves as they are made.
  for (Component* c : world.liveComponents())
    if (auto* f = ComponentAs<DinoControl>(c)) r.Add(*f);
  return r;
}

void FighterRoster::Add(DinoControl& fighter) {
  if (std::find(fighters_.begin(), fighters_.end(), &fighter) != fighters_.end()) return;
  fighters_.push_back(&fighter);
  stale_ = true;
  partsKept_ = false;
}

void FighterRoster::Remove(DinoControl& fighter) {
  fighters_.erase(std::remove(fighters_.begin(), fighters_.end(), &fighter), fighters_.end());
  stale_ = true;
  partsKept_ = false;
}

void FighterRoster::CollectParts() {
  parts_.clear();
  partsEnd_.clear();
  for (const DinoControl* f : fighters_) {
    CollectColliderParts(f->gameObject(), parts_);
    partsEnd_.push_back(parts_.size());
  }
  partsVersion_ = world_.liveComponentsVersion();
  partsKept_ = true;
}

void FighterRoster::Gather() {
  // Parts come and go only as components are made or destroyed; their layers are read afresh.
  if (!partsKept_ || partsVersion_ != world_.liveComponentsVersion()) CollectParts();
  sole_.fill(nullptr);
  shared_ = 0;
  size_t part = 0;
  for (size_t i = 0; i < fighters_.size(); ++i) {
    LayerMask layers;
    for (; part < partsEnd_[i]; ++part) layers.Add(parts_[part]->layer);
    const GameObject* owner = &fighters_[i]->gameObject();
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
  if (stale_ || partsVersion_ != world_.liveComponentsVersion()) Gather();
  if (mask.bits & shared_) return false;
  for (uint32_t bits = mask.bits; bits; bits &= bits - 1) {
    const GameObject* owner = sole_[std::countr_zero(bits)];
    if (owner && owner != only) return false;
  }
  return true;
}

}  // namespace cc
