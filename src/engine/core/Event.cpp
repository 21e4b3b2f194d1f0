/*
 * Delivers an event to its bindings and then its listeners, and converts the bindings to and from
 * JSON. Reading checks component types and operation names against the registry, so such mistakes
 * show up at load time. Delivery looks up targets and receivers afresh on each call, and one that
 * is gone is logged at debug level and passed over.
 */
#include "engine/core/Event.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <nlohmann/json.hpp>

namespace pd {

void Event::invoke(const Arg& value) {
  // Copy first: a handler may rebind this very event.
  std::vector<EventBinding> bound = bindings;
  std::vector<Listener> listeners = listeners_;
  for (auto& b : bound) {
    SceneObject* target = b.target.get();
    if (!target) {
      log::debug("event binding \"{}\": target is gone", b.op);
      continue;
    }
    // A stored argument wins over the caller's: a binding with arg 5 sends 5 even when the event
    // is invoked with 2.
    const Arg& arg = b.hasArg ? b.arg : value;
    // Without a component name the operation goes to the object as a message.
    if (b.component.empty()) {
      target->sendMessage(b.op, arg);
      continue;
    }
    bool reached = false;
    // Names are compared exactly, so a derived type does not match, and only the first component
    // of that type is called.
    for (auto& c : target->components())
      if (c->type().name == b.component) {
        reached = c->call(b.op, arg);
        break;
      }
    if (!reached) log::debug("event binding {}.{} on {}: no receiver", b.component, b.op, target->path());
  }
  // Listeners receive the caller's value, whatever arguments the bindings stored.
  for (auto& l : listeners) l(value);
}

static Arg argFromJson(const json& j) {
  if (j.is_boolean()) return Arg{j.get<bool>()};
  // Tested before is_number(), which is true for integers as well: 3 becomes an int, 3.0 a float.
  if (j.is_number_integer()) return Arg{j.get<int>()};
  if (j.is_number()) return Arg{j.get<float>()};
  if (j.is_string()) return Arg{j.get<std::string>()};
  return Arg{};
}

bool FieldTraits<Event>::read(const json& j, Event* out, FieldContext& ctx) {
  if (!detail::expect(j.is_array(), ctx, "an array of bindings", j)) return false;
  // A faulty entry is reported and skipped while the loop goes on, so one read can report faults
  // in several bindings.
  bool ok = true;
  std::vector<EventBinding> list;
  for (size_t i = 0; i < j.size(); ++i) {
    PointerScope s(ctx, std::to_string(i));
    const json& b = j[i];
    if (!b.is_object() || !b.contains("target") || !b.contains("op") || !b["op"].is_string()) {
      ctx.error("expected {\"target\": path, \"op\": name, \"arg\": value}");
      ok = false;
      continue;
    }
    EventBinding binding;
    binding.op = b["op"].get<std::string>();
    const TypeInfo* type = nullptr;
    if (b.contains("component")) {
      if (!b["component"].is_string() || !(type = Registry::find(b["component"].get<std::string>()))) {
        PointerScope c(ctx, "component");
        ctx.error("unknown component type " + b["component"].dump());
        ok = false;
        continue;
      }
      binding.component = type->name;
      // Can be checked only when a component is named; otherwise the receiver's type is not known
      // here.
      if (!type->op(binding.op)) {
        PointerScope c(ctx, "op");
        ctx.error("\"" + type->name + "\" has no operation \"" + binding.op + "\"");
        ok = false;
        continue;
      }
    }
    if (b.contains("arg")) {
      // is_primitive() also accepts null, so null has to be ruled out separately.
      if (!(b["arg"].is_primitive() && !b["arg"].is_null())) {
        PointerScope c(ctx, "arg");
        ctx.error("an argument is a boolean, a number or a string");
        ok = false;
        continue;
      }
      binding.arg = argFromJson(b["arg"]);
      binding.hasArg = true;
    }
    PointerScope t(ctx, "target");
    Ref<SceneObject> target;
    // A null `out` is passed on as null, so a check-only read stores no target.
    if (!FieldTraits<Ref<SceneObject>>::read(b["target"], out ? &target : nullptr, ctx)) {
      ok = false;
      continue;
    }
    binding.target = target;
    list.push_back(std::move(binding));
  }
  // All or nothing: if one of three bindings is faulty, the event keeps the list it had.
  if (out && ok) out->bindings = std::move(list);
  return ok;
}

void FieldTraits<Event>::write(const Event& e, json& out) {
  out = json::array();
  for (auto& b : e.bindings) {
    json o = json::object();
    FieldTraits<Ref<SceneObject>>::write(b.target, o["target"]);
    o["op"] = b.op;
    if (!b.component.empty()) o["component"] = b.component;
    // Relies on formatArg giving valid JSON text, since json::parse throws on anything else.
    if (b.hasArg) o["arg"] = json::parse(formatArg(b.arg));
    out.push_back(o);
  }
}

void FieldTraits<Event>::remap(Event& e, const RemapFn& fn) {
  // Targets are the only references to scene objects in a binding; its names and argument carry
  // over unchanged.
  for (auto& b : e.bindings) FieldTraits<Ref<SceneObject>>::remap(b.target, fn);
}

}  // namespace pd
