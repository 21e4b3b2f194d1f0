#pragma once
#include <glm/vec2.hpp>

namespace pd {

/// The keys and gamepad controls that move through an interface, as the interface asks for them.
enum class NavKey { Up, Down, Left, Right, Submit, Back };

/// Interface navigation by keyboard and gamepad: the arrows or the d-pad, Enter, keypad Enter or Space or A to
/// press, Escape or Backspace or B to go back. Reads the frame's input state.
class NavigationKeys {
 public:
  /// Whether one of the key's controls went down this frame.
  static bool pressed(NavKey key);
  /// Whether one of the key's controls is held.
  static bool held(NavKey key);
  /// The left stick, x to the right and y downwards, each in -1..1.
  static glm::vec2 stick();
};

}  // namespace pd
