/*
 * Ties a component to its object and hands its timer and routine requests to the world. Attach has
 * to come first, since the other methods read the owner or the type it sets. A timer is asked for
 * by name: the name is looked up among the type's registered operations, and the world then works
 * with the component and the operation found.
 */
#include "platform/component.h"

#include "platform/log.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace cc {

Transform& Component::transform() const {
  return owner_->transform();
}
World& Component::world() const {
  return owner_->world();
}

void Component::Attach(GameObject& owner, const TypeInfo* type) {
  owner_ = &owner;
  owner.world().handles().Add(*this);
  type_ = type;
  lineage_ = type ? &type->lineage() : nullptr;
  // With no registered type to tell which hooks matter, all the bits are set so that no hook is
  // ruled out.
  frameHooks_ = type ? type->frameHooks() : static_cast<uint8_t>(kEveryFrameHook);
}

bool Component::isActiveAndEnabled() const {
  return enabled && !destroying_ && owner_->activeInHierarchy();
}

namespace {
// Null, after a log line, also for an operation that takes an argument, as a timer has no value to
// pass.
const OperationInfo* TimerOp(const Component& c, std::string_view name) {
  const OperationInfo* op = c.type().FindOperation(name);
  if (!op) {
    Log::Error("content error: " + c.type().name() + " has no operation " + std::string(name) +
               " to call by name (object " + c.gameObject().name + ")");
  } else if (op->arg != ArgKind::None) {
    Log::Error("content error: " + c.type().name() + "." + std::string(name) +
               " takes an argument and cannot be called by a timer");
    op = nullptr;
  }
  return op;
}
}  // namespace

void Component::Invoke(std::string_view operation, float delay) {
  if (const OperationInfo* op = TimerOp(*this, operation))
    world().ScheduleTimer(*this, *op, delay, 0);
}

void Component::InvokeRepeating(std::string_view operation, float first, float period) {
  // A period of zero or below, say -1, becomes 0, which is what Invoke passes for a single call.
  if (const OperationInfo* op = TimerOp(*this, operation))
    world().ScheduleTimer(*this, *op, first, period > 0 ? period : 0);
}

void Component::CancelInvoke(std::string_view operation) {
  // An unknown name must stop here: a null operation would cancel every timer of the component.
  if (const OperationInfo* op = type().FindOperation(operation)) world().CancelTimers(*this, op);
}

void Component::CancelInvoke() {
  world().CancelTimers(*this, nullptr);
}

bool Component::IsInvoking(std::string_view operation) const {
  const OperationInfo* op = type().FindOperation(operation);
  return op && world().HasTimer(*this, op);
}

bool Component::IsInvoking() const {
  return world().HasTimer(*this, nullptr);
}

void Component::WaitFrames(int frames, std::function<void()> fn) {
  world().AddRoutine(*this, frames, std::move(fn));
}

}  // namespace cc
