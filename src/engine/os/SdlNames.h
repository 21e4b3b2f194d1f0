#pragma once
#include <string_view>

namespace pd::sdl {

/// SDL's names for keys and gamepad controls, as its name look-ups compare them (letters in any case), so
/// reading the input bindings does not open the library. Each returns -1 for a name the table lacks. The
/// key table holds a full keyboard's keys (SDL is asked for the rarer ones); the gamepad tables are whole.
int scancodeFromName(std::string_view name);
inline constexpr int kGamepadButtons = 21;
inline constexpr int kGamepadAxes = 6;
int gamepadButtonFromName(std::string_view name);
/// A leading '+' or '-' (an axis half) is skipped, as SDL does.
int gamepadAxisFromName(std::string_view name);

}  // namespace pd::sdl
