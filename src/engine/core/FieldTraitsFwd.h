#pragma once
#include "engine/core/FieldContext.h"

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <type_traits>

namespace pd {

// What a component header needs to declare authored fields: the names of the traits, enumerations by name
// and records. The traits themselves are in FieldTraits.h, for the files that register or read fields; the
// JSON library is only behind them, in FieldTraits.cpp.

using json = nlohmann::json;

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

/// Records (plain structs) describe their fields with `static void reflect(RecordFields<T>&)` (FieldTraits.h).
template <class T>
class RecordFields;
template <class T>
concept Reflected = requires(RecordFields<T>& r) { T::reflect(r); };

}  // namespace pd
