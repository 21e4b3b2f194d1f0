#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace pd {

/// Index plus generation: a handle that reads empty once its target is gone, also after the slot is reused.
struct HandleId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const HandleId&) const = default;
};

/// Base of everything a handle can name (scene objects and components).
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  /// This object's handle; stays valid until the destructor runs.
  HandleId handleId() const { return id_; }

 private:
  HandleId id_;
};

/// The process-wide slot table behind every handle. Frame-thread only.
class HandleTable {
 public:
  static HandleId add(Object* object);
  static void remove(HandleId id);
  static Object* lookup(HandleId id) {
    auto& s = slots();
    if (id.index >= s.size()) return nullptr;
    const Slot& slot = s[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  /// Number of live objects (for leak checks in tests).
  static size_t liveCount();

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& slots();
  static std::vector<uint32_t>& freeList();
};

/// A handle to an object or component of type T kept across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* target) : id_(target ? target->handleId() : HandleId{}) {}
  Ref(const T& target) : id_(target.handleId()) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  /// The target, or nullptr once it has been destroyed.
  T* get() const {
    Object* o = HandleTable::lookup(id_);
    if constexpr (std::is_same_v<T, Object>) return o;
    else return o ? dynamic_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  HandleId id() const { return id_; }
  /// The same handle viewed as another type; empty when the target is not a U.
  template <class U> Ref<U> as() const { return Ref<U>::fromId(get() && dynamic_cast<U*>(get()) ? id_ : HandleId{}); }
  static Ref fromId(HandleId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

 private:
  HandleId id_;
};

}  // namespace pd

template <class T>
struct std::hash<pd::Ref<T>> {
  size_t operator()(const pd::Ref<T>& r) const noexcept {
    return (size_t(r.id().index) << 32) ^ r.id().generation;
  }
};
