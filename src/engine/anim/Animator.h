#pragma once

#include "engine/anim/AnimatorMachine.h"
#include "engine/core/SceneObject.h"

#include <set>
#include <string>

namespace pd {

/// Animation controller on an object: runs the state machine named by `controller` (content/anim/) on
/// scaled game time after every frame's updates. The renderer reads machine() to pose the model. While the
/// component is disabled the state holds still, but parameters can still be set.
class Animator : public Component {
  PD_COMPONENT(Animator)
 public:
  std::string controller;        ///< controller file name without extension
  float speed = 1.0f;            ///< multiplies every state's speed
  bool unscaledTime = false;     ///< advance on real time (menus that animate while the game is paused)
  bool applyRootMotion = false;  ///< move and turn the object as its states' root motion says (a ridden horse)
  std::string currentState;      ///< the state on layer 0 for scenes and the driver; authored: the starting state
  float normalizedTime = 0.0f;   ///< read-only mirror of that state's normalised time

  void onCreated() override;
  void onLateFrame() override;

  /// Parameter setters and readers; an unknown name writes a warning once and changes nothing.
  void SetBool(const std::string& name, bool value);
  void SetFloat(const std::string& name, float value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetBool(const std::string& name);
  float GetFloat(const std::string& name);
  /// Value of a named curve of the current state (an overlay's opacity); `fallback` when it has none.
  float GetCurve(const std::string& name, float fallback = 0.0f);
  /// Jumps straight into a state, at a normalised time.
  void Play(const std::string& state, float normalizedTime = 0.0f);
  /// The state on layer 0 (the only layer).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0);

  /// Binding forms with one text argument: "name=value" ("Run=true", "State_ID=2").
  void SetBoolText(std::string assignment);
  void SetFloatText(std::string assignment);
  void SetTriggerText(std::string name) { SetTrigger(name); }
  void ResetTriggerText(std::string name) { ResetTrigger(name); }
  bool GetBoolText(std::string name) { return GetBool(name); }
  void PlayText(std::string state) { Play(state); }

  /// The running machine (loads the controller on first use).
  AnimatorMachine& machine();
  /// Advances by `dt` seconds now (what every frame does with the frame's time).
  void advance(float dt);

 private:
  void refreshMirror();
  void warnOnce(const std::string& what, const std::string& name);

  AnimatorMachine machine_;
  bool loaded_ = false;
  std::string loadedFrom_;
  std::set<std::string> warned_;
};

}  // namespace pd
