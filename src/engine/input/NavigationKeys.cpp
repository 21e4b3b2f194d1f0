/*
 * Answers menu-style navigation queries by looking up a fixed set of keys and one gamepad button,
 * then asking Input about each. It keeps no state, so results follow the frame Input last began.
 */
#include "engine/input/NavigationKeys.h"

#include "engine/input/Input.h"

namespace pd {

namespace {

// Up to three keys and one gamepad button per navigation key.
struct Controls {
  SDL_Scancode keys[3];
  SDL_GameControllerButton button;
};

// The key's number is used as an index without a check, so the rows must follow NavKey's order and
// each value passed needs a row.
const Controls& controlsOf(NavKey key) {
  static const Controls kControls[] = {
      {{SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_DPAD_UP},
      {{SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
      {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
      {{SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE}, SDL_CONTROLLER_BUTTON_A},
      {{SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_UNKNOWN}, SDL_CONTROLLER_BUTTON_B}};
  return kControls[static_cast<int>(key)];
}

}  // namespace

bool NavigationKeys::pressed(NavKey key) {
  const Controls& c = controlsOf(key);
  for (SDL_Scancode k : c.keys)
    if (k != SDL_SCANCODE_UNKNOWN && Input::keyDown(k)) return true;
  return Input::gamepadButtonDown(c.button);
}

bool NavigationKeys::held(NavKey key) {
  const Controls& c = controlsOf(key);
  for (SDL_Scancode k : c.keys)
    if (k != SDL_SCANCODE_UNKNOWN && Input::key(k)) return true;
  return Input::gamepadButton(c.button);
}

// Raw values with no dead zone and y growing downwards, unlike InputMapping::move().
glm::vec2 NavigationKeys::stick() {
  return {Input::gamepadAxis(SDL_CONTROLLER_AXIS_LEFTX), Input::gamepadAxis(SDL_CONTROLLER_AXIS_LEFTY)};
}

}  // namespace pd
