/*
 * Connects routines to the scheduler and to each other: a wait hands its handle to the scheduler,
 * and awaiting a routine runs it as a child.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <exception>

namespace pd {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  // Resumes the waiting parent directly; a root routine has none, so control returns to whoever
  // resumed it.
  if (auto c = h.promise().continuation) return c;
  return std::noop_coroutine();
}

// The routine still reaches its final suspend after the log line, so a waiting parent carries on.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    log::error("routine ended by an exception: {}", e.what());
  } catch (...) {
    log::error("routine ended by an unknown exception");
  }
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
  auto& p = handle_.promise();
  // Set before the child first runs, since its own waits go through this scheduler.
  p.scheduler = parent.promise().scheduler;
  p.rootId = parent.promise().rootId;
  p.continuation = parent;
  return handle_;
}

void WaitSeconds::await_suspend(Routine::Handle h) const { h.promise().scheduler->waitGame(h, seconds); }
void WaitRealSeconds::await_suspend(Routine::Handle h) const { h.promise().scheduler->waitReal(h, seconds); }
void WaitNextFrame::await_suspend(Routine::Handle h) const { h.promise().scheduler->waitFrame(h); }
void WaitUntil::await_suspend(Routine::Handle h) const { h.promise().scheduler->waitCondition(h, condition); }

}  // namespace pd
