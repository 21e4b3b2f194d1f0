#pragma once
#include <string>
#include <string_view>

namespace pd {

/// Named axis values that on-screen sticks publish and game code reads by name (the horse's stick publishes
/// its two axes here). An axis exists from add() to remove(); reading an unknown name gives 0.
class VirtualAxes {
 public:
  /// Registers an axis at 0; false when the name is already taken (the first owner keeps it).
  static bool add(std::string_view name);
  static void remove(std::string_view name);
  static bool has(std::string_view name);
  /// Sets a registered axis (clamped to -1..1); false for an unknown name.
  static bool set(std::string_view name, float value);
  static float get(std::string_view name);
  /// Forgets every axis (a new engine, a test).
  static void clear();
};

}  // namespace pd
