#pragma once

#include "engine/anim/AnimatorController.h"

#include <memory>
#include <string>
#include <vector>

namespace pd {

/// What the game reads about the state an animator is in.
struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0.0f;  ///< passes of the state so far: 0.5 halfway, 1 one full pass, 1.5 into the second
  float length = 0.0f;          ///< seconds of one pass
  bool loop = false;

  /// True when the state is called `stateName`.
  bool isName(const std::string& stateName) const { return name == stateName; }
};

/// One running copy of a controller: parameter values, the current state and the time spent in it.
/// Logic only; the renderer reads the state, the blend weights and the cross-fade to pose a model.
class AnimatorMachine {
 public:
  /// A machine with no controller: every setter is ignored and the state reads as empty.
  AnimatorMachine() = default;
  /// A machine at the controller's default state with its parameters at their defaults.
  explicit AnimatorMachine(std::shared_ptr<const AnimatorController> controller);

  /// Advances the current state by `dt` seconds, then takes at most one transition whose conditions hold.
  void update(float dt);

  /// Parameter setters; false when the controller has no parameter of that name and type.
  bool setBool(const std::string& name, bool value);
  bool setFloat(const std::string& name, float value);
  bool setTrigger(const std::string& name);
  bool resetTrigger(const std::string& name);
  /// Parameter readers; false or 0 when there is no such parameter.
  bool getBool(const std::string& name) const;
  float getFloat(const std::string& name) const;
  /// Whether the controller has a parameter of this name.
  bool hasParameter(const std::string& name) const;

  /// Jumps straight into `state` at `normalizedTime`, with no cross-fade; false when there is no such state.
  bool play(const std::string& state, float normalizedTime = 0.0f);

  /// The state on layer 0.
  AnimatorStateInfo stateInfo() const;
  /// Name of the current state ("" without a controller).
  const std::string& stateName() const;
  /// Passes of the current state so far.
  float normalizedTime() const;
  /// Seconds into the current state's motion: wrapped for loops, held at the end otherwise.
  float poseTime() const;
  /// Weights of the current state's blended motions, in threshold order (empty when it blends nothing).
  std::vector<std::pair<std::string, float>> blendWeights() const;
  /// Value of the named curve now, blended across a cross-fade; `fallback` where a state has no such curve.
  float curve(const std::string& name, float fallback = 0.0f) const;
  /// Movement the animation gives its object now: units per second in its own axes, and degrees per second
  /// of turn, blended across a cross-fade.
  glm::vec3 rootVelocity() const;
  float rootTurn() const;
  /// The state being faded out of, or "" when no cross-fade is running.
  std::string fadingFrom() const;
  /// 0 at the start of a cross-fade, 1 when it is over.
  float fadeProgress() const;

  /// The controller, or null.
  const AnimatorController* controller() const { return controller_.get(); }

 private:
  bool conditionsHold(const AnimatorController::Transition& t) const;
  bool exitReached(const AnimatorController::Transition& t) const;
  void enter(int state, float fade);
  int param(const std::string& name, AnimatorController::ParamType type) const;
  static float curveAt(const AnimatorController::State& state, float time, const std::string& name, float fallback);
  static float poseTimeOf(const AnimatorController::State& state, float time);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> values_;
  int state_ = -1;
  float time_ = 0.0f;  // seconds in the current state, speed applied
  float previousNormalized_ = 0.0f;
  int fadeFrom_ = -1;
  float fadeFromTime_ = 0.0f;
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;
};

}  // namespace pd
