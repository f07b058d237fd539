#include "platform/object.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace cc {
namespace {

// The live worlds' handle tables by world slot. Slot 0 is never used, so a zero id names no
// world. Worlds are made and dropped on one thread at a time in practice; the lock only keeps
// the slot list itself sound.
constexpr size_t kMaxWorlds = 4096;
struct WorldSlot {
  HandleTable* table = nullptr;
  uint16_t generation = 1;
};
WorldSlot gWorlds[kMaxWorlds];
std::vector<uint16_t> gFreeWorlds;
uint16_t gNextWorld = 1;
std::mutex gWorldsLock;

}  // namespace

HandleTable::HandleTable() {
  std::lock_guard<std::mutex> lock(gWorldsLock);
  if (!gFreeWorlds.empty()) {
    world_ = gFreeWorlds.back();
    gFreeWorlds.pop_back();
  } else if (gNextWorld < kMaxWorlds) {
    world_ = gNextWorld++;
  } else {
    std::fprintf(stderr, "more than %zu worlds alive at once\n", kMaxWorlds - 1);
    std::abort();
  }
  gWorlds[world_].table = this;
  worldGeneration_ = gWorlds[world_].generation;
}

HandleTable::~HandleTable() {
  // Whatever is still registered outlives its world; its id must read empty from now on.
  for (Slot& s : slots_)
    if (s.object) s.object->id_ = {};
  std::lock_guard<std::mutex> lock(gWorldsLock);
  WorldSlot& w = gWorlds[world_];
  w.table = nullptr;
  if (++w.generation == 0) w.generation = 1;
  gFreeWorlds.push_back(world_);
}

void HandleTable::Add(Object& o) {
  if (o.id_.valid()) return;
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[index].object = &o;
  o.id_ = {index, slots_[index].generation, world_, worldGeneration_};
}

void HandleTable::Remove(ObjectId id) {
  Slot& s = slots_[id.index];
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;
  free_.push_back(id.index);
}

Object* HandleTable::Get(ObjectId id) const {
  if (id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

Object::~Object() {
  if (!id_.valid()) return;
  // Only the world that gave the id can hold it, and it is alive while its objects are.
  if (HandleTable* t = gWorlds[id_.world].table) t->Remove(id_);
}

Object* Object::Resolve(ObjectId id) {
  if (!id.valid() || id.world == 0 || id.world >= kMaxWorlds) return nullptr;
  const WorldSlot& w = gWorlds[id.world];
  if (!w.table || w.generation != id.worldGeneration) return nullptr;
  return w.table->Get(id);
}

}  // namespace cc
