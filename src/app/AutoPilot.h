#pragma once
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/nav/NavQuery.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace pd {

class ControlButton;
class Engine;
class FPSPlayer;
class PlayerWeapons;
class SceneObject;
class TerroristAI;
class Weapon;

/// The automatic player of the headless autoplay. Each frame, before any component's frame, it works the
/// level's on-screen controls as a player's thumbs would: drags the look pad toward the nearest living
/// terrorist, holds fire while the crosshair is on its body, walks the joystick toward it when it is out
/// of sight or far away, reloads an empty weapon and presses whatever the control tutorial points at.
class AutoPilot : public System {
 public:
  /// Runs after the desktop controls have been fed, so its drag and presses add to theirs.
  static constexpr int kOrder = -70;
  /// Metres beyond which it walks toward a terrorist it can see.
  static constexpr float kCloseEnough = 16.0f;
  /// Farthest it stands to shoot with a gun that has no scope (rounds spread too wide beyond).
  static constexpr float kStandOff = 36.0f;
  /// Metres beyond which it aims down the sights at a terrorist it can see.
  static constexpr float kZoomFrom = 10.0f;

  explicit AutoPilot(Engine& engine) : engine_(engine) {}
  int order() const override { return kOrder; }
  void beforeFrame() override;
  void sceneUnloading() override;

  /// The terrorist it is after (empty when none is left), and whether the crosshair is on it.
  Ref<TerroristAI> target() const { return target_; }
  bool onTarget() const { return onTarget_; }
  /// Metres from the eye to the target's body (0 without a target).
  float targetDistance() const { return targetDistance_; }

 private:
  TerroristAI* pickTarget(const glm::vec3& eye, const SceneObject& self) const;
  bool visible(const TerroristAI& t, const glm::vec3& eye, const SceneObject& self) const;
  void aim(SceneObject& eye, const glm::vec3& point, float dt);
  /// Works the joystick toward `goal` along the navigation mesh, in the frame of the view.
  void walk(SceneObject& body, const SceneObject& eye, const glm::vec3& goal, bool wanted, float dt);
  glm::vec3 nextCorner(const glm::vec3& from, const glm::vec3& goal);
  /// The slot of the gun it would rather hold, -1 when no gun has rounds left.
  static int bestGun(const PlayerWeapons& weapons);
  /// Aims down the sights (zoom) or not.
  void zoom(bool wanted);
  void followTutorial();
  // The steps of a frame of play: close in on and aim at the chosen target (true: fire), see to the guns
  // (true: hold fire while changing or reloading), press or let go of the fire button.
  bool engage(FPSPlayer& player, SceneObject& eye, const Weapon* inHand, float dt);
  bool tendWeapons(PlayerWeapons& weapons);
  void holdFire(bool wantFire, bool singleShot);
  void hold(const char* control, bool down);
  void tapFor(const char* control, int frames);
  ControlButton* button(const char* control) const;

  Engine& engine_;
  Ref<TerroristAI> target_;
  bool onTarget_ = false;
  float targetDistance_ = 0;
  bool firing_ = false;
  std::string tapped_;         // the control being tapped for the tutorial
  int tapFrames_ = 0;          // frames left holding it
  int tapCooldown_ = 0;        // frames before the next tutorial tap
  unsigned promptsDone_ = 0;   // tutorial prompts already followed, one bit each
  int startSlot_ = -1;         // the gun in hand before the tutorial had a weapon change tried; -1 when back
  glm::vec3 lastPlace_{0};     // where the body was at the last progress check
  float sinceProgress_ = 0;    // seconds walking without getting anywhere
  float reloadWait_ = 0;       // seconds before another reload may be asked for
  float sidestep_ = 0;         // seconds left stepping aside round an obstacle
  float sidestepDir_ = 1;
  float zoomWait_ = 0;         // seconds before the zoom may be toggled again
  NavPath path_;               // the way to the target round the scenery
  glm::vec3 pathGoal_{0};
  float pathAge_ = 0;          // seconds before the path is worked out again
};

}  // namespace pd
