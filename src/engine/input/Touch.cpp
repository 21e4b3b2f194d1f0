/*
 * Turns a phase name into a TouchPhase by case-insensitive comparison with a fixed list.
 */
#include "engine/input/Touch.h"

#include <array>
#include <cctype>

namespace pd {

namespace {
// Must keep the order of TouchPhase, because the matching index is cast straight to the enum:
// "moved" matches index 1, giving Moved.
constexpr std::array<std::string_view, 5> kNames = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
}

std::optional<TouchPhase> parseTouchPhase(std::string_view name) {
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
  };
  for (size_t i = 0; i < kNames.size(); ++i)
    if (same(name, kNames[i])) return TouchPhase(i);
  if (same(name, "Cancelled")) return TouchPhase::Canceled;
  return std::nullopt;
}

}  // namespace pd
