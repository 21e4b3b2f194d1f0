#pragma once
#include <cassert>
#include <cstdint>
#include <vector>

namespace pd {

/// The live (enabled, on an active object) instances of a drawable component type, so the renderer visits
/// only those each frame. Components add themselves when enabled and remove themselves when disabled.
template <class T>
class LiveList {
 public:
  /// Adds an instance; it must not be in the list.
  void add(T* item, int32_t& slot) {
    assert(slot < 0 && "added twice");
    slot = int32_t(items_.size());
    items_.push_back(item);
    slots_.push_back(&slot);
  }
  /// Removes an instance if it is listed.
  void remove(int32_t& slot) {
    if (slot < 0) return;
    auto last = items_.size() - 1;
    items_[size_t(slot)] = items_[last];
    slots_[size_t(slot)] = slots_[last];
    *slots_[size_t(slot)] = slot;
    items_.pop_back();
    slots_.pop_back();
    slot = -1;
  }
  /// The listed instances, in no particular order.
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
  std::vector<int32_t*> slots_;
};

}  // namespace pd
