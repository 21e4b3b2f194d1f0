#pragma once
#include "engine/core/FieldTraitsFwd.h"
#include "engine/core/SceneObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace pd {

// Every field type reads and writes JSON through the few functions below (FieldTraits.cpp), so registering
// a component's fields compiles without the JSON library: the templates here only pass `json` by reference.

class Component;
class TypeInfo;

namespace detail {
std::string jsonTypeName(const json& j);
bool expect(bool ok, FieldContext& ctx, const char* what, const json& j);
std::string pathOfObject(Object* o);
/// Null: an empty reference (true, `target` left empty). A path: resolved through `ctx`. Anything else: an error.
bool readReference(const json& j, const TypeInfo* type, Ref<Object>& target, FieldContext& ctx);
void writeReference(Object* target, json& out);
/// The index of a name in `names` (or an index in range); reports the choices otherwise.
bool readEnum(const json& j, const char* const* names, size_t count, size_t& index, FieldContext& ctx);
void writeEnum(size_t index, const char* const* names, size_t count, json& out);
/// An array of at most 100000 elements; `size` is its length.
bool readArray(const json& j, size_t& size, FieldContext& ctx);
const json& element(const json& array, size_t i);
void makeArray(json& out);
json& append(json& array);
/// Calls `member` for each key of an object, under that key's pointer token; false when any call was.
bool readMembers(const json& j, FieldContext& ctx, const std::function<bool(const std::string&, const json&)>& member);
void makeObject(json& out);
json& member(json& object, const std::string& key);
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static constexpr const char* kind = "bool";
  static bool read(const json& j, bool* out, FieldContext& ctx);
  static void write(const bool& v, json& out);
};

template <>
struct FieldTraits<int> {
  static constexpr const char* kind = "int";
  static bool read(const json& j, int* out, FieldContext& ctx);
  static void write(const int& v, json& out);
};

template <>
struct FieldTraits<float> {
  static constexpr const char* kind = "float";
  static bool read(const json& j, float* out, FieldContext& ctx);
  static void write(const float& v, json& out);
};

template <>
struct FieldTraits<std::string> {
  static constexpr const char* kind = "text";
  static bool read(const json& j, std::string* out, FieldContext& ctx);
  static void write(const std::string& v, json& out);
};

/// glm vectors (2, 3 or 4 numbers) as arrays of numbers; a vec4 may also be a colour "#rrggbb" or "#rrggbbaa".
template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static constexpr const char* kind = "vector";
  static bool read(const json& j, V* out, FieldContext& ctx);
  static void write(const V& v, json& out);
};
extern template struct FieldTraits<glm::vec2>;
extern template struct FieldTraits<glm::vec3>;
extern template struct FieldTraits<glm::vec4>;

/// Rotations are authored as Euler angles in degrees [x, y, z].
template <>
struct FieldTraits<glm::quat> {
  static constexpr const char* kind = "rotation";
  static bool read(const json& j, glm::quat* out, FieldContext& ctx);
  static void write(const glm::quat& q, json& out);
};

template <Enumerated E>
struct FieldTraits<E> {
  static constexpr const char* kind = "enum";
  static bool read(const json& j, E* out, FieldContext& ctx) {
    const auto& names = EnumNames<E>::names;
    size_t index = 0;
    if (!detail::readEnum(j, names.data(), names.size(), index, ctx)) return false;
    if (out) *out = E(index);
    return true;
  }
  static void write(const E& v, json& out) {
    detail::writeEnum(size_t(v), EnumNames<E>::names.data(), EnumNames<E>::names.size(), out);
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr const char* kind = "array";
  static bool read(const json& j, std::vector<T>* out, FieldContext& ctx) {
    size_t size = 0;
    if (!detail::readArray(j, size, ctx)) return false;
    bool ok = true;
    if (out) out->assign(size, T{});
    for (size_t i = 0; i < size; ++i) {
      PointerScope s(ctx, std::to_string(i));
      ok = FieldTraits<T>::read(detail::element(j, i), out ? &(*out)[i] : nullptr, ctx) && ok;
    }
    return ok;
  }
  static void write(const std::vector<T>& v, json& out) {
    detail::makeArray(out);
    for (auto& e : v) FieldTraits<T>::write(e, detail::append(out));
  }
  static void remap(std::vector<T>& v, const RemapFn& fn) {
    if constexpr (requires(T& t) { FieldTraits<T>::remap(t, fn); })
      for (auto& e : v) FieldTraits<T>::remap(e, fn);
  }
};

/// References name an object by path; a component reference takes the first component of that type there.
template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr const char* kind = "reference";
  static bool read(const json& j, Ref<T>* out, FieldContext& ctx) {
    const TypeInfo* type = nullptr;
    if constexpr (requires { T::staticType(); }) type = &T::staticType();
    Ref<Object> target;
    if (!detail::readReference(j, type, target, ctx)) return false;
    if (out) *out = resolveTo(target);
    return true;
  }
  static void write(const Ref<T>& r, json& out) { detail::writeReference(r.get(), out); }
  static void remap(Ref<T>& r, const RemapFn& fn) { r = Ref<T>::fromId(fn(r.id())); }
  static Ref<T> resolveTo(Ref<Object> target) {
    if constexpr (std::is_same_v<T, Object>) return target;
    else if constexpr (std::is_base_of_v<SceneObject, T>) return target.template as<T>();
    else {
      auto* o = dynamic_cast<SceneObject*>(target.get());
      return o ? Ref<T>(o->getComponent<T>()) : Ref<T>{};
    }
  }
};

template <class T>
class RecordFields {
 public:
  struct Entry {
    std::string name;
    std::function<bool(const json&, T*, FieldContext&)> read;
    std::function<void(const T&, json&)> write;
    std::function<void(T&, const RemapFn&)> remap;
  };
  template <class F>
  RecordFields& field(const std::string& name, F T::*member) {
    entries.push_back({name,
                       [member](const json& j, T* o, FieldContext& c) {
                         return FieldTraits<F>::read(j, o ? &(o->*member) : nullptr, c);
                       },
                       [member](const T& o, json& out) { FieldTraits<F>::write(o.*member, out); },
                       [member](T& o, const RemapFn& fn) {
                         (void)member;  // unused for fields that hold no references
                         if constexpr (requires(F& f) { FieldTraits<F>::remap(f, fn); }) FieldTraits<F>::remap(o.*member, fn);
                       }});
    return *this;
  }
  std::vector<Entry> entries;
  static const RecordFields& get() {
    static const RecordFields r = [] {
      RecordFields f;
      T::reflect(f);
      return f;
    }();
    return r;
  }
};

template <Reflected T>
struct FieldTraits<T> {
  static constexpr const char* kind = "record";
  static bool read(const json& j, T* out, FieldContext& ctx) {
    const auto& fields = RecordFields<T>::get().entries;
    return detail::readMembers(j, ctx, [&](const std::string& key, const json& value) {
      auto it = std::find_if(fields.begin(), fields.end(), [&](auto& e) { return e.name == key; });
      if (it == fields.end()) {
        ctx.error("unknown field \"" + key + "\"");
        return false;
      }
      return it->read(value, out, ctx);
    });
  }
  static void write(const T& v, json& out) {
    detail::makeObject(out);
    for (auto& e : RecordFields<T>::get().entries) e.write(v, detail::member(out, e.name));
  }
  static void remap(T& v, const RemapFn& fn) {
    for (auto& e : RecordFields<T>::get().entries) e.remap(v, fn);
  }
};

}  // namespace pd
