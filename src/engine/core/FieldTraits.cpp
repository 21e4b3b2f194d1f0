/*
 * Converts single field values between JSON and C++ types, and supplies the JSON helpers that the
 * templates for enums, arrays, references and records call. A value's reader checks the JSON
 * first, reports a mismatch through the `FieldContext` and returns false, and stores the result
 * only when `out` is not null, so the same code also serves for validation. Writers produce a form
 * that the matching reader takes back. The context holds the current JSON pointer, so errors
 * raised here carry the place without being passed it.
 */
#include "engine/core/FieldTraits.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace pd {

bool FieldTraits<bool>::read(const json& j, bool* out, FieldContext& ctx) {
  // The integers 0 and 1 pass as booleans too; 2 or 1.0 is refused.
  if (!detail::expect(j.is_boolean() || (j.is_number_integer() && (j == 0 || j == 1)), ctx, "a boolean", j)) return false;
  if (out) *out = j.is_boolean() ? j.get<bool>() : j.get<int>() != 0;
  return true;
}
void FieldTraits<bool>::write(const bool& v, json& out) { out = v; }

bool FieldTraits<int>::read(const json& j, int* out, FieldContext& ctx) {
  if (!detail::expect(j.is_number_integer() && j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX, ctx,
                      "a 32-bit integer", j))
    return false;
  if (out) *out = j.get<int>();
  return true;
}
void FieldTraits<int>::write(const int& v, json& out) { out = v; }

bool FieldTraits<float>::read(const json& j, float* out, FieldContext& ctx) {
  if (!detail::expect(j.is_number(), ctx, "a number", j)) return false;
  if (out) *out = j.get<float>();
  return true;
}
void FieldTraits<float>::write(const float& v, json& out) { out = v; }

bool FieldTraits<std::string>::read(const json& j, std::string* out, FieldContext& ctx) {
  if (!detail::expect(j.is_string(), ctx, "a string", j)) return false;
  if (out) *out = j.get<std::string>();
  return true;
}
void FieldTraits<std::string>::write(const std::string& v, json& out) { out = v; }

namespace {
// "#rrggbb" or "#rrggbbaa"; alpha defaults to opaque.
bool readColour(const std::string& s, glm::vec4* out, FieldContext& ctx) {
  // Gives -1 for a character that is no hex digit, which the validation loop relies on before any
  // digit is combined.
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
  // Two digits make one channel: in "#ff8000" the pair "80" is 8 * 16 + 0 = 128, stored as 128 /
  // 255, about 0.502. For alpha `at` is 7, and 8 < 7 fails, so the short form gets 1.0.
  if (out) {
    for (int c = 0; c < 4; ++c) {
      size_t at = 1 + size_t(c) * 2;
      (*out)[c] = at + 1 < s.size() ? float(hex(s[at]) * 16 + hex(s[at + 1])) / 255.0f : 1.0f;
    }
  }
  return true;
}
}  // namespace

template <int N>
bool FieldTraits<glm::vec<N, float, glm::defaultp>>::read(const json& j, V* out, FieldContext& ctx) {
  // Only a vec4 takes a string, and once it is one, `readColour` alone decides and words the
  // error.
  if constexpr (N == 4) {
    if (j.is_string()) return readColour(j.get<std::string>(), out, ctx);
  }
  // Length and element types are settled before the first write, so a refused array leaves `*out`
  // as it was.
  bool ok = j.is_array() && j.size() == size_t(N);
  if (ok)
    for (auto& e : j) ok = ok && e.is_number();
  if (!detail::expect(ok, ctx, N == 4 ? "an array of 4 numbers or a colour \"#rrggbb\"" : "an array of numbers", j))
    return false;
  if (out)
    for (int i = 0; i < N; ++i) (*out)[i] = j[size_t(i)].get<float>();
  return true;
}
template <int N>
void FieldTraits<glm::vec<N, float, glm::defaultp>>::write(const V& v, json& out) {
  out = json::array();
  for (int i = 0; i < N; ++i) out.push_back(v[i]);
}
// The member templates are defined only in this source file, so these instantiations provide the
// code that the header's `extern template` lines promise. Another size would need its own line
// here and there.
template struct FieldTraits<glm::vec2>;
template struct FieldTraits<glm::vec3>;
template struct FieldTraits<glm::vec4>;

bool FieldTraits<glm::quat>::read(const json& j, glm::quat* out, FieldContext& ctx) {
  // Stays unset when only validating, and is then never read.
  glm::vec3 e;
  if (!FieldTraits<glm::vec3>::read(j, out ? &e : nullptr, ctx)) return false;
  if (out) *out = glm::quat(glm::radians(e));
  return true;
}
// Angles are recovered from the quaternion, so they may differ from the authored ones while
// describing the same rotation.
void FieldTraits<glm::quat>::write(const glm::quat& q, json& out) {
  FieldTraits<glm::vec3>::write(glm::degrees(glm::eulerAngles(q)), out);
}

namespace detail {

// Gives the value's own text rather than its type, cut to 37 characters plus "..." so a large
// value cannot swamp an error message.
std::string jsonTypeName(const json& j) {
  std::string s = j.dump();
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

bool expect(bool ok, FieldContext& ctx, const char* what, const json& j) {
  if (!ok) ctx.error(std::string("expected ") + what + ", got " + jsonTypeName(j));
  return ok;
}

// A component is named by its object's path alone; the component type is not in the text and has
// to come from the field's type on reading. Null or another kind of object gives an empty string.
std::string pathOfObject(Object* o) {
  if (auto* so = dynamic_cast<SceneObject*>(o)) return so->path();
  if (auto* c = dynamic_cast<Component*>(o)) return c->object().path();
  return {};
}

bool readReference(const json& j, const TypeInfo* type, Ref<Object>& target, FieldContext& ctx) {
  // Cleared first, so null JSON and a value of the wrong type both leave an empty reference.
  target = Ref<Object>{};
  if (j.is_null()) return true;
  if (!expect(j.is_string(), ctx, "an object path or null", j)) return false;
  return ctx.resolve(j.get<std::string>(), type, target);
}

void writeReference(Object* target, json& out) {
  if (!target) out = nullptr;
  else out = pathOfObject(target);
}

bool readEnum(const json& j, const char* const* names, size_t count, size_t& index, FieldContext& ctx) {
  if (j.is_string()) {
    for (size_t i = 0; i < count; ++i)
      if (j.get<std::string>() == names[i]) {
        index = i;
        return true;
      }
  } else if (j.is_number_integer() && j.get<int64_t>() >= 0 && size_t(j.get<int64_t>()) < count) {
    index = j.get<size_t>();
    return true;
  }
  // Reached by an unknown name, an index out of range or another JSON type; `index` is left
  // untouched.
  std::string list;
  for (size_t i = 0; i < count; ++i) list += std::string(list.empty() ? "" : ", ") + names[i];
  ctx.error("expected one of " + list + ", got " + j.dump());
  return false;
}

// A value without a name is written as its number, which `readEnum` refuses on the way back.
void writeEnum(size_t index, const char* const* names, size_t count, json& out) {
  if (index < count) out = names[index];
  else out = int(index);
}

bool readArray(const json& j, size_t& size, FieldContext& ctx) {
  if (!expect(j.is_array(), ctx, "an array", j)) return false;
  // Checked before the size is handed out, because the vector reader allocates that many elements
  // right after.
  if (j.size() > 100000) {
    ctx.error("array too long");
    return false;
  }
  size = j.size();
  return true;
}

const json& element(const json& array, size_t i) { return array[i]; }
void makeArray(json& out) { out = json::array(); }
// Adds a null element and returns it for the caller to fill; a later append may move the array's
// storage, so fill it before adding the next.
json& append(json& array) { return array.emplace_back(); }

bool readMembers(const json& j, FieldContext& ctx, const std::function<bool(const std::string&, const json&)>& member) {
  if (!expect(j.is_object(), ctx, "an object", j)) return false;
  bool ok = true;
  for (auto& item : j.items()) {
    PointerScope s(ctx, item.key());
    // `member` stands left of `&&` so it still runs after an earlier failure, and one pass reports
    // the errors of every key.
    ok = member(item.key(), item.value()) && ok;
  }
  return ok;
}

void makeObject(json& out) { out = json::object(); }
// Inserts a null value when the key is absent.
json& member(json& object, const std::string& key) { return object[key]; }

}  // namespace detail

}  // namespace pd
