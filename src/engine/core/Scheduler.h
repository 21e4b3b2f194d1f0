#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

namespace pd {

class Component;

/// Runs routines, delayed calls by name and engine timers. Sleeping work sits in time-ordered queues and
/// costs nothing per frame until it is due; only `until` conditions are checked every frame.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Takes ownership of a routine and runs it to its first wait. Returns its id (0 if it ended at once).
  uint64_t start(HandleId owner, Routine routine);
  void stop(uint64_t id);
  /// Stops every routine of an owner.
  void stopAll(HandleId owner);
  /// Calls a registered operation of the owner component after `delay` seconds of game time.
  void invoke(HandleId owner, const std::string& op, double delay);
  void cancelInvoke(HandleId owner, const std::string& op);  // empty op: all of the owner's
  bool isInvoking(HandleId owner, const std::string& op) const;
  /// An engine timer on game time (delayed destruction); runs unless its owner handle went stale.
  void after(double delay, HandleId owner, std::function<void()> fn);

  /// Resumes whatever is due at the current clocks. Called once per frame by the engine.
  void update(double gameTime, double realTime);
  /// Current clocks, read by waits registered between updates.
  void setClocks(double gameTime, double realTime) {
    gameTime_ = gameTime;
    realTime_ = realTime;
  }
  size_t routineCount() const { return routines_.size(); }
  /// Drops everything (engine shutdown).
  void clear();

  // Called by the awaitables of Routine.h.
  void waitGame(Routine::Handle leaf, double seconds);
  void waitReal(Routine::Handle leaf, double seconds);
  void waitFrame(Routine::Handle leaf);
  void waitCondition(Routine::Handle leaf, std::function<bool()> condition);

 private:
  struct RoutineEntry {
    Routine::Handle root;
    Routine::Handle leaf;
    HandleId owner;
    std::function<bool()> condition;
    bool stopRequested = false;
  };
  struct Timed {
    double due;
    uint64_t seq;
    uint64_t id;
    bool operator>(const Timed& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct Call {
    HandleId owner;
    std::string op;
    std::function<void()> fn;  // engine timers
  };
  using Heap = std::priority_queue<Timed, std::vector<Timed>, std::greater<>>;

  void resume(uint64_t id);
  void destroyEntry(uint64_t id);
  void fireCall(uint64_t id);
  void drain(Heap& heap, double now, uint64_t seqLimit, bool calls);

  std::unordered_map<uint64_t, RoutineEntry> routines_;
  std::unordered_map<uint64_t, Call> calls_;
  std::unordered_map<uint64_t, std::vector<uint64_t>> byOwner_;  // owner index -> routine ids
  Heap gameHeap_, realHeap_, callHeap_;
  std::vector<uint64_t> nextFrame_, conditions_;
  uint64_t nextId_ = 1;
  uint64_t seq_ = 0;
  uint64_t running_ = 0;
  double gameTime_ = 0, realTime_ = 0;
};

}  // namespace pd
