#pragma once
#include <glm/vec2.hpp>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pd {

class Settings;

/// The desktop actions that stand in for the on-screen buttons.
enum class InputAction { Fire, Zoom, Jump, Crouch, Reload, Grenade, Weapon, Use, Pause, Count };

/// One physical control: a key, a mouse button or the wheel, a gamepad button, or a gamepad trigger or stick
/// used as a button.
struct InputBinding {
  enum class Kind { None, Key, Mouse, Wheel, PadButton, PadAxis } kind = Kind::None;
  int code = 0;
  /// Whether it is held this frame.
  bool held() const;
  /// Whether it went down this frame (a key, a mouse button or a gamepad button; otherwise as `held`).
  bool pressed() const;
  /// A gamepad stick or trigger's position (-1..1, triggers 0..1); 1 or 0 for anything else, as `held`.
  float value() const;
  /// Reads a key name ("W", "Space", "Left Shift", "MouseLeft", "MouseWheel"); None when unknown.
  static InputBinding key(std::string_view name);
  /// Reads a gamepad control name ("a", "start", "righttrigger"); None when unknown.
  static InputBinding pad(std::string_view name);
};

/// Keyboard, mouse and gamepad mapping for desktop play, from the settings' "input" section with built-in
/// defaults for anything missing (WASD and the left stick move, the mouse and the right stick look).
struct InputMapping {
  InputBinding forward, back, left, right;
  /// Each action's bindings: keyboard, mouse and gamepad.
  std::array<std::vector<InputBinding>, size_t(InputAction::Count)> actions;
  float mouseSensitivity = 1.0f;  ///< look-pad units per pixel of mouse motion
  float stickLookSpeed = 900.0f;  ///< look-pad units per second at full right-stick deflection
  float stickDeadzone = 0.15f;    ///< radial dead zone of both sticks

  /// The built-in mapping.
  static InputMapping defaults();
  /// The mapping from settings; unknown names are listed in `problems` and fall back to the default.
  static InputMapping fromSettings(const Settings& settings, std::vector<std::string>* problems = nullptr);

  /// Whether any binding of the action is held.
  bool held(InputAction action) const;
  /// Movement from the keys (diagonals normalised) or else the left stick, y up, length at most 1.
  glm::vec2 move() const;
  /// Look motion this frame from the locked mouse plus the right stick, y up, in look-pad units.
  glm::vec2 look(float realDeltaTime) const;
};

}  // namespace pd
