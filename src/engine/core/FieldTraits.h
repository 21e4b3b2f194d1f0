#pragma once
#include "engine/core/FieldContext.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <type_traits>
#include <vector>

namespace pd {

using json = nlohmann::json;
class Component;
class TypeInfo;

/// How one field type is read from a scene file, printed for the driver and remapped when a template is copied.
/// `read` with a null target only validates.
template <class T, class Enable = void>
struct FieldTraits;

/// Enumerations authored by name: specialise EnumNames<E> with PD_ENUM.
template <class E>
struct EnumNames;

#define PD_ENUM(E, ...)                                                           \
  template <>                                                                     \
  struct pd::EnumNames<E> {                                                       \
    static constexpr std::array names = {__VA_ARGS__};                            \
  }

template <class T>
concept Enumerated = std::is_enum_v<T> && requires { EnumNames<T>::names; };

/// Records (plain structs) describe their fields with `static void reflect(RecordFields<T>&)`.
template <class T>
class RecordFields;
template <class T>
concept Reflected = requires(RecordFields<T>& r) { T::reflect(r); };

namespace detail {
std::string jsonTypeName(const json& j);
bool expect(bool ok, FieldContext& ctx, const char* what, const json& j);
std::string pathOfObject(Object* o);
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static constexpr const char* kind = "bool";
  static bool read(const json& j, bool* out, FieldContext& ctx) {
    if (!detail::expect(j.is_boolean() || (j.is_number_integer() && (j == 0 || j == 1)), ctx, "a boolean", j)) return false;
    if (out) *out = j.is_boolean() ? j.get<bool>() : j.get<int>() != 0;
    return true;
  }
  static json write(const bool& v) { return v; }
};

template <>
struct FieldTraits<int> {
  static constexpr const char* kind = "int";
  static bool read(const json& j, int* out, FieldContext& ctx) {
    if (!detail::expect(j.is_number_integer() && j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX, ctx,
                        "a 32-bit integer", j))
      return false;
    if (out) *out = j.get<int>();
    return true;
  }
  static json write(const int& v) { return v; }
};

template <>
struct FieldTraits<float> {
  static constexpr const char* kind = "float";
  static bool read(const json& j, float* out, FieldContext& ctx) {
    if (!detail::expect(j.is_number(), ctx, "a number", j)) return false;
    if (out) *out = j.get<float>();
    return true;
  }
  static json write(const float& v) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static constexpr const char* kind = "text";
  static bool read(const json& j, std::string* out, FieldContext& ctx) {
    if (!detail::expect(j.is_string(), ctx, "a string", j)) return false;
    if (out) *out = j.get<std::string>();
    return true;
  }
  static json write(const std::string& v) { return v; }
};

/// glm vectors as arrays of numbers; a vec4 may also be a colour "#rrggbb" or "#rrggbbaa".
template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static constexpr const char* kind = "vector";
  static bool read(const json& j, V* out, FieldContext& ctx) {
    if constexpr (N == 4) {
      if (j.is_string()) return readColour(j.get<std::string>(), out, ctx);
    }
    bool ok = j.is_array() && j.size() == size_t(N);
    if (ok)
      for (auto& e : j) ok = ok && e.is_number();
    if (!detail::expect(ok, ctx, N == 4 ? "an array of 4 numbers or a colour \"#rrggbb\"" : "an array of numbers", j))
      return false;
    if (out)
      for (int i = 0; i < N; ++i) (*out)[i] = j[size_t(i)].get<float>();
    return true;
  }
  static json write(const V& v) {
    json a = json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static bool readColour(const std::string& s, V* out, FieldContext& ctx) {
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    for (size_t i = 1; ok && i < s.size(); ++i) ok = hex(s[i]) >= 0;
    if (!ok) {
      ctx.error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
      return false;
    }
    if (out) {
      for (int c = 0; c < 4; ++c) {
        size_t at = 1 + size_t(c) * 2;
        (*out)[c] = at + 1 < s.size() ? float(hex(s[at]) * 16 + hex(s[at + 1])) / 255.0f : 1.0f;
      }
    }
    return true;
  }
};

/// Rotations are authored as Euler angles in degrees [x, y, z].
template <>
struct FieldTraits<glm::quat> {
  static constexpr const char* kind = "rotation";
  static bool read(const json& j, glm::quat* out, FieldContext& ctx) {
    glm::vec3 e;
    if (!FieldTraits<glm::vec3>::read(j, out ? &e : nullptr, ctx)) return false;
    if (out) *out = glm::quat(glm::radians(e));
    return true;
  }
  static json write(const glm::quat& q) { return FieldTraits<glm::vec3>::write(glm::degrees(glm::eulerAngles(q))); }
};

template <Enumerated E>
struct FieldTraits<E> {
  static constexpr const char* kind = "enum";
  static bool read(const json& j, E* out, FieldContext& ctx) {
    const auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      for (size_t i = 0; i < names.size(); ++i)
        if (j.get<std::string>() == names[i]) {
          if (out) *out = E(i);
          return true;
        }
    } else if (j.is_number_integer() && j.get<int64_t>() >= 0 && size_t(j.get<int64_t>()) < names.size()) {
      if (out) *out = E(j.get<int>());
      return true;
    }
    std::string list;
    for (auto* n : names) list += std::string(list.empty() ? "" : ", ") + n;
    ctx.error("expected one of " + list + ", got " + j.dump());
    return false;
  }
  static json write(const E& v) {
    size_t i = size_t(v);
    return i < EnumNames<E>::names.size() ? json(EnumNames<E>::names[i]) : json(int(i));
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr const char* kind = "array";
  static bool read(const json& j, std::vector<T>* out, FieldContext& ctx) {
    if (!detail::expect(j.is_array(), ctx, "an array", j)) return false;
    if (j.size() > 100000) {
      ctx.error("array too long");
      return false;
    }
    bool ok = true;
    if (out) out->assign(j.size(), T{});
    for (size_t i = 0; i < j.size(); ++i) {
      PointerScope s(ctx, std::to_string(i));
      ok = FieldTraits<T>::read(j[i], out ? &(*out)[i] : nullptr, ctx) && ok;
    }
    return ok;
  }
  static json write(const std::vector<T>& v) {
    json a = json::array();
    for (auto& e : v) a.push_back(FieldTraits<T>::write(e));
    return a;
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
    if (j.is_null()) {
      if (out) *out = Ref<T>{};
      return true;
    }
    if (!detail::expect(j.is_string(), ctx, "an object path or null", j)) return false;
    const TypeInfo* type = nullptr;
    if constexpr (requires { T::staticType(); }) type = &T::staticType();
    Ref<Object> target;
    if (!ctx.resolve(j.get<std::string>(), type, target)) return false;
    if (out) *out = resolveTo(target);
    return true;
  }
  static json write(const Ref<T>& r) {
    Object* o = r.get();
    if (!o) return nullptr;
    return detail::pathOfObject(o);
  }
  static void remap(Ref<T>& r, const RemapFn& fn) { r = Ref<T>::fromId(fn(r.id())); }
  static Ref<T> resolveTo(Ref<Object> target);
};

template <class T>
class RecordFields {
 public:
  struct Entry {
    std::string name;
    std::function<bool(const json&, T*, FieldContext&)> read;
    std::function<json(const T&)> write;
    std::function<void(T&, const RemapFn&)> remap;
  };
  template <class F>
  RecordFields& field(const std::string& name, F T::*member) {
    entries.push_back({name,
                       [member](const json& j, T* o, FieldContext& c) {
                         return FieldTraits<F>::read(j, o ? &(o->*member) : nullptr, c);
                       },
                       [member](const T& o) { return FieldTraits<F>::write(o.*member); },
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
    if (!detail::expect(j.is_object(), ctx, "an object", j)) return false;
    const auto& fields = RecordFields<T>::get().entries;
    bool ok = true;
    for (auto& item : j.items()) {
      const std::string& key = item.key();
      const json& value = item.value();
      PointerScope s(ctx, key);
      auto it = std::find_if(fields.begin(), fields.end(), [&](auto& e) { return e.name == key; });
      if (it == fields.end()) {
        ctx.error("unknown field \"" + key + "\"");
        ok = false;
        continue;
      }
      ok = it->read(value, out, ctx) && ok;
    }
    return ok;
  }
  static json write(const T& v) {
    json o = json::object();
    for (auto& e : RecordFields<T>::get().entries) o[e.name] = e.write(v);
    return o;
  }
  static void remap(T& v, const RemapFn& fn) {
    for (auto& e : RecordFields<T>::get().entries) e.remap(v, fn);
  }
};

}  // namespace pd
