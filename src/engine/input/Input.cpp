#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cassert>
#include <cmath>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace pd {

namespace {

enum class Kind { Touch, Key, MouseButton, MouseMotion, Wheel, PadAxis, PadButton, PadConnected, Focus };

struct QueuedEvent {
  Kind kind;
  int code = 0;  // finger id, scancode, button or axis
  bool down = false;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 pos{0.0f};
  glm::vec2 delta{0.0f};
  float value = 0.0f;
};

constexpr int kMouseButtons = 8;

struct State {
  std::vector<Touch> touches;
  glm::vec2 screen{1280.0f, 720.0f};
  std::bitset<SDL_NUM_SCANCODES> keys, keysDown, keysUp;
  std::bitset<kMouseButtons> mouse, mouseDown;
  glm::vec2 mousePos{0.0f}, mouseDelta{0.0f};
  float wheel = 0.0f;
  bool cursorLocked = false;
  bool mouseFingerDown = false;  // the emulated finger, as queued
  std::array<float, SDL_CONTROLLER_AXIS_MAX> padAxes{};
  std::bitset<SDL_CONTROLLER_BUTTON_MAX> pad, padDown;
  bool focus = true;
  bool pause = false;
  std::function<void()> pauseHandler;
  std::vector<QueuedEvent> queue;
};

State& S() {
  static State s;
  return s;
}

Touch* findTouch(int id) {
  for (auto& t : S().touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}

// An edge channel: a second edge on the same finger, key or button within a frame waits for the next one.
uint64_t channel(const QueuedEvent& e) { return (uint64_t(e.kind) << 40) ^ uint64_t(uint32_t(e.code)); }

void raisePause() {
  S().pause = true;
  if (S().pauseHandler) {
    auto handler = S().pauseHandler;  // the handler may replace itself
    handler();
  }
}

void releaseEverything() {
  State& s = S();
  for (auto& t : s.touches)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) t.phase = TouchPhase::Canceled;
  s.keysUp |= s.keys;
  s.keys.reset();
  s.mouse.reset();
  s.pad.reset();
  s.padAxes.fill(0.0f);
  s.mouseFingerDown = false;
}

// Each step applies one event; false when it must wait for the next frame.

bool applyTouch(const QueuedEvent& e, uint64_t ch, std::unordered_set<uint64_t>& edged) {
  Touch* t = findTouch(e.code);
  if (t && t->phase == TouchPhase::Ended) t = nullptr;  // handled below: waits
  if (edged.count(ch)) {
    // Only further motion of a finger already moving this frame merges in.
    if (t && e.phase == TouchPhase::Moved && t->phase == TouchPhase::Moved) {
      t->deltaPosition += e.pos - t->position;
      t->position = e.pos;
      return true;
    }
    return false;
  }
  if (e.phase == TouchPhase::Stationary) return true;
  Touch* live = findTouch(e.code);
  if (live && (live->phase == TouchPhase::Ended || live->phase == TouchPhase::Canceled)) return false;
  if (!live) {
    // Motion or lifting of a finger that never went down is ignored.
    if (e.phase != TouchPhase::Began) return true;
    S().touches.push_back(Touch{e.code, TouchPhase::Began, e.pos, {0.0f, 0.0f}});
  } else {
    live->deltaPosition = e.pos - live->position;
    live->position = e.pos;
    // A second "Began" for a finger already down is motion.
    live->phase = e.phase == TouchPhase::Began ? TouchPhase::Moved : e.phase;
  }
  edged.insert(ch);
  return true;
}

enum class HeldChange { None, Waits, Made };

// A key or button, held or not: a repeat, or a release of one not held, changes nothing; a second change on
// the same channel in one frame waits for the next. `released` may be null (mouse and pad buttons keep no release).
template <size_t N>
HeldChange applyHeld(std::bitset<N>& held, std::bitset<N>& pressed, std::type_identity_t<std::bitset<N>>* released,
                     size_t code, bool down, uint64_t ch, std::unordered_set<uint64_t>& edged) {
  if (held[code] == down) return HeldChange::None;
  if (edged.count(ch)) return HeldChange::Waits;
  held[code] = down;
  if (down) pressed[code] = true;
  else if (released) (*released)[code] = true;
  edged.insert(ch);
  return HeldChange::Made;
}

bool apply(const QueuedEvent& e, std::unordered_set<uint64_t>& edged) {
  State& s = S();
  const uint64_t ch = channel(e);
  const size_t code = size_t(e.code);
  switch (e.kind) {
    case Kind::Touch:
      return applyTouch(e, ch, edged);
    case Kind::Key:
      if (e.code <= 0 || e.code >= SDL_NUM_SCANCODES) return true;
      return applyHeld(s.keys, s.keysDown, &s.keysUp, code, e.down, ch, edged) != HeldChange::Waits;
    case Kind::MouseButton: {
      if (e.code <= 0 || e.code >= kMouseButtons) return true;
      const HeldChange change = applyHeld(s.mouse, s.mouseDown, nullptr, code, e.down, ch, edged);
      if (change == HeldChange::Made) s.mousePos = e.pos;
      return change != HeldChange::Waits;
    }
    case Kind::MouseMotion:
      s.mousePos = e.pos;
      s.mouseDelta += e.delta;
      return true;
    case Kind::Wheel:
      s.wheel += e.value;
      return true;
    case Kind::PadAxis:
      if (e.code >= 0 && e.code < SDL_CONTROLLER_AXIS_MAX) s.padAxes[code] = e.value;
      return true;
    case Kind::PadButton:
      if (e.code < 0 || e.code >= SDL_CONTROLLER_BUTTON_MAX) return true;
      return applyHeld(s.pad, s.padDown, nullptr, code, e.down, ch, edged) != HeldChange::Waits;
    case Kind::PadConnected:
      if (!e.down) {
        s.pad.reset();
        s.padAxes.fill(0.0f);
      }
      return true;
    case Kind::Focus:
      if (s.focus == e.down) return true;
      s.focus = e.down;
      if (!e.down) {
        releaseEverything();
        raisePause();
      }
      return true;
  }
  return true;
}

// Far more than a frame's worth; a queue nobody drains (no input system) stops growing here.
constexpr size_t kMaxQueued = 4096;

void enqueue(QueuedEvent e) {
  if (S().queue.size() < kMaxQueued) S().queue.push_back(e);
}

}  // namespace

int Input::touchCount() { return int(S().touches.size()); }
const Touch& Input::getTouch(int i) {
  assert(i >= 0 && i < touchCount());
  static const Touch none{};
  return i >= 0 && i < touchCount() ? S().touches[size_t(i)] : none;
}
const std::vector<Touch>& Input::touches() { return S().touches; }

glm::vec2 Input::screenSize() { return S().screen; }
void Input::setScreenSize(glm::vec2 size) {
  if (size.x >= 1.0f && size.y >= 1.0f) S().screen = size;
}

static bool validKey(SDL_Scancode c) { return c > 0 && c < SDL_NUM_SCANCODES; }
bool Input::key(SDL_Scancode c) { return validKey(c) && S().keys[size_t(c)]; }
bool Input::keyDown(SDL_Scancode c) { return validKey(c) && S().keysDown[size_t(c)]; }
bool Input::keyUp(SDL_Scancode c) { return validKey(c) && S().keysUp[size_t(c)]; }

glm::vec2 Input::mouseDelta() { return S().mouseDelta; }
float Input::mouseWheel() { return S().wheel; }
static bool validButton(int b) { return b > 0 && b < kMouseButtons; }
bool Input::mouseButton(int b) { return validButton(b) && S().mouse[size_t(b)]; }
bool Input::mouseButtonDown(int b) { return validButton(b) && S().mouseDown[size_t(b)]; }
bool Input::mouseEmulatesTouch() { return !S().cursorLocked; }
bool Input::cursorLocked() { return S().cursorLocked; }
void Input::setCursorLocked(bool locked) {
  State& s = S();
  if (s.cursorLocked == locked) return;
  s.cursorLocked = locked;
  // Locking the cursor while the mouse plays a finger takes that finger away.
  if (locked && s.mouseFingerDown) {
    enqueue({Kind::Touch, kMouseFinger, false, TouchPhase::Canceled, s.mousePos});
    s.mouseFingerDown = false;
  }
}

float Input::gamepadAxis(SDL_GameControllerAxis a) {
  return a >= 0 && a < SDL_CONTROLLER_AXIS_MAX ? S().padAxes[size_t(a)] : 0.0f;
}
bool Input::gamepadButton(SDL_GameControllerButton b) { return b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX && S().pad[size_t(b)]; }
bool Input::gamepadButtonDown(SDL_GameControllerButton b) {
  return b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX && S().padDown[size_t(b)];
}

bool Input::hasFocus() { return S().focus; }
bool Input::pauseRequested() { return S().pause; }
bool Input::consumePauseRequest() { return std::exchange(S().pause, false); }
void Input::requestPause() { raisePause(); }
void Input::setPauseHandler(std::function<void()> handler) { S().pauseHandler = std::move(handler); }

void Input::injectTouch(int fingerId, TouchPhase phase, float x, float y) {
  enqueue({Kind::Touch, fingerId, false, phase, {x, y}});
}
void Input::injectKey(SDL_Scancode code, bool down) { enqueue({Kind::Key, int(code), down}); }
void Input::injectMouseButton(int button, bool down, float x, float y) {
  State& s = S();
  enqueue({Kind::MouseButton, button, down, TouchPhase::Began, {x, y}});
  if (button != kMouseLeft) return;
  if (down && mouseEmulatesTouch() && !s.mouseFingerDown) {
    s.mouseFingerDown = true;
    enqueue({Kind::Touch, kMouseFinger, false, TouchPhase::Began, {x, y}});
  } else if (!down && s.mouseFingerDown) {
    s.mouseFingerDown = false;
    enqueue({Kind::Touch, kMouseFinger, false, TouchPhase::Ended, {x, y}});
  }
}
void Input::injectMouseMotion(float x, float y, float dx, float dy) {
  enqueue({Kind::MouseMotion, 0, false, TouchPhase::Moved, {x, y}, {dx, dy}});
  if (S().mouseFingerDown) enqueue({Kind::Touch, kMouseFinger, false, TouchPhase::Moved, {x, y}});
}
void Input::injectMouseWheel(float amount) { enqueue({Kind::Wheel, 0, false, TouchPhase::Began, {}, {}, amount}); }
void Input::injectGamepadAxis(SDL_GameControllerAxis axis, float value) {
  enqueue({Kind::PadAxis, int(axis), false, TouchPhase::Began, {}, {}, std::clamp(value, -1.0f, 1.0f)});
}
void Input::injectGamepadButton(SDL_GameControllerButton button, bool down) {
  enqueue({Kind::PadButton, int(button), down});
}
void Input::injectGamepadConnected(bool connected) { enqueue({Kind::PadConnected, 0, connected}); }
void Input::injectFocus(bool focused) { enqueue({Kind::Focus, 0, focused}); }

void Input::beginFrame() {
  State& s = S();
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0.0f, 0.0f};
  }
  s.keysDown.reset();
  s.keysUp.reset();
  s.mouseDown.reset();
  s.padDown.reset();
  s.mouseDelta = {0.0f, 0.0f};
  s.wheel = 0.0f;

  std::vector<QueuedEvent> queue = std::move(s.queue);
  s.queue.clear();
  std::vector<QueuedEvent> later;
  std::unordered_set<uint64_t> edged, waiting;
  for (const auto& e : queue) {
    const uint64_t ch = channel(e);
    // Once one event of a channel waits, the rest of that channel waits behind it, in order.
    if (waiting.count(ch) || !apply(e, edged)) {
      waiting.insert(ch);
      later.push_back(e);
    }
  }
  // Events queued by handlers during this frame go after the ones carried over.
  later.insert(later.end(), s.queue.begin(), s.queue.end());
  s.queue = std::move(later);
}

void Input::reset() { S() = State{}; }

}  // namespace pd
