#pragma once
#include "engine/core/Registry.h"
#include "kits/character/KitSeams.h"

namespace pd {

/// A plain first-person player for the level scene until the full character kit is in: walks from the
/// input record, turns from the look pad, fires a hitscan rifle, takes hits and reports its health, and
/// slows time while the record asks for bullet time.
class StandInPlayer : public Component, public KitPlayer, public KitLook {
  PD_COMPONENT(StandInPlayer)
 public:
  float Health = 100;
  float walkSpeed = 4.5f;
  float sprintSpeed = 7.5f;
  float shotDamage = 34;
  float fireInterval = 0.15f;  ///< seconds between rounds while fire is held
  float bulletTimeScale = 0.3f;
  float lookSensitivity = 3;
  Ref<SceneObject> view;  ///< the camera object, pitched by the look input

  bool restarting() const override { return false; }
  void ApplyDamage(float damage) override;
  void setSlowMotionEffect(bool on) override { slowEffect_ = on; }
  bool bulletTimeActive() const override { return slowed_; }
  float hitPoints() const override { return Health; }

  void allowAiming(bool allow) override { aiming_ = allow; }
  void setPointer(const glm::vec2& pointer) override { pointer_ = pointer; }
  void setSensitivity(float sensitivity) override { lookSensitivity = sensitivity; }
  float sensitivity() const override { return lookSensitivity; }

  /// Fires one round along the view; true when it struck something that can be hurt.
  bool FireOnce();

  void onFrame() override;

 private:
  SceneObject& eye() const;
  bool aiming_ = false;
  bool slowEffect_ = false;
  bool slowed_ = false;
  glm::vec2 pointer_{0};
  float pitch_ = 0;
  float yaw_ = 0;
  float fireCooldown_ = 0;
};

}  // namespace pd
