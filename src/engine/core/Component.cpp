/*
 * Passes a component's requests on to its surroundings: enabling goes to the world, routines and
 * delayed calls to the world's scheduler, and operations to the registered type. Scheduled work is
 * filed under the component's handle id. Stopping, delaying and cancelling go through the object's
 * world, so they need a component that is attached.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace pd {

Component::~Component() = default;

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an object there is no world to notify; the flag is simply kept.
  if (object_) object_->world().refreshComponent(*this);
}

uint64_t Component::startRoutine(Routine routine) {
  // An unattached component can end up here too, hence the "?" in place of a path.
  if (!live_) {
    log::warn("{}: routine not started, {} is not active", type().name, object_ ? object_->path() : "?");
    return 0;
  }
  return object_->world().scheduler().start(handleId(), std::move(routine));
}

void Component::stopRoutine(uint64_t id) { object_->world().scheduler().stop(id); }
void Component::stopAllRoutines() { object_->world().scheduler().stopAll(handleId()); }

void Component::invoke(const std::string& op, float delay) {
  // Checked now, so that a misspelt name is logged at the call and not after the delay.
  if (!type().op(op)) {
    log::warn("{}: no operation \"{}\" to call later", type().name, op);
    return;
  }
  object_->world().scheduler().invoke(handleId(), op, delay);
}

void Component::cancelInvoke(const std::string& op) { object_->world().scheduler().cancelInvoke(handleId(), op); }
bool Component::isInvoking(const std::string& op) const { return object_->world().scheduler().isInvoking(handleId(), op); }

bool Component::call(const std::string& name, const Arg& arg) {
  const OpDesc* op = type().op(name);
  if (!op) return false;
  auto a = coerceArg(arg, op->arg);
  if (!a) {
    log::warn("{}.{}: argument {} does not fit", type().name, name, formatArg(arg));
    // True means the operation exists, not that it ran; the misfit has already been logged.
    return true;
  }
  op->call(*this, *a);
  return true;
}

}  // namespace pd
