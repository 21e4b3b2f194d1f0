/*
 * Runs one instance of an animation state machine over a shared, read-only controller. Setters
 * write parameter values by index; update advances the clock, ends a finished cross-fade and then
 * takes at most one transition, consuming its triggers. The readers report the current state, with
 * curves and root motion mixed with those of the state being faded out. Without a controller the
 * methods answer with neutral defaults or the caller's fallback.
 */
#include "engine/anim/AnimatorMachine.h"

#include <algorithm>
#include <cmath>

namespace pd {

using Ctl = AnimatorController;

AnimatorMachine::AnimatorMachine(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
  // A controller without states is treated as none, because the methods below take a non-null
  // controller to mean that state_ can be used as an index.
  if (!controller_ || controller_->states.empty()) {
    controller_.reset();
    return;
  }
  for (const auto& p : controller_->parameters) values_.push_back(p.defaultValue);
  state_ = controller_->defaultState;
}

// A name of another type counts as not found, so setFloat on a bool fails instead of storing
// something other than 0 or 1.
int AnimatorMachine::param(const std::string& name, Ctl::ParamType type) const {
  if (!controller_) return -1;
  const int i = controller_->parameterIndex(name);
  return i >= 0 && controller_->parameters[static_cast<std::size_t>(i)].type == type ? i : -1;
}

bool AnimatorMachine::setBool(const std::string& name, bool value) {
  const int i = param(name, Ctl::ParamType::Bool);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
  return i >= 0;
}

bool AnimatorMachine::setFloat(const std::string& name, float value) {
  const int i = param(name, Ctl::ParamType::Float);
  // A NaN or infinity is dropped and the old value stays, yet the call still returns true, as the
  // result says whether the parameter exists.
  if (i >= 0 && std::isfinite(value)) values_[static_cast<std::size_t>(i)] = value;
  return i >= 0;
}

bool AnimatorMachine::setTrigger(const std::string& name) {
  const int i = param(name, Ctl::ParamType::Trigger);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = 1.0f;
  return i >= 0;
}

bool AnimatorMachine::resetTrigger(const std::string& name) {
  const int i = param(name, Ctl::ParamType::Trigger);
  if (i >= 0) values_[static_cast<std::size_t>(i)] = 0.0f;
  return i >= 0;
}

bool AnimatorMachine::getBool(const std::string& name) const {
  int i = param(name, Ctl::ParamType::Bool);
  if (i < 0) i = param(name, Ctl::ParamType::Trigger);
  return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}

float AnimatorMachine::getFloat(const std::string& name) const {
  const int i = param(name, Ctl::ParamType::Float);
  return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}

bool AnimatorMachine::hasParameter(const std::string& name) const {
  return controller_ && controller_->parameterIndex(name) >= 0;
}

bool AnimatorMachine::play(const std::string& state, float normalizedTime) {
  if (!controller_) return false;
  const int i = controller_->stateIndex(state);
  if (i < 0) return false;
  state_ = i;
  // time_ is in seconds of the state's own clock: 0.5 in a state of length 2 gives 1. Negative and
  // non-finite input starts at 0.
  time_ = (std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f) *
          controller_->states[static_cast<std::size_t>(i)].length;
  // Ends a running cross-fade; otherwise curves and root motion would go on mixing in the old
  // state.
  fadeFrom_ = -1;
  return true;
}

bool AnimatorMachine::conditionsHold(const Ctl::Transition& t) const {
  for (const auto& c : t.conditions) {
    const float v = values_[static_cast<std::size_t>(c.parameter)];
    switch (c.test) {
      case Ctl::Test::IsTrue:
      case Ctl::Test::Trigger:
        if (v == 0.0f) return false;
        break;
      case Ctl::Test::IsFalse:
        if (v != 0.0f) return false;
        break;
      case Ctl::Test::Greater:
        if (!(v > c.value)) return false;
        break;
      case Ctl::Test::Less:
        if (!(v < c.value)) return false;
        break;
    }
  }
  return true;
}

bool AnimatorMachine::exitReached(const Ctl::Transition& t) const {
  if (!t.exitTime) return true;
  // Example for a loop with exit time 0.8: going from 0.7 to 1.1 in one update leaves a fraction
  // of 0.1, which is below 0.8, but floor(1.1 - 0.8) = 0 is above floor(0.7 - 0.8) = -1, so the
  // exit counts as reached.
  const float n = normalizedTime();
  const auto& st = controller_->states[static_cast<std::size_t>(state_)];
  // A looping state offers an exit below one pass at that point of every pass, also when a long frame
  // stepped over it.
  if (st.loop && *t.exitTime < 1.0f)
    return n - std::floor(n) >= *t.exitTime ||
           std::floor(n - *t.exitTime) > std::floor(previousNormalized_ - *t.exitTime);
  // time_ does not wrap on a loop, so an exit time of 2 is reached at the end of the second pass.
  return n >= *t.exitTime;
}

void AnimatorMachine::enter(int state, float fade) {
  if (fade > 0.0f) {
    // Has to be saved before state_ and time_ change below. A fade that was still running loses
    // its own source, so mixing starts again from the current state alone.
    fadeFrom_ = state_;
    fadeFromTime_ = time_;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = fade;
  } else {
    fadeFrom_ = -1;
  }
  state_ = state;
  time_ = 0.0f;
}

void AnimatorMachine::update(float dt) {
  if (!controller_) return;
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  // Taken before the clock moves, since exitReached compares it with the new time.
  previousNormalized_ = normalizedTime();
  time_ += dt * controller_->states[static_cast<std::size_t>(state_)].speed;
  if (fadeFrom_ >= 0) {
    // The state being faded out keeps playing at its own speed, while the fade itself runs on
    // plain dt, so state speeds do not change its duration.
    fadeFromTime_ += dt * controller_->states[static_cast<std::size_t>(fadeFrom_)].speed;
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= fadeDuration_) fadeFrom_ = -1;
  }
  for (const auto& t : controller_->transitions) {
    if (t.from >= 0 && t.from != state_) continue;
    if (t.from < 0 && t.to == state_ && !t.toSelf) continue;
    if (!exitReached(t) || !conditionsHold(t)) continue;
    // Triggers are cleared when a transition fires, not when they are tested, so one that no
    // transition could use yet stays set for a later update.
    for (const auto& c : t.conditions)
      if (c.test == Ctl::Test::Trigger) values_[static_cast<std::size_t>(c.parameter)] = 0.0f;
    enter(t.to, t.duration);
    break;  // one transition per update, so a chain of them takes one frame each
  }
}

AnimatorStateInfo AnimatorMachine::stateInfo() const {
  if (!controller_) return {};
  const auto& st = controller_->states[static_cast<std::size_t>(state_)];
  return {st.name, normalizedTime(), st.length, st.loop};
}

const std::string& AnimatorMachine::stateName() const {
  // The method returns a reference, so the empty name needs storage that outlives the call.
  static const std::string none;
  return controller_ ? controller_->states[static_cast<std::size_t>(state_)].name : none;
}

float AnimatorMachine::normalizedTime() const {
  if (!controller_) return 0.0f;
  return time_ / controller_->states[static_cast<std::size_t>(state_)].length;
}

float AnimatorMachine::poseTimeOf(const Ctl::State& st, float time) {
  // Looping time wraps, while other states hold their end: with length 2, time 5 gives 1 on a loop
  // and 2 otherwise.
  return st.loop ? std::fmod(time, st.length) : std::min(time, st.length);
}

float AnimatorMachine::poseTime() const {
  if (!controller_) return 0.0f;
  return poseTimeOf(controller_->states[static_cast<std::size_t>(state_)], time_);
}

float AnimatorMachine::curveAt(const Ctl::State& st, float time, const std::string& name, float fallback) {
  auto it = st.curves.find(name);
  if (it == st.curves.end() || it->second.empty()) return fallback;
  const auto& keys = it->second;
  const float t = poseTimeOf(st, time);
  if (t <= keys.front().first) return keys.front().second;
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    if (t < keys[i + 1].first) {
      const float span = keys[i + 1].first - keys[i].first;
      // Linear mix between neighbouring keys: [1, 0] and [3, 1] at t = 1.5 give w = 0.25 and the
      // value 0.25.
      const float w = span > 0.0f ? (t - keys[i].first) / span : 1.0f;
      return keys[i].second + (keys[i + 1].second - keys[i].second) * w;
    }
  }
  return keys.back().second;
}

float AnimatorMachine::curve(const std::string& name, float fallback) const {
  if (!controller_) return fallback;
  const float now = curveAt(controller_->states[static_cast<std::size_t>(state_)], time_, name, fallback);
  if (fadeFrom_ < 0) return now;
  // A curve that one of the two states lacks counts as `fallback` there, so it fades between that
  // and the other state's value instead of jumping.
  const float before = curveAt(controller_->states[static_cast<std::size_t>(fadeFrom_)], fadeFromTime_, name, fallback);
  return before + (now - before) * fadeProgress();
}

glm::vec3 AnimatorMachine::rootVelocity() const {
  if (!controller_) return glm::vec3(0.0f);
  const glm::vec3 now = controller_->states[static_cast<std::size_t>(state_)].rootVelocity;
  if (fadeFrom_ < 0) return now;
  const glm::vec3 before = controller_->states[static_cast<std::size_t>(fadeFrom_)].rootVelocity;
  return before + (now - before) * fadeProgress();
}

float AnimatorMachine::rootTurn() const {
  if (!controller_) return 0.0f;
  const float now = controller_->states[static_cast<std::size_t>(state_)].rootTurn;
  if (fadeFrom_ < 0) return now;
  const float before = controller_->states[static_cast<std::size_t>(fadeFrom_)].rootTurn;
  return before + (now - before) * fadeProgress();
}

std::vector<std::pair<std::string, float>> AnimatorMachine::blendWeights() const {
  std::vector<std::pair<std::string, float>> out;
  if (!controller_) return out;
  const auto& st = controller_->states[static_cast<std::size_t>(state_)];
  if (st.blendParameter < 0 || st.motions.empty()) return out;
  const float v = values_[static_cast<std::size_t>(st.blendParameter)];
  for (const auto& m : st.motions) out.emplace_back(m.name, 0.0f);
  const auto& ms = st.motions;
  if (v <= ms.front().threshold) {
    out.front().second = 1.0f;
  } else if (v >= ms.back().threshold) {
    out.back().second = 1.0f;
  } else {
    for (std::size_t i = 0; i + 1 < ms.size(); ++i) {
      if (v < ms[i + 1].threshold) {
        const float span = ms[i + 1].threshold - ms[i].threshold;
        // With thresholds 0, 2 and 6, a value of 3 gives w = 0.25, so the weights are 0, 0.75 and
        // 0.25 and add up to 1.
        const float w = span > 0.0f ? (v - ms[i].threshold) / span : 1.0f;
        out[i].second = 1.0f - w;
        out[i + 1].second = w;
        break;
      }
    }
  }
  return out;
}

std::string AnimatorMachine::fadingFrom() const {
  return controller_ && fadeFrom_ >= 0 ? controller_->states[static_cast<std::size_t>(fadeFrom_)].name : std::string();
}

float AnimatorMachine::fadeProgress() const {
  // Having no fade counts as a complete one, which gives the current state full weight, and a zero
  // duration is kept out of the division.
  if (fadeFrom_ < 0 || fadeDuration_ <= 0.0f) return 1.0f;
  return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}

}  // namespace pd
