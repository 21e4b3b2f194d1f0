/*
 * Converts network types to and from their names through one table indexed by the enumerator's
 * value; a value outside the table, negative ones included, prints as its number.
 */
#include "game/monetization/NetworkType.h"

namespace pd {

std::string networkTypeName(NetworkType type) {
  const auto& names = EnumNames<NetworkType>::names;
  const size_t i = size_t(type);
  return i < names.size() ? names[i] : std::to_string(int(type));
}

std::optional<NetworkType> networkTypeFromName(std::string_view name) {
  const auto& names = EnumNames<NetworkType>::names;
  for (size_t i = 0; i < names.size(); ++i)
    if (name == names[i]) return NetworkType(i);
  return std::nullopt;
}

}  // namespace pd
