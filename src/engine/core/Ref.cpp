/*
 * Gives every `Object` a handle of slot index and generation, taken on construction and given up
 * on destruction. Freed slots are reused, and the generation tells a new occupant from the old
 * one.
 */
#include "engine/core/Ref.h"

#include <cassert>

namespace pd {

Object::Object() : id_(HandleTable::add(this)) {}
Object::~Object() { HandleTable::remove(id_); }

std::vector<HandleTable::Slot>& HandleTable::slots() {
  static std::vector<Slot> s(1);  // slot 0 stays unused so a zero handle never matches
  return s;
}
std::vector<uint32_t>& HandleTable::freeList() {
  static std::vector<uint32_t> f;
  return f;
}

HandleId HandleTable::add(Object* object) {
  auto& s = slots();
  auto& f = freeList();
  uint32_t index;
  if (!f.empty()) {
    index = f.back();
    f.pop_back();
  } else {
    index = uint32_t(s.size());
    s.emplace_back();
  }
  s[index].object = object;
  return {index, s[index].generation};
}

void HandleTable::remove(HandleId id) {
  auto& s = slots();
  assert(id.index < s.size() && s[id.index].generation == id.generation);
  Slot& slot = s[id.index];
  slot.object = nullptr;
  // Outdates handles still held to this slot; on wrap-around the count skips 0.
  if (++slot.generation == 0) slot.generation = 1;
  freeList().push_back(id.index);
}

// With 5 slots and 2 free, 5 - 1 - 2 = 2 objects live; the 1 is the reserved slot 0.
size_t HandleTable::liveCount() { return slots().size() - 1 - freeList().size(); }

}  // namespace pd
