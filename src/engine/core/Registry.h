#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pd {

/// A field of a component type, reachable by name from scene files, copies and the driver.
struct FieldDesc {
  std::string name;
  std::string kind;
  std::function<bool(const json&, Component*, FieldContext&)> read;  // null target: validate only
  std::function<void(const Component&, json&)> writeTo;
  std::function<void(const Component&, Component&)> copy;
  std::function<void(Component&, const RemapFn&)> remap;
  /// The field's value in a component, as a scene file would author it.
  json write(const Component& c) const;
};

/// An operation callable by name (messages, button bindings, delayed calls, the driver's `call`).
struct OpDesc {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<Arg(Component&, const Arg&)> call;
};

/// A class-wide field (shared flags and counters), readable by the driver.
struct StaticFieldDesc {
  std::string name;
  std::function<void(json&)> writeTo;
  std::function<bool(const json&)> read;
  json write() const;
};

/// Everything the engine knows about one component type.
class TypeInfo {
 public:
  std::string name;
  std::function<std::unique_ptr<Component>()> factory;
  std::vector<FieldDesc> fields;
  std::vector<OpDesc> ops;
  std::vector<StaticFieldDesc> staticFields;
  /// The registered type this one derives from (`Registrar::base`), or null.
  const TypeInfo* parent = nullptr;
  /// Tells whether a component is of this type or derives from it.
  std::function<bool(const Component&)> isInstance;

  const FieldDesc* field(const std::string& n) const;
  const OpDesc* op(const std::string& n) const;
  const StaticFieldDesc* staticField(const std::string& n) const;
  /// Whether an instance of `other` is also one of this type: it is this type or declares it as an ancestor.
  bool isBaseOf(const TypeInfo& other) const;
  /// A new component of this type with every registered field copied from `source`.
  std::unique_ptr<Component> clone(const Component& source) const;
};

/// Registers fields and operations of T, one short line each.
template <class T>
class Registrar {
 public:
  explicit Registrar(TypeInfo& info) : info_(info) {}

  template <class F, class C>
    requires std::is_base_of_v<C, T>
  Registrar& field(const std::string& name, F C::*member) {
    info_.fields.push_back(FieldDesc{
        name, FieldTraits<F>::kind,
        [member](const json& j, Component* c, FieldContext& ctx) {
          return FieldTraits<F>::read(j, c ? &(static_cast<T*>(c)->*member) : nullptr, ctx);
        },
        [member](const Component& c, json& out) { FieldTraits<F>::write(static_cast<const T&>(c).*member, out); },
        [member](const Component& s, Component& d) {
          static_cast<T&>(d).*member = static_cast<const T&>(s).*member;
        },
        [member](Component& c, const RemapFn& fn) {
          (void)member;  // unused for fields that hold no references
          if constexpr (requires(F& f) { FieldTraits<F>::remap(f, fn); }) FieldTraits<F>::remap(static_cast<T&>(c).*member, fn);
        }});
    return *this;
  }

  template <class F>
  Registrar& staticField(const std::string& name, F* variable) {
    info_.staticFields.push_back(StaticFieldDesc{
        name, [variable](json& out) { FieldTraits<F>::write(*variable, out); },
        [variable](const json& j) {
          struct Quiet final : FieldContext {
            bool validateOnly() const override { return false; }
            bool resolve(const std::string&, const TypeInfo*, Ref<Object>&) override { return false; }
          } ctx;
          return FieldTraits<F>::read(j, variable, ctx);
        }});
    return *this;
  }

  template <class R, class C>
    requires std::is_base_of_v<C, T>
  Registrar& op(const std::string& name, R (C::*method)()) {
    return addOp(name, ArgKind::None, [method](T& t, const Arg&) { return wrap([&] { return (t.*method)(); }); });
  }
  template <class R, class C, class A>
    requires std::is_base_of_v<C, T>
  Registrar& op(const std::string& name, R (C::*method)(A)) {
    using P = std::decay_t<A>;
    return addOp(name, kindOf<P>(), [method](T& t, const Arg& a) {
      return wrap([&] { return (t.*method)(std::get<P>(a)); });
    });
  }

  template <class R, class C>
    requires std::is_base_of_v<C, T>
  Registrar& op(const std::string& name, R (C::*method)() const) {
    return addOp(name, ArgKind::None, [method](T& t, const Arg&) { return wrap([&] { return (t.*method)(); }); });
  }
  template <class R, class C, class A>
    requires std::is_base_of_v<C, T>
  Registrar& op(const std::string& name, R (C::*method)(A) const) {
    using P = std::decay_t<A>;
    return addOp(name, kindOf<P>(), [method](T& t, const Arg& a) {
      return wrap([&] { return (t.*method)(std::get<P>(a)); });
    });
  }

  /// Inherits the fields and operations registered for a base component type and records it as the parent,
  /// so references typed with the base accept this type. A registered type deriving from another registered
  /// type must say so here (a test checks every pair).
  template <class B>
    requires std::is_base_of_v<B, T>
  Registrar& base() {
    const TypeInfo& b = B::staticType();
    info_.parent = &b;
    info_.fields.insert(info_.fields.begin(), b.fields.begin(), b.fields.end());
    info_.ops.insert(info_.ops.begin(), b.ops.begin(), b.ops.end());
    return *this;
  }

 private:
  template <class P>
  static constexpr ArgKind kindOf() {
    if constexpr (std::is_same_v<P, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<P, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<P, float>) return ArgKind::Float;
    else {
      static_assert(std::is_same_v<P, std::string>, "operations take nothing, bool, int, float or text");
      return ArgKind::Text;
    }
  }
  template <class Fn>
  static Arg wrap(Fn&& fn) {
    using R = decltype(fn());
    if constexpr (std::is_void_v<R>) {
      fn();
      return Arg{};
    } else if constexpr (std::is_same_v<R, bool> || std::is_same_v<R, int> || std::is_same_v<R, float> ||
                         std::is_same_v<R, std::string>) {
      return Arg{fn()};
    } else if constexpr (std::is_convertible_v<R, int>) {
      return Arg{int(fn())};
    } else {
      fn();
      return Arg{};
    }
  }
  Registrar& addOp(const std::string& name, ArgKind kind, std::function<Arg(T&, const Arg&)> fn) {
    for (auto& o : info_.ops)
      if (o.name == name) {
        o = OpDesc{name, kind, [fn](Component& c, const Arg& a) { return fn(static_cast<T&>(c), a); }};
        return *this;
      }
    info_.ops.push_back(OpDesc{name, kind, [fn](Component& c, const Arg& a) { return fn(static_cast<T&>(c), a); }});
    return *this;
  }
  TypeInfo& info_;
};

/// The table of every registered component type, by name.
class Registry {
 public:
  static const TypeInfo* find(const std::string& name);
  static std::vector<const TypeInfo*> all();
  /// Mistakes in the registrations themselves (a name taken twice), one message each; the app refuses to
  /// start while there are any. The first type keeps the name; the second is left out of the table.
  static const std::vector<std::string>& problems();

  template <class T>
  static const TypeInfo& define(const char* name, void (*describe)(Registrar<T>&)) {
    TypeInfo& info = add(name);
    info.factory = [] { return std::unique_ptr<Component>(new T()); };
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    Registrar<T> r(info);
    describe(r);
    return info;
  }

 private:
  static TypeInfo& add(const std::string& name);
};

/// Registers a field under the member's own name: `r.PD_FIELD(Door, speed)` is `r.field("speed", &Door::speed)`.
/// Spell the name out with `field` only where the scene files' name differs from the member's.
#define PD_FIELD(T, member) field(#member, &T::member)

/// Registers a component type; the body that follows names its fields and operations:
///   PD_REGISTER(Door) { r.PD_FIELD(Door, speed).op("Open", &Door::Open); }
#define PD_REGISTER(T)                                                                        \
  static void pdDescribe_##T(::pd::Registrar<T>& r);                                          \
  const ::pd::TypeInfo& T::staticType() {                                                     \
    static const ::pd::TypeInfo& info = ::pd::Registry::define<T>(#T, &pdDescribe_##T);       \
    return info;                                                                              \
  }                                                                                           \
  [[maybe_unused]] static const ::pd::TypeInfo& pdRegistered_##T = T::staticType();           \
  static void pdDescribe_##T([[maybe_unused]] ::pd::Registrar<T>& r)

}  // namespace pd
