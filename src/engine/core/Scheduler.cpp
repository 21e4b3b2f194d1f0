/*
 * Runs coroutines and delayed calls against two clocks, game time and real time. Routine state is
 * held by id in one map, while the heaps and lists hold bare ids, so stopping or cancelling just
 * removes the map entry and the leftover id finds nothing when its turn comes. A wait stores the
 * innermost handle as the entry's leaf and queues the root's id; update() later takes that id and
 * resume() continues the leaf.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>

namespace pd {
namespace {
// Clocks are sums of float steps; a wait due "now" must not slip a frame by a rounding error.
constexpr double kEpsilon = 1e-9;
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
  for (auto& [id, e] : routines_)
    if (e.root) e.root.destroy();
  routines_.clear();
  calls_.clear();
  byOwner_.clear();
  gameHeap_ = {};
  realHeap_ = {};
  callHeap_ = {};
  nextFrame_.clear();
  conditions_.clear();
}

// The entry must be in routines_ before the first resume, because a wait reached during it looks
// the root id up with at(), which throws when the id is absent. An invalid routine, or one that
// ends or is stopped during that first run, yields 0.
uint64_t Scheduler::start(HandleId owner, Routine routine) {
  if (!routine.valid()) return 0;
  uint64_t id = nextId_++;
  Routine::Handle h = routine.release();
  h.promise().scheduler = this;
  h.promise().rootId = id;
  routines_[id] = RoutineEntry{h, h, owner, {}, false};
  byOwner_[owner.index].push_back(id);
  resume(id);
  return routines_.count(id) ? id : 0;
}

void Scheduler::resume(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  // Saved and restored because resumes nest: a routine may start another one while it runs.
  uint64_t outer = running_;
  running_ = id;
  Routine::Handle leaf = it->second.leaf;
  leaf.resume();
  running_ = outer;
  it = routines_.find(id);
  if (it == routines_.end()) return;
  if (it->second.stopRequested || it->second.root.done()) destroyEntry(id);
}

void Scheduler::destroyEntry(uint64_t id) {
  auto it = routines_.find(id);
  if (it == routines_.end()) return;
  if (running_ == id) {  // stopped from inside itself: finish unwinding first
    it->second.stopRequested = true;
    return;
  }
  // The maps are cleaned before the frame is destroyed, so a local's destructor that calls back
  // into the scheduler no longer finds this id.
  Routine::Handle root = it->second.root;
  auto& owned = byOwner_[it->second.owner.index];
  owned.erase(std::remove(owned.begin(), owned.end(), id), owned.end());
  if (owned.empty()) byOwner_.erase(it->second.owner.index);
  routines_.erase(it);
  root.destroy();  // destroys awaited children too: they live in the parent's frame
}

void Scheduler::stop(uint64_t id) { destroyEntry(id); }

void Scheduler::stopAll(HandleId owner) {
  auto it = byOwner_.find(owner.index);
  if (it == byOwner_.end()) return;
  // destroyEntry() edits this very list and erases it once empty, so the loop walks a copy. The
  // list is keyed by slot index alone; comparing the whole handle below spares routines of another
  // owner with the same index.
  std::vector<uint64_t> ids = it->second;
  for (uint64_t id : ids) {
    auto r = routines_.find(id);
    if (r != routines_.end() && r->second.owner == owner) destroyEntry(id);
  }
}

void Scheduler::invoke(HandleId owner, const std::string& op, double delay) {
  uint64_t id = nextId_++;
  calls_[id] = Call{owner, op, {}};
  callHeap_.push({gameTime_ + std::max(0.0, delay), seq_++, id});
}

void Scheduler::after(double delay, HandleId owner, std::function<void()> fn) {
  uint64_t id = nextId_++;
  calls_[id] = Call{owner, {}, std::move(fn)};
  callHeap_.push({gameTime_ + std::max(0.0, delay), seq_++, id});
}

// Engine timers, which have fn set, are spared even when op is empty.
void Scheduler::cancelInvoke(HandleId owner, const std::string& op) {
  std::erase_if(calls_, [&](auto& kv) { return kv.second.owner == owner && !kv.second.fn && (op.empty() || kv.second.op == op); });
}

bool Scheduler::isInvoking(HandleId owner, const std::string& op) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](auto& kv) { return kv.second.owner == owner && !kv.second.fn && kv.second.op == op; });
}

void Scheduler::waitGame(Routine::Handle leaf, double s) {
  auto& e = routines_.at(leaf.promise().rootId);
  e.leaf = leaf;
  gameHeap_.push({gameTime_ + s, seq_++, leaf.promise().rootId});
}

void Scheduler::waitReal(Routine::Handle leaf, double s) {
  auto& e = routines_.at(leaf.promise().rootId);
  e.leaf = leaf;
  realHeap_.push({realTime_ + s, seq_++, leaf.promise().rootId});
}

void Scheduler::waitFrame(Routine::Handle leaf) {
  auto& e = routines_.at(leaf.promise().rootId);
  e.leaf = leaf;
  nextFrame_.push_back(leaf.promise().rootId);
}

void Scheduler::waitCondition(Routine::Handle leaf, std::function<bool()> condition) {
  auto& e = routines_.at(leaf.promise().rootId);
  e.leaf = leaf;
  e.condition = std::move(condition);
  conditions_.push_back(leaf.promise().rootId);
}

void Scheduler::fireCall(uint64_t id) {
  auto it = calls_.find(id);
  if (it == calls_.end()) return;  // cancelled
  // Moved out and erased before it runs, so the call may queue or cancel others, and isInvoking()
  // no longer reports it.
  Call call = std::move(it->second);
  calls_.erase(it);
  Object* target = HandleTable::lookup(call.owner);
  if (call.fn) {
    if (target || call.owner.generation == 0) call.fn();
    return;
  }
  if (auto* c = dynamic_cast<Component*>(target)) {
    if (!c->call(call.op)) log::warn("delayed call: no operation \"{}\"", call.op);
  }
}

void Scheduler::drain(Heap& heap, double now, uint64_t seqLimit, bool calls) {
  // With seq_ at 5 when update() starts, a zero wait made meanwhile gets seq 5 and fails 5 < 5, so
  // it stays queued until the next update.
  while (!heap.empty() && heap.top().due <= now + kEpsilon && heap.top().seq < seqLimit) {
    uint64_t id = heap.top().id;
    heap.pop();
    if (calls) fireCall(id);
    else resume(id);
  }
}

void Scheduler::update(double gameTime, double realTime) {
  setClocks(gameTime, realTime);
  // Work queued while this update runs waits for the next one, so `seconds(0)` in a loop cannot spin.
  const uint64_t seqLimit = seq_;
  std::vector<uint64_t> frame;
  frame.swap(nextFrame_);
  for (uint64_t id : frame) resume(id);
  drain(gameHeap_, gameTime, seqLimit, false);
  drain(realHeap_, realTime, seqLimit, false);
  drain(callHeap_, gameTime, seqLimit, true);
  std::vector<uint64_t> waiting;
  // Swapped after the drains, so a condition registered by them is tested in this update; one
  // registered while the loop below runs waits for the next.
  waiting.swap(conditions_);
  for (uint64_t id : waiting) {
    auto it = routines_.find(id);
    if (it == routines_.end()) continue;
    auto condition = it->second.condition;
    if (condition && condition()) {
      it->second.condition = nullptr;
      resume(id);
    } else {
      conditions_.push_back(id);
    }
  }
}

}  // namespace pd
