/*
 * Carries SDL events and the cursor lock between SDL and Input. Each frame it first drains SDL's
 * queue if told to, then brings SDL's relative mouse mode in line with Input, and last lets Input
 * apply what was queued. Translation only queues input events, apart from the screen size, which
 * is set at once. The system owns the controllers it opens and maps SDL's finger ids to small
 * numbers.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualAxes.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace pd {

// A new input system starts from a clean slate: nothing held over from an earlier engine of the process.
InputSystem::InputSystem(Options options) : options_(options) {
  // Input and VirtualAxes are reached through static calls, so their state would otherwise outlive
  // the previous engine.
  Input::reset();
  VirtualAxes::clear();
}

InputSystem::~InputSystem() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  // Frees the mouse only if this system locked it, so a headless run makes no such SDL call.
  if (cursorLockApplied_) SDL_SetRelativeMouseMode(SDL_FALSE);
}

void InputSystem::beforeFrame() {
  if (options_.pumpEvents) pump();
  // The app may pump SDL itself; the cursor lock needs a window either way.
  if (SDL_WasInit(SDL_INIT_VIDEO)) syncCursorLock();
  // Must come after pump(), or the events just polled would wait until the next frame.
  Input::beginFrame();
}

void InputSystem::pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
}

// SDL is called only when the wanted state differs from the applied one. After a refusal the
// applied state stays as it was, so the next frame tries again.
void InputSystem::syncCursorLock() {
  const bool want = Input::cursorLocked();
  if (want == cursorLockApplied_) return;
  if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) == 0) cursorLockApplied_ = want;
  else log::debug("input: relative mouse mode refused: {}", SDL_GetError());
}

// Returns -2 for an unknown finger when not allocating, because -1 is already the mouse's finger.
// With ids 0 and 2 in use, a new finger gets 1.
int InputSystem::fingerId(int64_t touch, int64_t finger, bool allocate) {
  auto key = std::make_pair(touch, finger);
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  if (!allocate) return -2;
  // The smallest id no finger holds, so ids stay small as on phones.
  int id = 0;
  for (bool taken = true; taken; ++id) {
    taken = std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& kv) { return kv.second == id; });
    if (!taken) break;
  }
  fingers_[key] = id;
  return id;
}

bool InputSystem::handleEvent(const SDL_Event& e) {
  const glm::vec2 screen = Input::screenSize();
  switch (e.type) {
    case SDL_QUIT:
      if (Engine::exists()) Engine::current().requestQuit();
      return false;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: Input::injectFocus(false); return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Input::injectFocus(true); return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Input::setScreenSize({float(e.window.data1), float(e.window.data2)});
          return true;
        default: return false;
      }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const bool down = e.type == SDL_FINGERDOWN;
      // Only a finger going down may claim an id; motion or a lift from a finger never seen going
      // down is dropped.
      const int id = fingerId(e.tfinger.touchId, e.tfinger.fingerId, down);
      if (id == -2) return true;
      const TouchPhase phase = down ? TouchPhase::Began : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
      // SDL reports finger positions as fractions of the window.
      Input::injectTouch(id, phase, e.tfinger.x * screen.x, e.tfinger.y * screen.y);
      // The id is released only after the lift has been queued under it, and the next finger may
      // then reuse it.
      if (e.type == SDL_FINGERUP) fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // SDL's copy of a finger, already seen
      Input::injectMouseMotion(float(e.motion.x), float(e.motion.y), float(e.motion.xrel), float(e.motion.yrel));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      Input::injectMouseButton(e.button.button, e.type == SDL_MOUSEBUTTONDOWN, float(e.button.x), float(e.button.y));
      return true;
    case SDL_MOUSEWHEEL:
      Input::injectMouseWheel(e.wheel.preciseY);
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat sends more key-down events while a key is held; they are not new presses.
      if (e.key.repeat) return true;
      Input::injectKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
      return true;
    case SDL_CONTROLLERDEVICEADDED: {
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        // On arrival `which` is a device index, but on removal it is an instance id. The map is
        // keyed by instance id so that the removal can find the controller.
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        log::info("input: game controller \"{}\" connected", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
        Input::injectGamepadConnected(true);
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      // Stays true while another controller is open, since reporting false releases the gamepad's
      // controls.
      Input::injectGamepadConnected(!pads_.empty());
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto axis = SDL_GameControllerAxis(e.caxis.axis);
      // SDL's range is -32768 to 32767, so the lowest value divides to just under -1 and needs the
      // clamp.
      Input::injectGamepadAxis(axis, std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f));
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      Input::injectGamepadButton(SDL_GameControllerButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default:
      return false;
  }
}

}  // namespace pd
