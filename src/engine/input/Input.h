#pragma once
#include "engine/input/Touch.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>
#include <glm/vec2.hpp>

#include <functional>
#include <vector>

namespace pd {

/// The game's view of the player's hands: touches, screen size, keyboard, mouse, one gamepad and window focus.
/// Devices (the SDL pump, the driver, tests) queue events at any point; beginFrame() applies them, so every
/// component reads the same state during a frame. A press and release that arrive within one frame are
/// spread over two frames, so no tap or key stroke is ever lost. Frame thread only.
class Input {
 public:
  /// The finger id the mouse uses when it acts as a touch.
  static constexpr int kMouseFinger = -1;
  /// Mouse buttons as numbered by SDL.
  static constexpr int kMouseLeft = 1, kMouseMiddle = 2, kMouseRight = 3;

  // Touches.
  /// Fingers on the screen this frame, lifted ones included for the frame they were lifted in.
  static int touchCount();
  /// Touch number i of this frame (0 <= i < touchCount()).
  static const Touch& getTouch(int i);
  /// Every touch of this frame.
  static const std::vector<Touch>& touches();

  /// Size of the screen or window in pixels (1280 x 720 until told otherwise).
  static glm::vec2 screenSize();
  /// Set by the window (or a test); sizes below one pixel are refused.
  static void setScreenSize(glm::vec2 size);

  // Keyboard.
  /// Whether the key is held.
  static bool key(SDL_Scancode code);
  /// Whether the key went down this frame.
  static bool keyDown(SDL_Scancode code);
  /// Whether the key went up this frame.
  static bool keyUp(SDL_Scancode code);

  // Mouse.
  /// Motion this frame in pixels (relative motion while the cursor is locked).
  static glm::vec2 mouseDelta();
  /// Wheel steps this frame.
  static float mouseWheel();
  /// Whether a mouse button is held, or went down this frame.
  static bool mouseButton(int button);
  static bool mouseButtonDown(int button);
  /// Whether the left mouse button also plays a finger (it does unless the cursor is locked).
  static bool mouseEmulatesTouch();
  /// A locked cursor is hidden and reports relative motion for looking around; it emulates no touch.
  static bool cursorLocked();
  /// Locks or frees the cursor; locking lifts the mouse's finger.
  static void setCursorLocked(bool locked);

  // Gamepad (the first connected game controller).
  /// Stick axes in -1..1 (y downwards as SDL reports them), triggers in 0..1.
  static float gamepadAxis(SDL_GameControllerAxis axis);
  /// Whether a gamepad button is held, or went down this frame.
  static bool gamepadButton(SDL_GameControllerButton button);
  static bool gamepadButtonDown(SDL_GameControllerButton button);

  // Focus and pausing.
  /// Whether the window has the keyboard focus (always true headless unless told).
  static bool hasFocus();
  /// A pause the game should honour: raised when the window loses focus, or by requestPause().
  static bool pauseRequested();
  /// Reads and clears the pause request.
  static bool consumePauseRequest();
  /// Raises a pause request (the pause key when no pause control is bound).
  static void requestPause();
  /// Called on the frame thread each time a pause is requested (the game's pause panel hooks here).
  static void setPauseHandler(std::function<void()> handler);

  // Event injection: devices, the driver and tests. Applied at the next beginFrame().
  /// A raw touch in screen pixels: Began puts a finger down, Moved moves it, Ended or Canceled lifts it.
  static void injectTouch(int fingerId, TouchPhase phase, float x, float y);
  /// A key went down or up.
  static void injectKey(SDL_Scancode code, bool down);
  /// A mouse button went down or up at (x, y); the left one also moves the mouse's finger.
  static void injectMouseButton(int button, bool down, float x, float y);
  /// Mouse motion to (x, y) by (dx, dy).
  static void injectMouseMotion(float x, float y, float dx, float dy);
  /// Wheel steps.
  static void injectMouseWheel(float amount);
  /// A gamepad axis moved to a value in -1..1 (triggers 0..1).
  static void injectGamepadAxis(SDL_GameControllerAxis axis, float value);
  /// A gamepad button went down or up.
  static void injectGamepadButton(SDL_GameControllerButton button, bool down);
  /// A game controller came or went; going releases its controls.
  static void injectGamepadConnected(bool connected);
  /// The window gained or lost focus; losing it lifts every finger, key and button and requests a pause.
  static void injectFocus(bool focused);

  /// Starts a frame: lifted fingers leave, edges clear, then the queued events apply.
  static void beginFrame();
  /// Forgets all state and queued events (a new engine, a test).
  static void reset();
};

}  // namespace pd
