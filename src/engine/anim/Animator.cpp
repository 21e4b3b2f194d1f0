/*
 * Ties an animation state machine to a scene object. Setters, readers and the frame step go
 * through machine(), which loads or swaps the controller when the `controller` field has changed,
 * so that field may be set at runtime. A late frame advances the machine, copies its state into
 * the public fields and, if asked, moves the object by the root motion. The text forms parse one
 * string and hand over to the typed setters.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

#include <charconv>
#include <glm/gtc/quaternion.hpp>

namespace pd {

PD_REGISTER(Animator) {
  r.PD_FIELD(Animator, controller)
      .PD_FIELD(Animator, speed)
      .PD_FIELD(Animator, unscaledTime)
      .PD_FIELD(Animator, applyRootMotion)
      .PD_FIELD(Animator, currentState)
      .PD_FIELD(Animator, normalizedTime)
      .op("SetBool", &Animator::SetBoolText)
      .op("SetFloat", &Animator::SetFloatText)
      .op("SetTrigger", &Animator::SetTriggerText)
      .op("ResetTrigger", &Animator::ResetTriggerText)
      .op("GetBool", &Animator::GetBoolText)
      .op("Play", &Animator::PlayText);
}

namespace {

// Splits at the first '=', so "a=b=c" gives the name "a" and the value "b=c". An empty name is
// refused, while "Run=" passes with an empty value that the callers then turn down.
bool split(const std::string& text, std::string& name, std::string& value) {
  const auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  name = text.substr(0, eq);
  value = text.substr(eq + 1);
  return true;
}

}  // namespace

AnimatorMachine& Animator::machine() {
  // The controller is read on first use and again whenever the field names another one.
  if (!loaded_ || controller != loadedFrom_) {
    // Recorded before the load, so a controller that fails is not tried again on the next call but
    // when the field changes. The flag covers a first call with an empty field, which would equal
    // the empty loadedFrom_.
    loaded_ = true;
    loadedFrom_ = controller;
    // Must be read before machine_ is replaced. On a switch, currentState holds the mirrored state
    // of the old controller rather than an authored start, so it is not played.
    const bool fresh = machine_.controller() == nullptr;  // not a switch from one controller to another
    machine_ = AnimatorMachine();
    if (!controller.empty()) {
      const auto dir = Engine::exists() ? Engine::current().contentDir() : findContentDir();
      machine_ = AnimatorMachine(AnimatorControllerLibrary::get(controller, dir));
      if (!machine_.controller()) log::warn("anim: {} has no usable controller '{}'", object().path(), controller);
      // A state authored in the scene is where this object starts instead of the controller's default.
      if (fresh && !currentState.empty() && machine_.controller() && !machine_.play(currentState))
        log::warn("anim: {} has no state '{}'", object().path(), currentState);
    }
    refreshMirror();
  }
  return machine_;
}

void Animator::onCreated() { machine(); }

void Animator::onLateFrame() {
  const auto& clocks = Engine::current().clocks();
  advance(static_cast<float>(unscaledTime ? clocks.realDeltaTime : clocks.deltaTime));
}

void Animator::advance(float dt) {
  machine().update(dt * speed);
  refreshMirror();
  if (applyRootMotion && dt > 0.0f) {
    SceneObject& o = object();
    const glm::vec3 velocity = machine_.rootVelocity();
    const float turn = machine_.rootTurn();
    // Root velocity is in the object's own axes, so it is turned by the rotation first. Moving
    // before turning means the step follows the heading from before this frame's turn.
    if (velocity != glm::vec3(0.0f)) o.translate(o.rotation() * velocity * (dt * speed));
    // The turn is multiplied on the left, so it goes about the fixed Y axis even when the object
    // is tilted. At 90 degrees per second, speed 1 and dt 0.5 it adds 45 degrees.
    if (turn != 0.0f) o.setRotation(glm::angleAxis(glm::radians(turn * dt * speed), glm::vec3(0, 1, 0)) * o.rotation());
  }
}

float Animator::GetCurve(const std::string& name, float fallback) { return machine().curve(name, fallback); }

void Animator::refreshMirror() {
  currentState = machine_.stateName();
  normalizedTime = machine_.normalizedTime();
}

void Animator::warnOnce(const std::string& what, const std::string& name) {
  if (warned_.insert(name).second) log::warn("anim: {} has no {} parameter '{}'", object().path(), what, name);
}

void Animator::SetBool(const std::string& name, bool value) {
  if (!machine().setBool(name, value)) warnOnce("bool", name);
}
void Animator::SetFloat(const std::string& name, float value) {
  if (!machine().setFloat(name, value)) warnOnce("float", name);
}
void Animator::SetTrigger(const std::string& name) {
  if (!machine().setTrigger(name)) warnOnce("trigger", name);
}
void Animator::ResetTrigger(const std::string& name) {
  if (!machine().resetTrigger(name)) warnOnce("trigger", name);
}
bool Animator::GetBool(const std::string& name) {
  if (!machine().hasParameter(name)) warnOnce("bool", name);
  return machine_.getBool(name);
}
float Animator::GetFloat(const std::string& name) {
  if (!machine().hasParameter(name)) warnOnce("float", name);
  return machine_.getFloat(name);
}

void Animator::Play(const std::string& state, float at) {
  if (!machine().play(state, at)) {
    // The prefix keeps state names apart from parameter names in the shared set, so a parameter
    // "Run" already reported does not hide a missing state "Run".
    if (warned_.insert("state:" + state).second) log::warn("anim: {} has no state '{}'", object().path(), state);
    return;
  }
  refreshMirror();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  (void)layer;  // one layer
  return machine().stateInfo();
}

void Animator::SetBoolText(std::string assignment) {
  std::string name, value;
  if (!split(assignment, name, value) || (value != "true" && value != "false" && value != "1" && value != "0")) {
    log::warn("anim: SetBool wants \"name=true\" or \"name=false\", not \"{}\"", assignment);
    return;
  }
  SetBool(name, value == "true" || value == "1");
}

void Animator::SetFloatText(std::string assignment) {
  std::string name, value;
  float number = 0.0f;
  if (split(assignment, name, value)) {
    // The whole value must be consumed, so "2x" is refused rather than read as 2.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec == std::errc() && end == value.data() + value.size()) {
      SetFloat(name, number);
      return;
    }
  }
  log::warn("anim: SetFloat wants \"name=number\", not \"{}\"", assignment);
}

}  // namespace pd
