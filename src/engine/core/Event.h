#pragma once
#include "engine/core/FieldTraitsFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace pd {

class SceneObject;

/// One authored binding of an interface event: call `op` on `target` (on its component of type
/// `component`, or on every component there that has the operation), with `arg` when one is authored.
struct EventBinding {
  Ref<SceneObject> target;
  std::string component;  ///< optional type name
  std::string op;
  Arg arg;                ///< empty: the event's own value (a slider's new value), if any
  bool hasArg = false;
};

/// An interface event (a button's click, a slider's change): authored bindings plus listeners added in
/// code. Listeners can all be removed; authored bindings stay, as a scene editor's would.
class Event {
 public:
  using Listener = std::function<void(const Arg&)>;
  /// Adds a listener called with the event's value.
  void addListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void addListener(std::function<void()> fn) {
    listeners_.push_back([fn = std::move(fn)](const Arg&) { fn(); });
  }
  /// Removes every listener added in code.
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  /// Calls the bindings in order, then the listeners.
  void invoke(const Arg& value = {});

  std::vector<EventBinding> bindings;

 private:
  std::vector<Listener> listeners_;
};

/// Scene files author an event as an array of {"target": path, "op": name, "arg": value, "component": type}.
template <>
struct FieldTraits<Event> {
  static constexpr const char* kind = "event";
  static bool read(const json& j, Event* out, FieldContext& ctx);
  static void write(const Event& e, json& out);
  static void remap(Event& e, const RemapFn& fn);
};

}  // namespace pd
