#pragma once
#include "engine/core/SceneObject.h"
#include "kits/character/KitSeams.h"

#include <algorithm>
#include <cmath>

namespace pd {

class Camera;
class FPSPlayer;

/// The kit's look component, on the eye ("FPS Camera"): turns the player's body about the vertical axis and
/// the eye up and down within pitch limits, from the pointer vector of the frame, and narrows the field of
/// view while aiming down the sights.
class FPSLook : public Component, public KitLook {
  PD_COMPONENT(FPSLook)
 public:
  float lookSensitivity = 3;       ///< current sensitivity
  float baseSensitivity = 3;       ///< sensitivity when not zoomed
  float minimumPitch = -85;        ///< degrees, looking down
  float maximumPitch = 85;         ///< degrees, looking up
  bool aimingAllowed = true;       ///< the view turns only while set
  bool onScreenInput = true;       ///< take the pointer vector (a tenth of it) as this frame's look
  float normalFieldOfView = 62;    ///< degrees when not aiming
  float zoomSpeed = 12;            ///< how quickly the field of view follows
  Ref<SceneObject> weaponObj;      ///< the weapon list's object ("FPS Weapons"), found below when unset

  // KitLook
  void allowAiming(bool allow) override { aimingAllowed = allow; }
  void setPointer(const glm::vec2& pointer) override { pointer_ = pointer; }
  void setSensitivity(float sensitivity) override;
  float sensitivity() const override { return lookSensitivity; }

  /// Binding forms for buttons and sliders.
  void AllowAiming(bool allow) { allowAiming(allow); }
  void SetSensitivity(float s) { setSensitivity(s); }
  /// Kicks the view up (recoil), degrees; recovers by itself partly.
  void kick(float pitchDegrees, float yawDegrees);
  /// Shakes the view for a moment (a blast nearby), 0 to 1; the stronger of overlapping shakes holds.
  void shake(float strength);
  /// How much a held aim drifts (set every frame by the weapon list): 0 still, 1 through a scope.
  void setSway(float amount) { swayTarget_ = std::isfinite(amount) ? std::max(0.0f, amount) : 0.0f; }
  /// What is left of the shake, 0 to 1.
  float shaking() const { return shake_; }
  /// Sets the aim: the body's heading and the eye's pitch, degrees.
  void setAngles(float yawDegrees, float pitchDegrees);
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  /// Field-of-view the weapon asks for while aiming (0: none); set every frame by the weapon list.
  void setZoomTarget(float fieldOfView) { zoomTarget_ = fieldOfView; }
  /// Share of the way from normal to the zoomed view (0 normal, 1 fully zoomed).
  float zoomAmount() const { return zoomAmount_; }
  /// The camera on this object, or nullptr.
  Camera* camera() const;

  void onStart() override;
  void onFrame() override;

 private:
  SceneObject* body() const;
  void apply();
  glm::vec2 pointer_{0};
  float yaw_ = 0;
  float pitch_ = 0;
  float recoil_ = 0;  // pitch still to give back
  float zoomTarget_ = 0;
  float zoomAmount_ = 0;
  float shake_ = 0;
  float swayTarget_ = 0;
  float sway_ = 0;
  float swayClock_ = 0;
  float shakeClock_ = 0;
  glm::quat applied_{1, 0, 0, 0};  // the body's rotation as last set here
};

}  // namespace pd
