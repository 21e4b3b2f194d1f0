/*
 * Turns keyboard, mouse and gamepad controls into game actions, movement and look motion. Control
 * names are resolved into bindings once, when a mapping is built from the defaults or from the
 * settings. The bindings keep no state of their own: each query asks Input afresh, so
 * Input::beginFrame() must have run for the frame first. Both sticks pass through the same radial
 * dead zone before they count as movement or look motion.
 */
#include "engine/input/InputMapping.h"

#include "engine/input/Input.h"
#include "engine/settings/Settings.h"

#include <SDL2/SDL_keyboard.h>

#include <cmath>

namespace pd {

namespace {

// Indexed by InputAction, so the order must match the enum. Each name is also the last part of a
// settings path, as in "input.keyboard.fire", so renaming one orphans saved settings.
constexpr std::array<std::string_view, size_t(InputAction::Count)> kActionNames = {
    "fire", "zoom", "jump", "crouch", "reload", "grenade", "weapon", "use", "pause"};

// An empty string means the action has no default on that device.
struct DefaultRow {
  const char* key;
  const char* mouse;
  const char* pad;
};
// Keyboard, mouse and gamepad defaults per action, in InputAction order.
constexpr std::array<DefaultRow, size_t(InputAction::Count)> kDefaults = {{
    {"", "MouseLeft", "righttrigger"},
    {"", "MouseRight", "lefttrigger"},
    {"Space", "", "a"},
    {"C", "", "b"},
    {"R", "", "x"},
    {"G", "", "rightshoulder"},
    {"Q", "MouseWheel", "y"},
    {"E", "", "leftshoulder"},
    {"Escape", "", "start"},
}};

// Works on the stick's length rather than on each axis, so the direction is kept. The rest of the
// range is stretched to start at 0, which avoids a jump at the edge: with dz 0.15, a length of
// 0.575 gives (0.575 - 0.15) / 0.85 = 0.5. dz must stay below 1 or the division breaks down.
glm::vec2 deadzoned(glm::vec2 v, float dz) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  // The second test matters when dz is negative, and keeps a centred stick from being divided by
  // zero.
  if (len <= dz || len <= 0.0f) return {0.0f, 0.0f};
  // A stick pushed into a corner can be longer than 1, hence the cap.
  const float scaled = std::min(1.0f, (len - dz) / (1.0f - dz));
  return v / len * scaled;
}

}  // namespace

bool InputBinding::held() const {
  switch (kind) {
    case Kind::None: return false;
    case Kind::Key: return Input::key(SDL_Scancode(code));
    // With a free cursor the left button plays a finger instead, so mouse bindings count only
    // while the cursor is locked.
    case Kind::Mouse: return Input::cursorLocked() && Input::mouseButton(code);
    // A wheel step holds the action for the frame it came in.
    case Kind::Wheel: return Input::cursorLocked() && Input::mouseWheel() != 0.0f;
    case Kind::PadButton: return Input::gamepadButton(SDL_GameControllerButton(code));
    // The absolute value lets a stick pushed either way past half count as held.
    case Kind::PadAxis: return std::fabs(Input::gamepadAxis(SDL_GameControllerAxis(code))) > 0.5f;
  }
  return false;
}

bool InputBinding::pressed() const {
  switch (kind) {
    case Kind::Key: return Input::keyDown(SDL_Scancode(code));
    case Kind::Mouse: return Input::cursorLocked() && Input::mouseButtonDown(code);
    case Kind::PadButton: return Input::gamepadButtonDown(SDL_GameControllerButton(code));
    // The wheel and the axes have no edge here, so a trigger kept past half reports true every
    // frame.
    default: return held();
  }
}

float InputBinding::value() const {
  // The raw position, with no dead zone applied.
  if (kind == Kind::PadAxis) return Input::gamepadAxis(SDL_GameControllerAxis(code));
  return held() ? 1.0f : 0.0f;
}

InputBinding InputBinding::key(std::string_view name) {
  if (name.empty()) return {};
  if (name == "MouseLeft") return {Kind::Mouse, Input::kMouseLeft};
  if (name == "MouseRight") return {Kind::Mouse, Input::kMouseRight};
  if (name == "MouseMiddle") return {Kind::Mouse, Input::kMouseMiddle};
  if (name == "MouseWheel") return {Kind::Wheel, 0};
  // The mouse names are matched first because SDL does not know them as keys. The copy into a
  // string supplies the terminating null that SDL needs and a string_view does not promise.
  const SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
  if (code == SDL_SCANCODE_UNKNOWN) return {};
  return {Kind::Key, int(code)};
}

InputBinding InputBinding::pad(std::string_view name) {
  if (name.empty()) return {};
  const std::string n(name);
  // Buttons are tried before axes: "a" resolves here, while "righttrigger" is no button and falls
  // through to the axis lookup.
  if (auto b = SDL_GameControllerGetButtonFromString(n.c_str()); b != SDL_CONTROLLER_BUTTON_INVALID)
    return {Kind::PadButton, int(b)};
  if (auto a = SDL_GameControllerGetAxisFromString(n.c_str()); a != SDL_CONTROLLER_AXIS_INVALID)
    return {Kind::PadAxis, int(a)};
  return {};
}

InputMapping InputMapping::defaults() {
  InputMapping m;
  m.forward = InputBinding::key("W");
  m.back = InputBinding::key("S");
  m.left = InputBinding::key("A");
  m.right = InputBinding::key("D");
  for (size_t i = 0; i < kDefaults.size(); ++i) {
    // Empty names resolve to None and are skipped, so a list holds only real bindings and a
    // position in it does not tell the device.
    for (const char* name : {kDefaults[i].key, kDefaults[i].mouse})
      if (auto b = InputBinding::key(name); b.kind != InputBinding::Kind::None) m.actions[i].push_back(b);
    if (auto b = InputBinding::pad(kDefaults[i].pad); b.kind != InputBinding::Kind::None) m.actions[i].push_back(b);
  }
  return m;
}

InputMapping InputMapping::fromSettings(const Settings& settings, std::vector<std::string>* problems) {
  InputMapping m = defaults();
  // A missing path keeps the fallback, and an unknown name does too but is also reported.
  auto read = [&](const std::string& path, bool pad, InputBinding fallback) {
    if (!settings.has(path)) return fallback;
    const std::string name = settings.getString(path);
    if (name.empty()) return InputBinding{};  // an empty name unbinds
    InputBinding b = pad ? InputBinding::pad(name) : InputBinding::key(name);
    if (b.kind == InputBinding::Kind::None) {
      if (problems) problems->push_back(path + ": unknown " + (pad ? "gamepad control" : "key") + " \"" + name + "\"");
      return fallback;
    }
    return b;
  };
  m.forward = read("input.keyboard.forward", false, m.forward);
  m.back = read("input.keyboard.back", false, m.back);
  m.left = read("input.keyboard.left", false, m.left);
  m.right = read("input.keyboard.right", false, m.right);
  for (size_t i = 0; i < size_t(InputAction::Count); ++i) {
    const std::string name(kActionNames[i]);
    // The list is rebuilt from the default names rather than patched, since the lists from
    // defaults() have no fixed slot per device.
    std::vector<InputBinding> list;
    auto add = [&](InputBinding b) {
      if (b.kind != InputBinding::Kind::None) list.push_back(b);
    };
    add(read("input.keyboard." + name, false, InputBinding::key(kDefaults[i].key)));
    add(read("input.mouse." + name, false, InputBinding::key(kDefaults[i].mouse)));
    add(read("input.gamepad." + name, true, InputBinding::pad(kDefaults[i].pad)));
    m.actions[i] = std::move(list);
  }
  m.mouseSensitivity = settings.getFloat("input.mouseSensitivity", m.mouseSensitivity);
  m.stickLookSpeed = settings.getFloat("input.stickLookSpeed", m.stickLookSpeed);
  // The upper limit keeps the divisor in deadzoned() at 0.1 or more.
  m.stickDeadzone = std::clamp(settings.getFloat("input.stickDeadzone", m.stickDeadzone), 0.0f, 0.9f);
  return m;
}

bool InputMapping::held(InputAction action) const {
  for (const auto& b : actions[size_t(action)])
    if (b.held()) return true;
  return false;
}

glm::vec2 InputMapping::move() const {
  // Opposite keys cancel out, and if nothing remains the stick is used. Forward and right together
  // give (1, 1), scaled to about (0.71, 0.71) so that diagonals are no faster.
  glm::vec2 keys{float(right.held()) - float(left.held()), float(forward.held()) - float(back.held())};
  if (keys.x != 0.0f || keys.y != 0.0f) return keys / std::sqrt(keys.x * keys.x + keys.y * keys.y);
  // SDL's stick y grows downwards; the game's forward is up.
  const glm::vec2 stick{Input::gamepadAxis(SDL_CONTROLLER_AXIS_LEFTX), -Input::gamepadAxis(SDL_CONTROLLER_AXIS_LEFTY)};
  return deadzoned(stick, stickDeadzone);
}

glm::vec2 InputMapping::look(float realDeltaTime) const {
  glm::vec2 out{0.0f};
  if (Input::cursorLocked()) {
    const glm::vec2 d = Input::mouseDelta();
    out += glm::vec2{d.x, -d.y} * mouseSensitivity;
  }
  const glm::vec2 stick{Input::gamepadAxis(SDL_CONTROLLER_AXIS_RIGHTX), -Input::gamepadAxis(SDL_CONTROLLER_AXIS_RIGHTY)};
  // A stick gives a speed, so it is multiplied by time: full deflection at 900 over 1/60 s adds 15
  // units. Mouse motion is already a distance for this frame and must not be.
  out += deadzoned(stick, stickDeadzone) * stickLookSpeed * realDeltaTime;
  return out;
}

}  // namespace pd
