#include "engine/input/NavigationKeys.h"

#include "engine/input/Input.h"

#include <initializer_list>

namespace pd {

namespace {

struct Controls {
  std::initializer_list<SDL_Scancode> keys;
  std::initializer_list<SDL_GameControllerButton> buttons;
};

Controls controlsOf(NavKey key) {
  switch (key) {
    case NavKey::Up: return {{SDL_SCANCODE_UP}, {SDL_CONTROLLER_BUTTON_DPAD_UP}};
    case NavKey::Down: return {{SDL_SCANCODE_DOWN}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN}};
    case NavKey::Left: return {{SDL_SCANCODE_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}};
    case NavKey::Right: return {{SDL_SCANCODE_RIGHT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
    case NavKey::Submit:
      return {{SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE}, {SDL_CONTROLLER_BUTTON_A}};
    case NavKey::Back: return {{SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE}, {SDL_CONTROLLER_BUTTON_B}};
  }
  return {{}, {}};
}

}  // namespace

bool NavigationKeys::pressed(NavKey key) {
  const Controls c = controlsOf(key);
  for (SDL_Scancode k : c.keys)
    if (Input::keyDown(k)) return true;
  for (SDL_GameControllerButton b : c.buttons)
    if (Input::gamepadButtonDown(b)) return true;
  return false;
}

bool NavigationKeys::held(NavKey key) {
  const Controls c = controlsOf(key);
  for (SDL_Scancode k : c.keys)
    if (Input::key(k)) return true;
  for (SDL_GameControllerButton b : c.buttons)
    if (Input::gamepadButton(b)) return true;
  return false;
}

glm::vec2 NavigationKeys::stick() {
  return {Input::gamepadAxis(SDL_CONTROLLER_AXIS_LEFTX), Input::gamepadAxis(SDL_CONTROLLER_AXIS_LEFTY)};
}

}  // namespace pd
